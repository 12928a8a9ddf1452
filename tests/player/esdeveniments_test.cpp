// The pupil's keys and clicks on the real main window (offscreen): the gates, Esc and Shift+Esc, the home code,
// the card reader's framing, and answers judged through the evaluators up to the reactions.
#include "form1_prova.h"

#include "core/ajustos.h"
#include "core/codis.h"
#include "core/fitxer_qbl.h"
#include "core/llistes.h"
#include "core/menu_general.h"
#include "core/textos/textos.h"
#include "platform/camins.h"
#include "platform/finestres.h"
#include "platform/punter.h"
#include "player/esdeveniments.h"
#include "player/zones_prova.h"
#include "text/cp1252.h"
#include "text/vbtext.h"

#include "player/capa_zones.h"
#include "support/cap_servei.h"
#include "support/dispositius_exercici_gravats.h"
#include "support/espera_carrega.h"
#include "support/finestra_exercici_gravada.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <array>

namespace {

// The times a label has been painted with a text, each counted once until the label is hidden again.
class EtiquetaVista : public QObject {
public:
    EtiquetaVista(QLabel* l, QString text) : l_(l), text_(std::move(text)) { l_->installEventFilter(this); }
    int vegades = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Hide) {
            vista_ = false;
        } else if (e->type() == QEvent::Paint && !vista_ && l_->text() == text_) {
            vista_ = true;
            ++vegades;
        }
        return QObject::eventFilter(o, e);
    }

private:
    QLabel* l_;
    QString text_;
    bool vista_ = false;
};

class Esdeveniments : public Form1Prova {
protected:
    void SetUp() override
    {
        Form1Prova::SetUp();
        ajustos_rfid() = AjustosRfid{};
    }
    void TearDown() override
    {
        ajustos_rfid() = AjustosRfid{};
        Form1Prova::TearDown();
    }

    // A window in play: loaded, shown, active, menus hidden, items 1..n, item `actual` current.
    Form1& en_joc(int n_items, int actual)
    {
        Form1& w = jugador();
        m.items.assign(static_cast<size_t>(n_items) + 1, ItemExercici{});
        estat_execucio().item_actual = static_cast<int16_t>(actual);
        m.fitxer_actual = "/exercicis/prova.qbl";
        // The home action from the home exercise with no general menu: it says so in a box.
        m.home_fitxer = m.fitxer_actual;
        w.menus().menu_general().n_menu = 0;
        w.menus().mostrar_menus(false);
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w, prova::espera_ms(5000)));
        EXPECT_EQ(RegistreFinestres::actual().comptar(), 1);
        // The run's clock moves on, so that waits for a stimulus's time end.
        rellotge = std::make_unique<QTimer>();
        QObject::connect(rellotge.get(), &QTimer::timeout, [this] { ara += 0.5; });
        rellotge->start(2);
        return w;
    }
    InformeTorn& informe() { return f->respostes().torn().informe; }
    // A key as the platform delivers it: to the widget with the focus.
    void tecla(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget* desti = QApplication::focusWidget() ? QApplication::focusWidget() : f.get();
        QTest::keyClick(desti, k, mods);
    }
    void clic(QPoint p, Qt::MouseButton b = Qt::LeftButton)
    {
        QTest::mouseClick(f->controls().llenc, b, Qt::NoModifier, p);
    }
    void zones(const std::vector<Rectangle>& rs) { prova::posar_zones(m, estat_execucio(), rs); }

    // Only the key itself, with the modifiers held (no presses of the modifier keys).
    void nomes_tecla(Qt::Key k, Qt::KeyboardModifiers mods)
    {
        QKeyEvent e(QEvent::KeyPress, k, mods);
        QApplication::sendEvent(f.get(), &e);
    }

    // The exercise written to `qbl` by the exercise writer and named on the command line: the window's own
    // start reads it and presents item 1. The run's clock moves on.
    void engegar_des_del_fitxer(Model& e, const std::string& qbl)
    {
        ASSERT_TRUE(desar_qbl(e, prova::cap_finestra(), prova::cap_servei(), qbl, carpeta_treball()));
        rellotge = std::make_unique<QTimer>();
        QObject::connect(rellotge.get(), &QTimer::timeout, [this] { ara += 0.01; });
        rellotge->start(2);
        f = std::make_unique<Form1>(m, dispositius, caixes, *registre, *programes, *punter, gravador_mci, final_gravat);
        ASSERT_TRUE(f->carregar(qbl));
        f->mostrar_i_activar();
        ASSERT_TRUE(QTest::qWaitFor([&] { return estat_execucio().item_actual == 1; }, prova::espera_ms(5000)));
        EXPECT_EQ(m.fitxer_actual, qbl);
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get(), prova::espera_ms(5000)));
        ASSERT_FALSE(f->menus().menus_visibles());
    }

    // The home actions taken: each one's box.
    int homes() const
    {
        return static_cast<int>(std::count_if(caixes.mostrades.begin(), caixes.mostrades.end(),
                                               [](const auto& c) { return c.text == missatge(92); }));
    }
    // The marks of the good reactions ("BE") and of the stimuli looked for ("NOU"), in the run log's order.
    std::vector<std::string> marques() const
    {
        const std::string& d = f->estat().informe_detall;
        std::vector<std::string> r;
        for (size_t p = 0;;) {
            const size_t be = d.find("| BE ", p);
            const size_t nou = d.find("NOU ESTIMUL", p);
            if (be == std::string::npos && nou == std::string::npos)
                return r;
            r.push_back(be < nou ? "BE" : "NOU");
            p = std::min(be, nou) + 1;
        }
    }
    std::unique_ptr<QTimer> rellotge;
};

