// Each page of the action dialog on its own, without the dialog: a window with the page's frame, an item of the
// test's own and the page's collaborators. For each page: its controls loaded from the item, what real clicks
// and keys write into the item, and what it refuses. Then the host over an item it is given, and the series
// decisions as values.
#include "core/llistes.h"
#include "core/model.h"
#include "core/textos/textos.h"
#include "devices/serveis_dispositius.h"
#include "dialogs/accions.h"
#include "dialogs/accions_joystick.h"
#include "dialogs/accions_rfid.h"
#include "dialogs/accions_serie.h"
#include "dialogs/accions_sons.h"
#include "dialogs/accions_teclat.h"
#include "dialogs/accions_zones.h"
#include "platform/encabir_textos.h"
#include "platform/formularis.h"
#include "platform/punter.h"
#include "support/caixes_enregistrades.h"
#include "support/cap_servei.h"
#include "support/dispositius_fals.h"
#include "support/finestra_exercici_gravada.h"
#include "support/entrades_llista.h"
#include "support/espera_carrega.h"
#include "support/mci_gravador.h"
#include "text/cp1252.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

std::string b(const QString& s) { return cp1252::de_qstring(s); }

void clic(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

// A window with frames as the dialog has them, the keyboard page (which holds "Sèrie" and "Llista", read by every
// other page) and the series row, joined as the dialog joins them; the page under test is made over frame `caixa`.
class Pagina : public ::testing::Test {
protected:
    void SetUp() override
    {
        anterior_ = idioma();
        idioma() = idioma_catala;
        finestra.resize(640, 480);
        for (QGroupBox*& f : caixes_marc) {
            f = new QGroupBox(&finestra);
            f->setGeometry(0, 0, 600, 300);
        }
    }
    void TearDown() override { idioma() = anterior_; }
    // The keyboard page and the series row, made and loaded from the item.
    void teclat_i_serie()
    {
        teclat = std::make_unique<PaginaTeclat>(item, registre, twips, caixes_marc[1], &finestra);
        serie = std::make_unique<PaginaSerie>(item, us, registre, twips, &finestra);
        teclat->construir();
        serie->construir();
        QObject::connect(teclat.get(), &PaginaTeclat::a_la_serie, serie.get(),
                         [this](const std::string& t) { serie->afegir(t); });
        QObject::connect(teclat.get(), &PaginaTeclat::opcions_serie_canviades, teclat.get(),
                         [this](accions_comu::OpcionsSerie o) { opcions = o; });
        QObject::connect(serie.get(), &PaginaSerie::serie_ocupada, teclat.get(), &PaginaTeclat::posar_serie_activa);
    }
    // A page's tokens into the series at the cursor.
    template <class P>
    void a_la_serie(P& pagina)
    {
        QObject::connect(&pagina, &P::inserir_a_la_serie, serie.get(),
                         [this](const std::string& t) { serie->inserir(t); });
    }
    void mostrar(int marc)
    {
        caixes_marc[static_cast<size_t>(marc)]->show();
        finestra.show();
    }
    void zona(int k, int32_t e, int32_t d, int32_t r, int32_t b)
    {
        if (static_cast<int>(m.zones.size()) <= k)
            m.zones.resize(static_cast<size_t>(k) + 1);
        m.zones[static_cast<size_t>(k)] = {};
        m.zones[static_cast<size_t>(k)].esquerra = e;
        m.zones[static_cast<size_t>(k)].dalt = d;
        m.zones[static_cast<size_t>(k)].dreta = r;
        m.zones[static_cast<size_t>(k)].baix = b;
    }

    Model m;
    // The main window: the desktop the zones are drawn on.
    prova::FinestraExerciciGravada principal;
    ItemExercici item;
    UsSonsItem us;
    QWidget finestra;
    formularis::RegistreFormulari registre{&finestra};
    accions_comu::Twips twips{15};
    std::array<QGroupBox*, 10> caixes_marc{};
    std::unique_ptr<PaginaTeclat> teclat;
    std::unique_ptr<PaginaSerie> serie;
    accions_comu::OpcionsSerie opcions;

private:
    std::string anterior_;
};

} // namespace

