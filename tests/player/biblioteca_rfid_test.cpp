// The card library made in the expected-action dialog with cards laid on the simulated serial reader, kept in a
// card file and read back, answers the player: the item that expects a card takes it from the same reader.
#include "form1_prova.h"

#include "core/ajustos.h"
#include "core/fitxer_rfid.h"
#include "devices/lector_rfid.h"
#include "dialogs/accions.h"
#include "dialogs/accions_rfid.h"
#include "platform/ini.h"
#include "player/esdeveniments.h"
#include "support/espera_carrega.h"
#include "support/finestra_exercici_gravada.h"
#include "support/lector_simulat.h"
#include "support/pseudoterminal.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

constexpr int16_t port_lector = 7;

class BibliotecaRfid : public Form1Prova {
protected:
    // The item the library window works on, as the planning window hands it.
    ItemExercici editat;
    UsSonsItem us;

protected:
    void SetUp() override
    {
        Form1Prova::SetUp();
        ajustos_rfid() = AjustosRfid{};
        ajustos_rfid().rfid_port = port_lector;
        ASSERT_TRUE(pty.valid());
        ASSERT_TRUE(ini::escriure(fitxer_ajustos(), "ports", "COM" + std::to_string(port_lector), pty.cami()));
        dispositius.instal_lar(
            std::make_unique<LectorRfidSerie>(dispositius, dispositius.dispositius().codi_targeta, ajustos_rfid()));
        cwd_ = QDir::currentPath();
        QDir::setCurrent(carpeta.path());
    }
    void TearDown() override
    {
        rellotge.reset();
        dispositius.tancar_lector_rfid();
        QDir::setCurrent(cwd_);
        Form1Prova::TearDown();
        ajustos_rfid() = AjustosRfid{};
    }

    // "Buscar Codi  RFID" with the card `uid` laid on the reader while the dialog waits: the code box's text.
    std::string llegir_targeta(ACCIONS& a, const std::string& uid)
    {
        lector.uid = uid;
        QTimer::singleShot(50, [this] { lector.posar_targeta(); });
        a.pagina_rfid().RFID_acceptar_Click(3);
        return a.pagina_rfid().rfid_1()->text().toStdString();
    }

    // The library kept in targetes.RFI is read back (two cards), then the item being edited is made to expect card 2.
    void desar_i_esperar_la_segona(const std::string& carpeta_exercici)
    {
        ASSERT_TRUE(desar_rfid(m, f->serveis(), m.fitxer_targetes));
        m.targetes_rfid.clear();
        m.n_targetes = 0;
        ASSERT_TRUE(llegir_rfid(m, f->serveis(), carpeta_exercici + "targetes.RFI"));
        ASSERT_EQ(m.n_targetes, 2);
        auto* a = new ACCIONS(m, editat, us, prova::cap_finestra(), dispositius, f->serveis(), caixes, *punter,
                              gravador_mci);
        a->Canc_Click(8);
        a->pagina_rfid().Escollir_RFID()->setCurrentIndex(2);
        a->pagina_rfid().Escollir_RFID_Click();
        a->Canc_Click(1);
        ASSERT_EQ(editat.targetes, "I02");
    }

    QString cwd_;
    std::unique_ptr<QTimer> rellotge;
    Pseudoterminal pty;
    LectorSimulat lector{pty};
};