TEST_F(Esdeveniments, TeclaQualsevolEncertaIBuscaElSeguent)
{
    en_joc(2, 1);
    amb_estimul(1);
    amb_estimul(2);
    m.items[1].opcions_teclat[0] = 1;
    m.so_be = so("be.wav");
    tecla(Qt::Key_A);
    EXPECT_EQ(informe().n_respostes, 1);
    EXPECT_EQ(informe().n_be, 1);
    EXPECT_EQ(informe().dispositiu, "Teclat");
    EXPECT_EQ(marques(), (std::vector<std::string>{"BE", "NOU"}));
    EXPECT_EQ(medis(), std::vector<std::string>{m.so_be});
}

// The run carries a key's decision out: a sequence's good step plays its sound and the step's reaction; the
// completing step plays the good reaction and, in the waiting mode, minimises the window instead of looking for
// the next stimulus.
TEST_F(Esdeveniments, LaPartidaExecutaLaDecisio)
{
    Form1& w = en_joc(2, 1);
    amb_estimul(1);
    amb_estimul(2);
    m.items[1].opcions_teclat[10] = 1;
    m.items[1].serie = "H1EH30";
    m.so_be = so("be.wav");
    m.modus_finestra = 1;
    tecla(Qt::Key_A);
    EXPECT_EQ(w.respostes().torn().codis_serie, "H1E");
    EXPECT_EQ(medis(), std::vector<std::string>{m.so_be});
    EXPECT_FALSE(w.windowState() & Qt::WindowMinimized);
    tecla(Qt::Key_B);
    EXPECT_EQ(w.respostes().torn().codis_serie, "");
    EXPECT_EQ(informe().n_be, 2);
    // The second key closes the step's sound still open first.
    EXPECT_EQ(medis(), (std::vector<std::string>{m.so_be, "", m.so_be}));
    EXPECT_EQ(marques(), std::vector<std::string>{"BE"});
    EXPECT_TRUE(w.windowState() & Qt::WindowMinimized);
    EXPECT_EQ(w.respostes().torn().flag_estimular, -1);
}

// A key and a polled joystick answer the same item: one run state and one output, and each answer is in the
// state (counted, logged) when the next stimulus is looked for.
TEST_F(Esdeveniments, TeclatIJoystickPerLaMateixaSortida)
{
    Form1& w = en_joc(1, 1);
    const prova::TicsAMa a_ma = tics_a_ma(w.partida().rellotges());
    amb_estimul(1);
    m.items[1].opcions_teclat[0] = 1;
    m.items[1].opcions_joystick[0] = 1;
    m.so_be = so("be.wav");
    w.estat().informe.sense_resposta = -1;
    w.estat().informe.n_no_respostes = 1;
    tecla(Qt::Key_A);
    EXPECT_EQ(informe().dispositiu, "Teclat");
    dispositius.dispositius().n_joysticks = 1;
    dispositius.joysticks_fals().estats_joystick = {{"A"}};
    w.temporitzadors().t_joystick_Timer();
    EXPECT_EQ(informe().dispositiu, "joystic1");
    EXPECT_EQ(informe().n_respostes, 2);
    EXPECT_EQ(informe().n_be, 2);
    // Each answered question stopped being unanswered before the next one was asked, which is unanswered.
    EXPECT_EQ(informe().n_no_respostes, 1);
    EXPECT_EQ(informe().n_preguntes, 2);
    EXPECT_EQ(informe().sense_resposta, -1);
    // Both good reactions were the stage's, each in the log before the next stimulus was looked for.
    EXPECT_EQ(marques(), (std::vector<std::string>{"BE", "NOU", "BE", "NOU"}));
    EXPECT_EQ(medis(), (std::vector<std::string>{m.so_be, m.so_be}));
}