// ---- Keyboard ----

TEST_F(Pagina, KeysLoadFromTheItemAndClicksAndDeleteWriteItBack)
{
    item.opcions_teclat[0] = 1;
    item.opcions_teclat[1] = 1;
    item.opcions_teclat[3] = 1;
    item.llista_codis = "{F1}ab";
    teclat_i_serie();
    teclat->carregar();
    mostrar(1);
    EXPECT_EQ(entrades(teclat->tecles()), (std::vector<std::string>{"{ENTER}", "{F1}", "ab"}));
    EXPECT_TRUE(teclat->teclat(0)->isChecked());

    clic(teclat->Command1(4)); // F2
    EXPECT_EQ(item.llista_codis, "{F1}ab{F2}");
    clic(teclat->Command1(4)); // again: the list keeps one
    EXPECT_EQ(item.llista_codis, "{F1}ab{F2}");
    EXPECT_EQ(teclat->tecles()->count(), 4);

    // Typed keys and Enter in their box.
    QTest::keyClicks(teclat->llista_tecles(), QStringLiteral("xy"));
    EXPECT_EQ(item.llista_codis, "{F1}ab{F2}"); // not before Enter
    QTest::keyClick(teclat->llista_tecles(), Qt::Key_Return);
    EXPECT_EQ(item.llista_codis, "{F1}ab{F2}xy");
    EXPECT_TRUE(teclat->llista_tecles()->text().isEmpty());

    // Delete on the selected entry: the flag and its box go together; the other keys stay.
    teclat->tecles()->setCurrentRow(0);
    QTest::keyClick(teclat->tecles(), Qt::Key_Delete);
    EXPECT_EQ(item.opcions_teclat[1], 0);
    EXPECT_FALSE(teclat->teclat(1)->isChecked());
    EXPECT_EQ(item.llista_codis, "{F1}ab{F2}xy");
    clic(teclat->Command1(17)); // the left arrow is a flag with its hidden box
    EXPECT_EQ(item.opcions_teclat[9], 1);
    EXPECT_TRUE(teclat->teclat(9)->isChecked());
    EXPECT_EQ(item.llista_codis, "{F1}ab{F2}xy");
    // A click on the box itself is the user's and stores it.
    clic(teclat->teclat(0));
    EXPECT_EQ(item.opcions_teclat[0], 0);
}

TEST_F(Pagina, WithSerieTickedKeysGoToTheSeriesNotTheList)
{
    teclat_i_serie();
    teclat->carregar();
    serie->carregar();
    mostrar(1);
    QSignalSpy a_la_serie(teclat.get(), &PaginaTeclat::a_la_serie);
    clic(teclat->teclat(10));
    EXPECT_EQ(item.opcions_teclat[10], 1);
    clic(teclat->Command1(23)); // Enter
    ASSERT_EQ(a_la_serie.count(), 1);
    EXPECT_EQ(item.serie, "{ENTER}");
    // Nothing of the list: no flag, no entry.
    EXPECT_EQ(item.opcions_teclat[1], 0);
    EXPECT_EQ(teclat->tecles()->count(), 0);
}

// ---- Series ----

TEST_F(Pagina, TheSeriesLoadsIntoTheRowAndTypingEditsTheItem)
{
    item.serie = "{F1}{Zona 003}ab";
    teclat_i_serie();
    teclat->carregar();
    serie->carregar();
    serie->Paraula()->show();
    mostrar(1);
    EXPECT_EQ(b(serie->Paraula()->text()), item.serie);
    EXPECT_EQ(serie->n_serie, 3);
    EXPECT_TRUE(teclat->teclat(10)->isChecked());
    EXPECT_EQ(item.opcions_teclat[10], 1);
    for (int k = 1; k <= 7; ++k)
        EXPECT_EQ(serie->ICO_SER(k)->te_imatge(), k <= 3) << k;

    QSignalSpy canviada(serie.get(), &PaginaSerie::serie_canviada);
    serie->Paraula()->setFocus();
    serie->Paraula()->end(false);
    QTest::keyClicks(serie->Paraula(), QStringLiteral("{F2}"));
    EXPECT_EQ(item.serie, "{F1}{Zona 003}ab{F2}");
    EXPECT_GE(canviada.count(), 1);
    EXPECT_EQ(serie->n_serie, 4);
    // Emptied, the series is no longer expected.
    serie->Paraula()->selectAll();
    QTest::keyClick(serie->Paraula(), Qt::Key_Delete);
    EXPECT_TRUE(item.serie.empty());
    EXPECT_FALSE(teclat->teclat(10)->isChecked());
    EXPECT_EQ(item.opcions_teclat[10], 0);
}