TEST_F(BibliotecaRfid, CardsNumberedInTheLibraryAnswerTheItem)
{
    Form1& w = jugador();
    const std::string carpeta_exercici = carpeta.path().toStdString() + "/";
    m.carpeta_actual = carpeta_exercici;
    m.fitxer_actual = carpeta_exercici + "prova.qbl";
    const std::string uid_a("\x04\xC1\x5E\x22", 4), uid_b("\x04\x10\x20\x30", 4);

    // The library: two cards from the reader, numbered 1 and 2, kept in targetes.RFI.
    {
        auto* a = new ACCIONS(m, editat, us, prova::cap_finestra(), dispositius, f->serveis(), caixes, *punter,
                              gravador_mci);
        a->Canc_Click(8);
        a->pagina_rfid().Command3_Click();
        for (const auto& [uid, n] : {std::pair{uid_a, "1"}, std::pair{uid_b, "2"}}) {
            ASSERT_FALSE(llegir_targeta(*a, uid).empty());
            a->pagina_rfid().rfid_0()->setText(QString::fromLatin1(n));
            a->pagina_rfid().RFID_acceptar_Click(0);
        }
        a->pagina_rfid().fitxer_rfid()->setText(QStringLiteral("targetes"));
        a->pagina_rfid().RFID_acceptar_Click(4);
        delete a;
    }
    EXPECT_EQ(dispositius.estat().estat_lector_rfid, 0);
    desar_i_esperar_la_segona(carpeta_exercici);
    if (HasFatalFailure())
        return;
    const std::string targetes = editat.targetes;

    // The run: card 2 is right, card 1 wrong.
    m.items.assign(3, ItemExercici{});
    m.items[1].targetes = targetes;
    estat_execucio().item_actual = 1;
    w.menus().mostrar_menus(false);
    ASSERT_EQ(dispositius.obrir_lector_rfid(std::to_string(port_lector), "9600,n,8,1"), 0);
    rellotge = std::make_unique<QTimer>();
    QObject::connect(rellotge.get(), &QTimer::timeout, [this] { ara += 0.5; });
    rellotge->start(2);
    InformeTorn& informe = w.respostes().torn().informe;
    lector.uid = uid_b;
    lector.posar_targeta();
    ASSERT_TRUE(QTest::qWaitFor([&] { return informe.n_respostes == 1; }, prova::espera_ms(5000)));
    EXPECT_EQ(informe.n_be, 1);
    EXPECT_EQ(informe.dispositiu, "RFID");
    estat_execucio().item_actual = 1;
    lector.uid = uid_a;
    lector.posar_targeta();
    ASSERT_TRUE(QTest::qWaitFor([&] { return informe.n_respostes == 2; }, prova::espera_ms(5000)));
    EXPECT_EQ(informe.n_mal, 1);
}

// A reader that types: the library's search buttons are off, the code typed into the code box is numbered, and the
// same card typed at the player (start key, code, end key) answers the item that expects it.
TEST_F(BibliotecaRfid, TypedCardsNumberedInTheLibraryAnswerTheItem)
{
    Form1& w = jugador();
    const std::string carpeta_exercici = carpeta.path().toStdString() + "/";
    m.carpeta_actual = carpeta_exercici;
    m.fitxer_actual = carpeta_exercici + "prova.qbl";
    ajustos_rfid().rfid_lector = "KeyboardUSB";
    ajustos_rfid().rfid_key_code_i = 123; // F12
    ajustos_rfid().rfid_key_code_f = 13;

    {
        auto* a = new ACCIONS(m, editat, us, prova::cap_finestra(), dispositius, f->serveis(), caixes, *punter,
                              gravador_mci);
        a->Canc_Click(8);
        a->pagina_rfid().Command3_Click();
        EXPECT_FALSE(a->pagina_rfid().RFID_acceptar(2)->isEnabled());
        EXPECT_FALSE(a->pagina_rfid().RFID_acceptar(3)->isEnabled());
        for (const auto& [codi, n] : {std::pair{"0012AB", "1"}, std::pair{"0099FE", "2"}}) {
            a->pagina_rfid().rfid_1()->setFocus();
            a->pagina_rfid().rfid_1()->clear();
            QTest::keyClick(a->pagina_rfid().rfid_1(), Qt::Key_F12);
            QTest::keyClicks(a->pagina_rfid().rfid_1(), QString::fromLatin1(codi));
            QTest::keyClick(a->pagina_rfid().rfid_1(), Qt::Key_Return);
            a->pagina_rfid().rfid_0()->setText(QString::fromLatin1(n));
            a->pagina_rfid().RFID_acceptar_Click(0);
        }
        a->pagina_rfid().fitxer_rfid()->setText(QStringLiteral("targetes"));
        a->pagina_rfid().RFID_acceptar_Click(4);
        delete a;
    }
    desar_i_esperar_la_segona(carpeta_exercici);
    if (HasFatalFailure())
        return;

    m.items.assign(3, ItemExercici{});
    m.items[1].targetes = editat.targetes;
    estat_execucio().item_actual = 1;
    w.menus().mostrar_menus(false);
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w, prova::espera_ms(5000)));
    rellotge = std::make_unique<QTimer>();
    QObject::connect(rellotge.get(), &QTimer::timeout, [this] { ara += 0.5; });
    rellotge->start(2);
    InformeTorn& informe = w.respostes().torn().informe;
    const auto targeta = [&](const char* codi) {
        const auto tecla = [&](Qt::Key k) {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, k);
        };
        tecla(Qt::Key_F12);
        ASSERT_EQ(QApplication::focusWidget(), w.controls().fitxa);
        QTest::keyClicks(w.controls().fitxa, QString::fromLatin1(codi));
        tecla(Qt::Key_Return);
    };
    targeta("0099FE");
    EXPECT_EQ(informe.n_be, 1);
    EXPECT_EQ(informe.dispositiu, "RFID");
    estat_execucio().item_actual = 1;
    targeta("0012AB");
    EXPECT_EQ(informe.n_mal, 1);
}

} // namespace