TEST_F(Esdeveniments, TeclesPerCodiVirtualIPerCodiDeTecla)
{
    en_joc(3, 1);
    // By scan code: F1's code "H3B" in the item's code list.
    m.items[1].opcions_teclat[3] = 1;
    m.items[1].llista_codis = "H3B";
    tecla(Qt::Key_F2);
    EXPECT_EQ(informe().n_mal, 1);
    tecla(Qt::Key_F1);
    EXPECT_EQ(informe().n_be, 1);
    // By virtual key: the function-key option takes 112..123.
    estat_execucio().item_actual = 2;
    m.items[2].opcions_teclat[4] = 1;
    tecla(Qt::Key_F12);
    EXPECT_EQ(informe().n_be, 2);
    // Shift alone is a key like any other.
    estat_execucio().item_actual = 3;
    m.items[3].opcions_teclat[0] = 1;
    tecla(Qt::Key_Shift);
    EXPECT_EQ(informe().n_be, 3);
    EXPECT_EQ(informe().n_respostes, 4);
}

TEST_F(Esdeveniments, TeclatNumericAvaluatComADigitIHomeAmbElCodiOriginal)
{
    en_joc(1, 1);
    m.home_accio = codi_teclat(101); // keypad 5
    m.items[1].opcions_teclat[3] = 1;
    m.items[1].llista_codis = codi_teclat(53); // main 5
    tecla(Qt::Key_5, Qt::KeypadModifier);
    EXPECT_EQ(homes(), 1);
    EXPECT_EQ(informe().n_be, 1);
    // The home code works even while the menus are shown; the key is then ignored.
    f->menus().mostrar_menus(true);
    tecla(Qt::Key_5, Qt::KeypadModifier);
    EXPECT_EQ(homes(), 2);
    EXPECT_EQ(informe().n_respostes, 1);
}

TEST_F(Esdeveniments, RespostaErroniaIModeLliure)
{
    Form1& w = en_joc(2, 2);
    amb_estimul(1);
    amb_estimul(2);
    m.items[2].opcions_teclat[1] = 1; // Enter only
    m.so_mal = so("mal.wav");
    tecla(Qt::Key_A);
    EXPECT_EQ(informe().n_mal, 1);
    EXPECT_EQ(medis(), std::vector<std::string>{m.so_mal});
    EXPECT_NE(w.respostes().torn().informe_detall.find("| mal "), std::string::npos);
    // Free mode: a key no item takes is counted and plays nothing.
    estat_execucio().item_actual = 0;
    const std::string registre = w.respostes().torn().informe_detall;
    tecla(Qt::Key_A);
    EXPECT_EQ(informe().n_respostes, 2);
    EXPECT_EQ(informe().n_mal, 1);
    EXPECT_EQ(w.respostes().torn().informe_detall, registre);
    tecla(Qt::Key_Return);
    EXPECT_EQ(informe().n_be, 1);
    EXPECT_EQ(informe().dispositiu, "teclat");
    EXPECT_EQ(estimuls(), 0); // free mode looks for no next stimulus
}

TEST_F(Esdeveniments, EscAturaIMostraElsMenus)
{
    Form1& w = en_joc(1, 1);
    w.showMaximized();
    nomes_tecla(Qt::Key_Escape, Qt::ControlModifier); // any other modifier: still Esc
    EXPECT_TRUE(w.menus().menus_visibles());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("QUIBOLET - /exercicis/prova.qbl"));
    const QRect r = w.screen()->geometry();
    EXPECT_EQ(w.geometry(), QRect(r.width() / 20, r.height() / 20, r.width() * 9 / 10, r.height() * 9 / 10));
    EXPECT_FALSE(w.controls().ImaTge_fons->isVisible());
    EXPECT_TRUE(finals.empty());
    EXPECT_EQ(informe().n_respostes, 0);
}