TEST_F(Pagina, SeriesIconsTakeATokenAtTheSelectionAndDeleteFromThePopup)
{
    item.serie = "{F1}{F2}{F3}";
    teclat_i_serie();
    serie->carregar();
    mostrar(1);
    // A token goes where the selected icon is.
    QTest::mouseClick(serie->ICO_SER(2), Qt::LeftButton, {}, serie->ICO_SER(2)->rect().center());
    serie->afegir("{F9}");
    EXPECT_EQ(item.serie, "{F1}{F9}{F2}{F3}");
    // The popup's "Esborrar" removes the icon's element; "Cancelar" nothing.
    serie->ICO_SER_MouseDown(3, Qt::RightButton);
    serie->menu2_Click(1);
    EXPECT_EQ(item.serie, "{F1}{F9}{F2}{F3}");
    serie->ICO_SER_MouseDown(3, Qt::RightButton);
    serie->menu2_Click(0);
    EXPECT_EQ(item.serie, "{F1}{F9}{F3}");
    // A drop of icon 3 on icon 1.
    serie->ICO_SER_DragDrop(1, 3);
    EXPECT_EQ(item.serie, "{F3}{F1}{F9}");
}

// ---- Zones ----

TEST_F(Pagina, ZonesLoadChooseByAClickOnTheViewerAndRemoveByKey)
{
    zona(1, 10, 10, 100, 100);
    zona(3, 200, 50, 400, 300);
    zona(5, 500, 500, 900, 700);
    principal.rectangle = Rectangle{0, 0, 1000, 750};
    item.zones_ratoli = "H01";
    item.opcions_ratoli = {0, 1, 0, 1};
    teclat_i_serie();
    PaginaZones ratoli(0, item, m, principal, opcions, registre, twips, caixes_marc[0]);
    a_la_serie(ratoli);
    ratoli.construir();
    ratoli.omplir_tria();
    ratoli.carregar();
    ratoli.omplir_visor(true);
    mostrar(0);
    EXPECT_EQ(entrades(ratoli.Llista_zones()), std::vector<std::string>{"Zona 001"});
    EXPECT_TRUE(ratoli.opcio(1)->isChecked());
    EXPECT_EQ(ratoli.tria_zones()->count(), 4); // "Tria ..." and zones 1, 3, 5
    EXPECT_EQ(ratoli.etiqueta_zona(2), nullptr);

    QSignalSpy afegida(&ratoli, &PaginaZones::zona_afegida);
    QSignalSpy treta(&ratoli, &PaginaZones::zona_treta);
    clic(ratoli.etiqueta_zona(5));
    EXPECT_EQ(item.zones_ratoli, "H01H05");
    ASSERT_EQ(afegida.count(), 1);
    EXPECT_EQ(afegida.at(0).at(0).toInt(), 5);
    EXPECT_EQ(b(ratoli.tria_zones()->currentText()), "Zona 005");
    // A zone the item holds already is refused.
    clic(ratoli.etiqueta_zona(5));
    EXPECT_EQ(item.zones_ratoli, "H01H05");
    EXPECT_EQ(afegida.count(), 1);

    // Backspace removes the selected entry; the last one gone clears the zones option.
    for (const char* e : {"Zona 001", "Zona 005"}) {
        const auto trobats = ratoli.Llista_zones()->findItems(QString::fromLatin1(e), Qt::MatchExactly);
        ASSERT_EQ(trobats.size(), 1);
        ratoli.Llista_zones()->setCurrentItem(trobats.front());
        QTest::keyClick(ratoli.Llista_zones(), Qt::Key_Backspace);
    }
    EXPECT_TRUE(item.zones_ratoli.empty());
    EXPECT_EQ(item.opcions_ratoli[3], 0);
    EXPECT_EQ(treta.count(), 2);

    // With "Sèrie" ticked, a click puts the zone into the series and leaves the list alone.
    clic(teclat->teclat(10));
    clic(ratoli.etiqueta_zona(3));
    EXPECT_EQ(item.serie, "{Zona 003}");
    EXPECT_TRUE(item.zones_ratoli.empty());
}