TEST_F(Esdeveniments, ShiftEscAcabaElProgramaSenseElsPassosDeSortida)
{
    en_joc(1, 1);
    const QString tmp = cp1252::a_qstring(camins::carpeta_programa()) + QStringLiteral("/qbl.tmp");
    escriure(tmp, "QUIBOLET");
    f->menus().mostrar_menus(true); // also while the menus are shown
    nomes_tecla(Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_EQ(finals, std::vector<int>{0});
    EXPECT_TRUE(QFile::exists(tmp));
    for (const std::string& c : dispositius.registre)
        EXPECT_EQ(c.rfind("desconnectar_xarxa", 0), std::string::npos) << c;
}

TEST_F(Esdeveniments, AltresFinestresCarregades)
{
    en_joc(1, 1);
    m.items[1].opcions_teclat[0] = 1;
    m.items[1].opcions_ratoli[1] = 1;
    QWidget segona, tercera;
    RegistreFinestres::actual().registrar(&segona);
    tecla(Qt::Key_A);
    clic({10, 10});
    EXPECT_EQ(informe().n_respostes, 0);
    RegistreFinestres::actual().registrar(&tercera);
    tecla(Qt::Key_A);
    EXPECT_EQ(informe().n_respostes, 1); // three loaded: keys are taken
    clic({10, 10});
    EXPECT_EQ(informe().n_respostes, 1); // ... clicks are not
    RegistreFinestres::actual().descarregar(&segona);
    RegistreFinestres::actual().descarregar(&tercera);
}

// The second press of a double click is known by its button and the presses' times alone.
TEST(DobleClic, SegonaPremuda)
{
    const struct {
        std::optional<PremudaRatoli> anterior;
        PremudaRatoli ara;
        bool segona;
    } casos[] = {
        {std::nullopt, {1000, 1}, false},
        {PremudaRatoli{1000, 1}, {1080, 1}, true},
        {PremudaRatoli{1000, 1}, {1399, 1}, true},
        {PremudaRatoli{1000, 1}, {1400, 1}, false}, // the interval is over
        {PremudaRatoli{1000, 1}, {1080, 2}, false}, // another button
        {PremudaRatoli{0, 1}, {0, 1}, false},       // hand-made events carry no time
        {PremudaRatoli{1000, 1}, {900, 1}, false},  // the server's clock went round
    };
    for (const auto& c : casos)
        EXPECT_EQ(segona_de_doble_clic(c.anterior, c.ara, 400), c.segona) << c.ara.temps << " " << c.ara.boto;
}

// A double click is what the platform delivers as a press, a release, a double-click event and a release: the
// press is the one answer.
TEST_F(Esdeveniments, DobleClicUnaSolaResposta)
{
    en_joc(1, 1);
    m.items[1].opcions_ratoli[1] = 1;
    QWidget* llenc = f->controls().llenc;
    const QPointF p(10, 10);
    for (QEvent::Type tipus : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                               QEvent::MouseButtonRelease}) {
        const bool premut = tipus != QEvent::MouseButtonRelease;
        QMouseEvent e(tipus, p, llenc->mapToGlobal(p), Qt::LeftButton, premut ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(llenc, &e);
    }
    EXPECT_EQ(informe().n_respostes, 1);
    EXPECT_EQ(informe().n_be, 1);
}

TEST_F(Esdeveniments, ClicsSobreZonesEncavalcadesIEtiquetesDeZona)
{
    Form1& w = en_joc(2, 1);
    zones({{0, 0, 100, 100}, {50, 50, 150, 150}});
    m.items[1].opcions_teclat[3] = 1;
    m.items[1].llista_codis = "Z01";
    clic({60, 60}); // in both: the first zone names it
    EXPECT_EQ(informe().n_be, 1);
    EXPECT_EQ(informe().dispositiu, "ratoli");
    estat_execucio().item_actual = 1; // the same question again
    clic({120, 120});
    EXPECT_EQ(informe().n_mal, 1);
    // A click on a zone's text is judged where it falls on the window.
    estat_execucio().item_actual = 2;
    m.items[2].opcions_ratoli[3] = 1;
    m.items[2].zones_ratoli = "H02";
    CapaTextosZona* textos = w.controls().textos_zona;
    textos->dimensionar(2);
    prova::mostrar_text_zona(*textos, 2, QStringLiteral("dos"), {110, 110, 30, 20});
    textos->raise();
    clic({120, 120});
    EXPECT_EQ(informe().n_be, 2);
    clic({120, 120}, Qt::MiddleButton); // the middle button is no answer
    EXPECT_EQ(informe().n_respostes, 3);
}

TEST_F(Esdeveniments, PolsadorAmbEscaneigEsUnClicALaZonaDelMarc)
{
    Form1& w = en_joc(1, 1);
    zones({{0, 0, 100, 100}, {200, 200, 300, 300}});
    m.items[1].opcions_ratoli[3] = 1;
    m.items[1].zones_ratoli = "H02";
    // The scanning frame stands on zone 2 and the pointer is inside it: the switch clicks there.
    MarcEscaneig* marc = w.controls().scan_marc;
    marc->setGeometry(200, 200, 100, 100);
    marc->show();
    marc->raise();
    clic({250, 250});
    EXPECT_EQ(informe().n_be, 1);
    estat_execucio().item_actual = 1; // the same question again
    clic({50, 50});
    EXPECT_EQ(informe().n_mal, 1);
}

TEST_F(Esdeveniments, LectorDeTargetesPerTeclat)
{
    Form1& w = en_joc(1, 1);
    ajustos_rfid().rfid_lector = "keyboardusb";
    ajustos_rfid().rfid_key_code_i = 123; // F12
    ajustos_rfid().rfid_key_code_f = 13;
    // The item expects card 3, which is the code the box receives: any other text is a wrong answer.
    m.targetes_rfid = "#0012AB=3#";
    m.items[1].targetes = "I03";
    QLineEdit* fitxa = w.controls().fitxa;
    EXPECT_FALSE(fitxa->isEnabled());
    tecla(Qt::Key_F12);
    EXPECT_TRUE(fitxa->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), fitxa);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("0012AB"));
    EXPECT_EQ(fitxa->text(), QStringLiteral("0012AB"));
    tecla(Qt::Key_F1); // a key the box does not type stays in the box too
    EXPECT_EQ(informe().n_respostes, 0);
    tecla(Qt::Key_Return);
    EXPECT_EQ(informe().n_respostes, 1);
    EXPECT_EQ(informe().n_be, 1);
    EXPECT_EQ(informe().n_mal, 0);
    EXPECT_EQ(informe().dispositiu, "RFID");
    EXPECT_TRUE(dispositius.dispositius().codi_targeta.empty());
    EXPECT_FALSE(fitxa->isEnabled());
    EXPECT_TRUE(fitxa->text().isEmpty());
}