TEST_F(Pagina, OptionButtonsSwitchTheItemsOptionOrPutItIntoTheSeries)
{
    teclat_i_serie();
    PaginaZones web(6, item, m, principal, opcions, registre, twips, caixes_marc[6]);
    a_la_serie(web);
    web.construir();
    web.carregar();
    PaginaJoystick joystick(item, opcions, registre, twips, caixes_marc[2]);
    a_la_serie(joystick);
    joystick.construir();
    joystick.carregar();
    caixes_marc[2]->show();
    mostrar(6);
    clic(web.boto_opcio(1));
    EXPECT_EQ(item.opcions_webcam[1], 1);
    EXPECT_TRUE(web.opcio(1)->isChecked());
    clic(joystick.joy(5));
    EXPECT_EQ(item.opcions_joystick[5], 1);
    EXPECT_TRUE(joystick.jostick(5)->isChecked());
    clic(joystick.joy(5));
    EXPECT_EQ(item.opcions_joystick[5], 0);
    // "Llista" ticked: the buttons do nothing.
    teclat->teclat(3)->setChecked(true);
    clic(web.boto_opcio(2));
    clic(joystick.joy(1));
    EXPECT_EQ(item.opcions_webcam[2], 0);
    EXPECT_EQ(item.opcions_joystick[1], 0);
    // "Sèrie" ticked: the tokens, the options untouched.
    teclat->teclat(10)->setChecked(true);
    clic(web.boto_opcio(2));
    clic(joystick.joy(1));
    EXPECT_EQ(item.serie, "{WEB Fora web cam}{Joystick Avall}");
    EXPECT_EQ(item.opcions_webcam[2], 0);
}

// ---- Sounds ----

TEST_F(Pagina, TheSoundLevelLoadsIsClampedAndSwitchedOffAndExcludesThePatternButtons)
{
    item.nivell_so = {1, 10, 90};
    item.veus[2] = 1;
    DispositiusFals d;
    mci::MciGravador gravador_mci;
    teclat_i_serie();
    PaginaSons sons(item, us, m, d, prova::cap_servei(), gravador_mci, opcions, registre, twips, caixes_marc[3],
                    &finestra);
    a_la_serie(sons);
    sons.construir();
    sons.preparar();
    sons.carregar_sons();
    sons.carregar();
    sons.controlveu_so();
    mostrar(3);
    EXPECT_EQ(b(sons.nivell_so(0)->text()), " 10"); // as Str writes a number
    EXPECT_EQ(b(sons.nivell_so(1)->text()), " 90");
    EXPECT_TRUE(sons.niv_so()->isChecked());
    EXPECT_EQ(entrades(sons.llista_veu()), std::vector<std::string>{"Veu 02"});
    // The level in use: no pattern training.
    EXPECT_EQ(us.nivell_so_item, -1);
    EXPECT_FALSE(sons.boto("CommandEntrenament")->isEnabled());

    // Typed past 128, the box says 128 and so does the item.
    sons.nivell_so(1)->selectAll();
    QTest::keyClicks(sons.nivell_so(1), QStringLiteral("300"));
    EXPECT_EQ(b(sons.nivell_so(1)->text()), "128");
    EXPECT_EQ(item.nivell_so[2], 128);
    // Limits typed the wrong way round are swapped when the box is left.
    sons.nivell_so(0)->setFocus();
    sons.nivell_so(0)->selectAll();
    QTest::keyClicks(sons.nivell_so(0), QStringLiteral("120"));
    sons.nivell_so_LostFocus(0);
    EXPECT_EQ(b(sons.nivell_so(0)->text()), "120");
    EXPECT_EQ(b(sons.nivell_so(1)->text()), "128");

    // The level button switches it off: the item's level, the box and the pattern buttons follow.
    clic(sons.Command2());
    EXPECT_EQ(item.nivell_so, (std::array<int16_t, 3>{0, 0, 0}));
    EXPECT_FALSE(sons.niv_so()->isChecked());
    EXPECT_EQ(us.nivell_so_item, 0);
    EXPECT_TRUE(sons.boto("CommandEntrenament")->isEnabled());
    // Switched on from the box, the limits come from the boxes.
    clic(sons.niv_so());
    EXPECT_EQ(item.nivell_so, (std::array<int16_t, 3>{1, 120, 128}));
}