TEST_F(Esdeveniments, TargetaJutjadaPerLaFitxaRfid)
{
    Form1& w = en_joc(1, 1);
    ajustos_rfid().rfid_lector = "KEYBOARDUSB";
    ajustos_rfid().rfid_key_code_i = 123;
    ajustos_rfid().rfid_key_code_f = 13;
    m.targetes_rfid = "#77=2#";
    m.items[1].targetes = "I02";
    tecla(Qt::Key_F12);
    tecla(Qt::Key_7);
    tecla(Qt::Key_7);
    tecla(Qt::Key_Return);
    EXPECT_EQ(informe().n_be, 1);
    EXPECT_EQ(informe().dispositiu, "RFID");
    EXPECT_TRUE(dispositius.dispositius().codi_targeta.empty());
    // With a serial reader configured the box gives the focus back at once.
    ajustos_rfid().rfid_lector = "COMM";
    tecla(Qt::Key_F12);
    EXPECT_FALSE(w.controls().fitxa->isEnabled());
}

TEST_F(Esdeveniments, ClicDretDeConfiguracioDelMenuGeneral)
{
    Form1& w = en_joc(1, 1);
    zones({{0, 0, 100, 100}, {200, 200, 300, 300}});
    m.zones[2].imatge = camins::carpeta_programa() + "\\menu_seg.wmf";
    m.fitxer_actual = camins::carpeta_programa() + "/qbl.menu";
    w.menus().accio("mn_menu_cfg")->trigger();
    QMenu* popup = w.menus().mn_medit();
    clic({250, 250}, Qt::RightButton);
    ASSERT_EQ(caixes.mostrades.size(), 1u);
    EXPECT_EQ(caixes.mostrades[0].text, missatge(90));
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(informe().n_respostes, 1); // then an ordinary right click
    clic({50, 50}, Qt::RightButton);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(w.accions_menus().menu_general().zona_menu_clicada, 1);
    popup->hide();
    clic({500, 500}, Qt::RightButton); // in no zone: nothing to edit
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(caixes.mostrades.size(), 1u);
    EXPECT_EQ(informe().n_respostes, 3);
}