// ---- Cards ----

TEST_F(Pagina, CardsLoadChooseAndTheLibraryRefusesWhatItCannotKeep)
{
    m.targetes_rfid = "#0A1B2C=1#0D0E0F=2#";
    m.n_targetes = 2;
    item.targetes = "I02";
    DispositiusFals d;
    CaixesEnregistrades caixes;
    Punter punter;
    teclat_i_serie();
    PaginaRfid rfid(item, m, d, prova::cap_servei(), caixes, punter, opcions, registre, twips, caixes_marc[8],
                    caixes_marc[9], &finestra);
    a_la_serie(rfid);
    QSignalSpy canvi(&rfid, &PaginaRfid::canvi_marc);
    rfid.construir();
    rfid.rfid_actualitza();
    rfid.carregar();
    caixes_marc[9]->show();
    mostrar(8);
    EXPECT_EQ(entrades(rfid.Llista_RFID()), std::vector<std::string>{"RFID 002"});
    EXPECT_EQ(rfid.Escollir_RFID()->count(), 3);
    EXPECT_EQ(entrades(rfid.biblio_rfid()), (std::vector<std::string>{"0A1B2C=1", "0D0E0F=2"}));

    rfid.Escollir_RFID()->setCurrentIndex(1);
    rfid.Escollir_RFID_Click();
    EXPECT_EQ(item.targetes, "I02I01");
    rfid.Escollir_RFID_Click(); // held already
    EXPECT_EQ(item.targetes, "I02I01");
    rfid.Llista_RFID()->setCurrentRow(1);
    QTest::keyClick(rfid.Llista_RFID(), Qt::Key_Delete);
    EXPECT_EQ(item.targetes.size(), 3u);

    clic(rfid.Command3());
    ASSERT_EQ(canvi.count(), 1);
    EXPECT_EQ(canvi.at(0).at(0).toInt(), 8);
    EXPECT_EQ(canvi.at(0).at(1).toInt(), 9);
    // A pair the table cannot keep is refused with a box, and stays in the boxes to be mended.
    rfid.rfid_1()->setText(QStringLiteral("AB#CD"));
    rfid.rfid_0()->setText(QStringLiteral("3"));
    clic(rfid.RFID_acceptar(0));
    ASSERT_EQ(caixes.mostrades.size(), 1u);
    EXPECT_EQ(rfid.biblio_rfid()->count(), 2);
    EXPECT_EQ(b(rfid.rfid_1()->text()), "AB#CD");
    rfid.rfid_1()->setText(QStringLiteral("ABCD"));
    clic(rfid.RFID_acceptar(0));
    EXPECT_EQ(rfid.biblio_rfid()->count(), 3);
    // "Tancar": the library becomes the exercise's card table and the page goes back to the cards.
    clic(rfid.RFID_acceptar(4));
    EXPECT_EQ(m.targetes_rfid, "#0A1B2C=1#0D0E0F=2#ABCD=3#");
    EXPECT_EQ(m.n_targetes, 3);
    ASSERT_EQ(canvi.count(), 2);
    EXPECT_EQ(canvi.at(1).at(1).toInt(), 8);
}

// ---- The host over an item of its own ----