TEST_F(Esdeveniments, MovimentDelPunter)
{
    // The pointer parked by the end of an answer would be one more movement; here it stays put.
    punter = std::make_unique<PunterGravador>();
    Form1& w = en_joc(2, 1);
    w.estat().us_moure_ratoli = -1;
    m.items[1].opcions_ratoli[0] = 1;
    QTest::mouseMove(w.controls().llenc, {40, 40});
    EXPECT_EQ(informe().n_be, 1);
    EXPECT_EQ(informe().n_respostes, 1);
    // Free mode: right, but not counted as an answer.
    estat_execucio().item_actual = 0;
    QTest::mouseMove(w.controls().llenc, {80, 80});
    EXPECT_EQ(informe().n_be, 2);
    EXPECT_EQ(informe().n_respostes, 1);
    // A sequence under way: movement is ignored.
    w.respostes().torn().codis_serie = "H3B";
    QTest::mouseMove(w.controls().llenc, {90, 90});
    EXPECT_EQ(informe().n_be, 2);
}

// A key handler that waits inside a nested loop (the wrong-step sound holds none, the reaction does) still
// takes the posted keys in order.
TEST_F(Esdeveniments, TeclesPublicadesDesDeLaCua)
{
    Form1& w = en_joc(1, 1);
    m.items[1].opcions_teclat[10] = 1;
    m.items[1].serie = "H1EH30";
    for (int vk : {'A', 'B'})
        QMetaObject::invokeMethod(
            &w, [&w, vk] {
                int t = vk;
                w.respostes().tecla_avall(t, 0);
            },
            Qt::QueuedConnection);
    EXPECT_TRUE(QTest::qWaitFor([&] { return informe().n_respostes == 2; }, prova::espera_ms(5000)));
    EXPECT_EQ(informe().n_be, 2); // the step's own count and the completed sequence's
    EXPECT_TRUE(w.respostes().torn().codis_serie.empty());
}