namespace {

// The dialog over an item of the test's own.
class AccionsHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        anterior_ = idioma();
        idioma() = idioma_catala;
    }
    void TearDown() override { idioma() = anterior_; }
    ACCIONS* obrir()
    {
        auto* w = new ACCIONS(m, item, us, prova::cap_finestra(), d, prova::cap_servei(), caixes, punter, gravador_mci);
        w->show();
        return w;
    }

    Model m;
    DispositiusFals d;
    CaixesEnregistrades caixes;
    Punter punter;
    mci::MciGravador gravador_mci;
    ItemExercici item;
    UsSonsItem us;

private:
    std::string anterior_;
};

} // namespace

TEST_F(AccionsHost, EditsTheItemItIsGivenAndPutsItBackOnCancel)
{
    item.zones_ratoli = "H01";
    for (int resultat : {0, 1}) {
        ACCIONS* w = obrir();
        w->Canc_Click(2);
        clic(w->pagina_teclat().Command1(4)); // F2
        EXPECT_EQ(&w->item(), &item);
        EXPECT_EQ(item.llista_codis, "{F2}");
        w->Canc_Click(resultat);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(item.llista_codis, resultat == 0 ? "" : "{F2}") << resultat;
        EXPECT_EQ(item.zones_ratoli, "H01");
        // The exercise's items are not this dialog's.
        EXPECT_TRUE(m.items[1].llista_codis.empty());
    }
}

// The pages never reach each other: what one does reaches the others through the dialog. Clicks on the keyboard
// page's "Sèrie" decide what the joystick buttons do, the joystick's token lands in the series row, and the series
// row ticks and clears "Sèrie" as it fills and empties.
TEST_F(AccionsHost, APageReachesTheOtherPagesThroughTheDialog)
{
    ACCIONS* w = obrir();
    w->Canc_Click(4); // the joystick
    PaginaJoystick& joystick = w->pagina_joystick();
    QCheckBox* serie = w->teclat(10);
    ASSERT_FALSE(serie->isChecked());

    clic(serie);
    clic(joystick.joy(0));
    EXPECT_EQ(item.serie, "{Joystick Amunt}");
    EXPECT_EQ(b(w->Paraula()->text()), "{Joystick Amunt}");
    EXPECT_FALSE(joystick.jostick(0)->isChecked());

    // "Sèrie" cleared by hand; typing into the series ticks it again.
    clic(serie);
    ASSERT_FALSE(serie->isChecked());
    QTest::keyClick(w->Paraula(), Qt::Key_End);
    QTest::keyClicks(w->Paraula(), QStringLiteral("a"));
    EXPECT_EQ(item.serie, "{Joystick Amunt}a");
    EXPECT_TRUE(serie->isChecked());
    EXPECT_EQ(item.opcions_teclat[10], 1);

    // Emptied, the series clears "Sèrie", and the joystick buttons switch their boxes again.
    w->Paraula()->selectAll();
    QTest::keyClick(w->Paraula(), Qt::Key_Delete);
    EXPECT_FALSE(serie->isChecked());
    EXPECT_EQ(item.opcions_teclat[10], 0);
    clic(joystick.joy(1));
    EXPECT_TRUE(item.serie.empty());
    EXPECT_TRUE(joystick.jostick(1)->isChecked());
    EXPECT_EQ(item.opcions_joystick[1], 1);

    w->Canc_Click(1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Every page of the dialog, as it opens on it, in each language and with the design's own captions (a language
// outside the three): no caption cut, every control inside its frame (and off a titled frame's title), no two
// controls of one frame over each other, and a frame's title clear of its left border.
TEST_F(AccionsHost, EveryPageShowsEveryControlWholeInEachLanguage)
{
    m.zones.resize(4);
    m.zones[1] = {};
    m.zones[1].dreta = 300;
    m.zones[1].baix = 200;
    item.llista_codis = "{F1}ab";
    item.opcions_teclat[3] = 1;
    item.serie = "{F1}{Zona 001}ab";
    const std::string fora = "angles"; // no table: the design's captions stay
    for (const std::string* llengua : {&idioma_catala, &idioma_espanyol, &idioma_galego, &fora}) {
        idioma() = *llengua;
        for (int tipus : {5, 0, 1, 2, 3, 6, 7, 8, 9}) {
            SCOPED_TRACE(*llengua + " page " + std::to_string(tipus));
            auto* w = new ACCIONS(m, item, us, prova::cap_finestra(), d, prova::cap_servei(), caixes, punter,
                                  gravador_mci);
            if (tipus == 9) {
                w->mostrar_tipus(8, QString(), nullptr);
                w->pagina_rfid().Command3_Click();
            } else {
                w->mostrar_tipus(tipus, QString(), nullptr);
            }
            w->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(w, prova::espera_ms(5000)));
            for (const QWidget* c : encabir::retallats(w))
                ADD_FAILURE() << encabir::descripcio(c).toStdString();
            auto nom = [](const QWidget* c) {
                return c->objectName().toStdString() + " " + std::to_string(c->x()) + "," + std::to_string(c->y()) +
                       " " + std::to_string(c->width()) + "x" + std::to_string(c->height());
            };
            // The window and its frames hold the controls; what lies inside a list, a box or a zone viewer is
            // theirs.
            std::vector<QWidget*> pares{w};
            for (QGroupBox* g : w->findChildren<QGroupBox*>())
                if (g->isVisibleTo(w))
                    pares.push_back(g);
            for (QWidget* pare : pares) {
                QRect titol;
                if (auto* g = qobject_cast<QGroupBox*>(pare); g && !g->title().isEmpty()) {
                    QStyleOptionGroupBox o;
                    o.initFrom(g);
                    o.text = g->title();
                    o.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
                    titol = g->style()->subControlRect(QStyle::CC_GroupBox, &o, QStyle::SC_GroupBoxLabel, g);
                    const QRect marc = g->style()->subControlRect(QStyle::CC_GroupBox, &o, QStyle::SC_GroupBoxFrame, g);
                    EXPECT_GE(titol.left() - marc.left(), 6) << "title of " << nom(g);
                }
                std::vector<QWidget*> fills;
                for (QWidget* c : pare->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                    if (!c->isWindow() && c->isVisibleTo(w))
                        fills.push_back(c);
                for (size_t i = 0; i < fills.size(); ++i) {
                    const QWidget* c = fills[i];
                    EXPECT_TRUE(pare->rect().contains(c->geometry())) << nom(c) << " in " << nom(pare);
                    EXPECT_FALSE(titol.intersects(c->geometry())) << nom(c) << " over the title of " << nom(pare);
                    for (size_t j = i + 1; j < fills.size(); ++j)
                        EXPECT_FALSE(c->geometry().intersects(fills[j]->geometry()))
                            << nom(c) << " and " << nom(fills[j]) << " in " << nom(pare);
                }
            }
            w->Canc_Click(0);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

// ---- Series decisions ----

TEST(AccionsDecisions, OptionButtonEffect)
{
    EXPECT_EQ(efecte_opcio(false, false), EfecteOpcio::commutar);
    EXPECT_EQ(efecte_opcio(false, true), EfecteOpcio::cap);
    EXPECT_EQ(efecte_opcio(true, false), EfecteOpcio::inserir_a_la_serie);
    EXPECT_EQ(efecte_opcio(true, true), EfecteOpcio::inserir_a_la_serie);
}

TEST(AccionsDecisions, SeriesElementsInsertedMovedAndRemoved)
{
    const std::string interna = convertir_claus("{F1}ab{F2}", 0);
    const struct {
        std::string resultat, esperat;
    } casos[] = {
        {serie_amb_token(interna, 1, "{F9}"), "{F9}{F1}ab{F2}"},
        {serie_amb_token(interna, 3, "{F9}"), "{F1}ab{F9}{F2}"},
        {serie_amb_token(interna, 9, "{F9}"), "{F1}ab{F2}{F9}"},
        {serie_amb_element_mogut(interna, 3, 1), "{F2}{F1}ab"},
        {serie_amb_element_mogut(interna, 1, 3), "ab{F1}{F2}"},
        {serie_amb_element_mogut(interna, 1, 9), "ab{F2}{F1}"},
        {serie_sense_element(interna, 2), "{F1}{F2}"},
        {serie_sense_element(interna, 0), "{F1}ab{F2}"},
        {serie_sense_element(interna, 4), "{F1}ab{F2}"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(c.resultat, c.esperat);
}