// Keys come faster than the reactions end: those handled while a reaction plays (its own dispatch takes them) answer
// nothing, neither judged nor counted, and none is judged inside another's reaction. Once the reaction has ended,
// the next key is judged again.
TEST_F(Esdeveniments, TeclesDurantLaReaccioNoResponen)
{
    Form1& w = en_joc(1, 1);
    m.items[1].opcions_teclat[0] = 1;
    m.items[1].reaccions_be = cp1252::de_utf8("1»CENTRAT_Molt bé!");
    m.items[1].estimuls = cp1252::de_utf8("1»CENTRAT_Prem");
    QWidget* desti = QApplication::focusWidget() ? QApplication::focusWidget() : &w;
    for (int k = 0; k < 40; ++k) {
        QCoreApplication::postEvent(desti, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
        QCoreApplication::postEvent(desti, new QKeyEvent(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return informe().n_be == 1; }, prova::espera_ms(10000)));
    QCoreApplication::processEvents();
    EXPECT_EQ(informe().n_respostes, 1);
    EXPECT_EQ(informe().n_be, 1);
    tecla(Qt::Key_B);
    EXPECT_TRUE(QTest::qWaitFor([&] { return informe().n_be == 2; }, prova::espera_ms(5000)));
    EXPECT_EQ(informe().n_respostes, 2);
}

// A recognised sound's key that came while a wrong answer's reaction played (queued behind the answer) answers
// nothing: the same item shown again waits for an answer of its own.
TEST_F(Esdeveniments, SoReconegutDurantLaReaccioNoRespon)
{
    Form1& w = en_joc(1, 1);
    amb_estimul(1);
    m.items[1].opcions_teclat[1] = 1; // Enter only
    m.items[1].reaccions_mal = cp1252::de_utf8("1»CENTRAT_Torna-hi");
    QWidget* desti = QApplication::focusWidget() ? QApplication::focusWidget() : &w;
    QCoreApplication::postEvent(desti, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
    QMetaObject::invokeMethod(&w, [&w] { w.respostes().tecla_reconeguda(13, 0); }, Qt::QueuedConnection);
    EXPECT_TRUE(QTest::qWaitFor([&] { return informe().n_mal == 1; }, prova::espera_ms(5000)));
    QCoreApplication::processEvents();
    EXPECT_EQ(informe().n_be, 0);
    EXPECT_EQ(informe().n_respostes, 1);
    tecla(Qt::Key_Return);
    EXPECT_EQ(informe().n_be, 1);
}

// Esc or Shift+Esc handled while a right answer's reaction plays takes effect once the reaction ends, and nothing
// more of the run follows: Esc stops the run and shows the menus, Shift+Esc ends the program; no next item.
TEST_F(Esdeveniments, EscDurantLaReaccioFaElSeuEfecteEnAcabar)
{
    const struct {
        const char* cas;
        Qt::KeyboardModifiers mods;
        bool menus;
        std::vector<int> finals;
    } casos[] = {{"Esc", Qt::NoModifier, true, {}}, {"Shift+Esc", Qt::ShiftModifier, false, {0}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cas);
        Form1& w = en_joc(1, 1);
        finals.clear();
        informe() = {};
        f->estat().informe_detall.clear();
        m.items[1].opcions_teclat[0] = 1;
        m.items[1].reaccions_be = cp1252::de_utf8("1»CENTRAT_Molt bé!");
        m.items[1].estimuls = cp1252::de_utf8("1»CENTRAT_Prem");
        QWidget* desti = QApplication::focusWidget() ? QApplication::focusWidget() : &w;
        QCoreApplication::postEvent(desti, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
        QCoreApplication::postEvent(desti, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, c.mods));
        EXPECT_TRUE(QTest::qWaitFor([&] { return informe().n_be == 1; }, prova::espera_ms(5000)));
        QCoreApplication::processEvents();
        EXPECT_EQ(w.menus().menus_visibles(), c.menus);
        EXPECT_EQ(finals, c.finals);
        EXPECT_EQ(estimuls(), 0) << f->estat().informe_detall;
        EXPECT_EQ(informe().n_respostes, 1);
    }
}

// The pupil answers each stimulus while it is still on the screen for its display time, and the answer's reaction
// presents the stimulus again: every display happens, and every answer is judged. Each next stimulus is shown by
// the display already waiting, not inside the handling of the answer, so the answers do not pile up one inside
// another.
TEST_F(Esdeveniments, RespostesDurantLaVisualitzacioJutjadesTotes)
{
    Form1& w = en_joc(1, 1);
    m.items[1].opcions_teclat[0] = 1;
    m.items[1].reaccions_be = cp1252::de_utf8("1»CENTRAT_Molt bé!");
    m.items[1].estimuls = cp1252::de_utf8("1»CENTRAT_Prem");
    m.items[1].durada_estimul = 60;
    m.items[1].temps_accio = 60;
    // The stimulus's displays as the pupil sees them: its text painted, each time anew after the label was hidden.
    EtiquetaVista estimul(w.controls().Label_par, QStringLiteral("Prem"));
    // A key once the stimulus answered last is on the screen again (the first one at once).
    const int n = 3 * RespostaEnCurs::maxim;
    int enviades = 0;
    QTimer pupil;
    QObject::connect(&pupil, &QTimer::timeout, [&] {
        if (enviades >= n || estimul.vegades != enviades)
            return;
        ++enviades;
        QWidget* desti = QApplication::focusWidget() ? QApplication::focusWidget() : &w;
        QCoreApplication::postEvent(desti, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
        QCoreApplication::postEvent(desti, new QKeyEvent(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
    });
    pupil.start(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return informe().n_be == n && estimul.vegades == n; }, prova::espera_ms(10000)))
        << informe().n_be << " of " << informe().n_respostes << " answers judged, the stimulus shown "
        << estimul.vegades << " times";
}

// An exercise file written by the exercise writer and named on the command line: the window's own start
// presents its stimulus, and posted keys are judged against what was read back from the file. Every sound of
// the run (answer sounds and a reaction's media alike) reaches the window's one media output.
TEST_F(Esdeveniments, ExerciciDesatIObertPerLaLiniaDOrdres)
{
    const std::string sep(1, '\xBB');
    auto imatge = [this](const char* nom, QColor c) {
        QImage im(120, 90, QImage::Format_RGB32);
        im.fill(c);
        EXPECT_TRUE(im.save(cami(nom)));
        return cami(nom).toStdString();
    };
    // The sounds are files of the test's own (the multimedia layer is told the files that exist).
    escriure(cami("clip.mid"), QByteArray("MThd\0\0\0\6\0\0\0\1\0\x60", 14));
    const std::string clip = canonic(cami("clip.mid"));
    const std::string be = so("be.wav");
    const std::string mal = so("mal.wav");
    Model e;
    nou_exercici(e, prova::cap_finestra(), prova::cap_dispositiu());
    e.items.resize(3);
    e.items[1].estimuls = "1" + sep + imatge("e1.jpg", Qt::blue);
    e.items[1].opcions_teclat[4] = 1; // F1..F12
    e.items[1].reaccions_be = "1" + sep + imatge("be.jpg", Qt::green) + sep + clip;
    e.items[1].reaccions_mal = "1" + sep + imatge("mal.jpg", Qt::red);
    e.items[2].estimuls = "1" + sep + imatge("e2.jpg", Qt::yellow);
    e.items[2].opcions_teclat[1] = 1; // Enter
    for (int i = 1; i <= 2; ++i) {
        e.items[static_cast<size_t>(i)].temps_accio = 1000;
        e.items[static_cast<size_t>(i)].temps_be = 0; // the run's clock stands still in waits that do not dispatch
        e.items[static_cast<size_t>(i)].temps_mal = 0;
    }
    e.sequencial = "1";
    e.so_be = "be.wav";
    e.so_mal = "mal.wav";
    e.zones[0].dreta = 1024;
    e.zones[0].baix = 768;
    const std::string qbl = cami("teclat.qbl").toStdString();
    ASSERT_NO_FATAL_FAILURE(engegar_des_del_fitxer(e, qbl));

    tecla(Qt::Key_A); // wrong: the same stimulus again
    EXPECT_EQ(informe().n_mal, 1);
    EXPECT_EQ(estat_execucio().item_actual, 1);
    tecla(Qt::Key_F1); // right: the next stimulus in order
    EXPECT_EQ(informe().n_be, 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return estat_execucio().item_actual == 2; }, prova::espera_ms(5000)));
    // Sound names are read back against the exercise's folder.
    // The files played, in order (the playbacks that only close the open medium left aside).
    std::vector<std::string> sons = medis();
    sons.erase(std::remove(sons.begin(), sons.end(), std::string()), sons.end());
    EXPECT_EQ(sons, (std::vector<std::string>{mal, be, clip}));
    tecla(Qt::Key_F1); // item 2 takes only Enter
    tecla(Qt::Key_Return);
    EXPECT_EQ(informe().n_respostes, 4);
    EXPECT_EQ(informe().n_be, 2);
    EXPECT_EQ(informe().n_mal, 2);
    EXPECT_EQ(informe().dispositiu, "Teclat");
    EXPECT_TRUE(QTest::qWaitFor([&] { return estat_execucio().item_actual == 1; }, prova::espera_ms(5000)));
}

// Zones read from the file and laid out on the window: a click where two zones overlap is coded as the first
// one's, and a click on the second alone answers an item whose code list takes zone 2.
TEST_F(Esdeveniments, ClicsSobreZonesDUnFitxer)
{
    const std::string sep(1, '\xBB');
    Model e;
    nou_exercici(e, prova::cap_finestra(), prova::cap_dispositiu());
    e.items[1].estimuls = "1" + sep + "CENTRAT_Toca";
    e.items[1].opcions_teclat[3] = 1;
    e.items[1].llista_codis = "Z02";
    e.items[1].temps_accio = 1000;
    e.items[1].temps_be = 0;
    e.items[1].temps_mal = 0;
    e.zones[0].dreta = 1024;
    e.zones[0].baix = 768;
    for (auto [x0, y0, x1, y1] : {std::array<int32_t, 4>{100, 100, 400, 400}, {300, 300, 600, 600}}) {
        Zona z;
        z.esquerra = x0;
        z.dalt = y0;
        z.dreta = x1;
        z.baix = y1;
        e.zones.push_back(z);
    }
    ASSERT_NO_FATAL_FAILURE(engegar_des_del_fitxer(e, cami("zones.qbl").toStdString()));
    const auto& zp = estat_execucio().zones_pantalla;
    ASSERT_GE(zp.size(), 3u);
    const QRect z1(QPoint(zp[1].esquerra, zp[1].dalt), QPoint(zp[1].dreta - 1, zp[1].baix - 1));
    const QRect z2(QPoint(zp[2].esquerra, zp[2].dalt), QPoint(zp[2].dreta - 1, zp[2].baix - 1));
    ASSERT_TRUE(z1.intersects(z2));
    clic(z1.intersected(z2).center());
    EXPECT_EQ(informe().n_mal, 1);
    clic(QPoint(z2.right() - 2, z2.bottom() - 2));
    EXPECT_EQ(informe().n_be, 1);
    EXPECT_EQ(informe().dispositiu, "ratoli");
}

} // namespace
