// The run's timers ticked by hand with a set clock and a scripted random source, the devices through their
// fakes, on a window of the fixed offscreen screen; chaining and the home action on real exercise files.
#include "player/form1_prova.h"

#include "core/ajustos.h"
#include "core/fitxer_qbl.h"
#include "core/llistes.h"
#include "core/menu_general.h"
#include "core/model.h"
#include "core/rellotge.h"
#include "core/textos/textos.h"
#include "platform/caixes.h"
#include "platform/ini.h"
#include "platform/punter.h"
#include "player/controls_form1.h"
#include "player/pantalla_form1.h"
#include "player/encadenament.h"
#include "player/estat_jugador.h"
#include "player/temporitzadors.h"
#include "player/zones_prova.h"
#include "support/caixes_enregistrades.h"
#include "support/cap_servei.h"
#include "support/dispositius_exercici_gravats.h"
#include "support/dispositius_fals.h"
#include "support/finestra_exercici_gravada.h"
#include "support/sortida_anotada.h"
#include "text/vbtext.h"

#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

namespace {

std::string qs(const QString& s) { return s.toStdString(); }

using prova::zona_rect;

class Temporitzats : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(carpeta.isValid());
        qputenv("QUIBOLET_CARPETA", carpeta.path().toUtf8());
        Rellotge::instal_lar(std::make_unique<RellotgeProva>(ara));
        Atzar::instal_lar(std::make_unique<AtzarGuionat>(atzar));

        finestra.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        auto* llenc = new QWidget(&finestra);
        finestra.setCentralWidget(llenc);
        c.finestra = &finestra;
        c.llenc = llenc;
        c.scan_marc = new MarcEscaneig(llenc);
        c.scan_marc->hide();
        c.web_cursor = new QLabel(llenc);
        c.web_cursor->hide();
        finestra.showMaximized();

        s.encadenament = &enc;
        s.t_estimular = &r.t_estimular;
        temps.connectar();
    }
    void TearDown() override
    {
        Atzar::instal_lar(nullptr);
        Rellotge::instal_lar(nullptr);
    }

    std::string cami(const char* nom) const { return qs(carpeta.filePath(QString::fromLatin1(nom))); }
    // A real exercise file of n items.
    std::string exercici(const char* nom, int n = 1)
    {
        Model e;
        nou_exercici(e, prova::cap_finestra(), prova::cap_dispositiu());
        e.items.resize(static_cast<size_t>(n) + 1);
        const std::string c = cami(nom);
        EXPECT_TRUE(desar_qbl(e, prova::cap_finestra(), prova::cap_servei(), c, carpeta_treball()));
        return c;
    }
    ItemExercici& item(int i)
    {
        if (m.n_items() < i)
            m.items.resize(static_cast<size_t>(i) + 1);
        return m.items[static_cast<size_t>(i)];
    }
    bool ha_cridat(const std::string& s) const { return std::find(crides.begin(), crides.end(), s) != crides.end(); }

    QTemporaryDir carpeta;
    double ara = 1000;
    std::deque<double> atzar;
    Model m;
    EstatJugador e;
    EstatTorn t;
    NivellsSo n;
    QMainWindow finestra;
    ControlsForm1 c;
    // The run's screen on those controls, and the run's timers.
    PantallaForm1 pantalla{c};
    RellotgesPartida r;
    DispositiusFals d;
    CaixesEnregistrades caixes;
    std::vector<std::string> crides;
    SortidaAnotada s{crides, finestra, m, t};
    // The pointer the timers place: it records where.
    PunterGravador punter;
    Temporitzadors temps{m, e, t, n, pantalla, pantalla, r, d, s, s, s, s, s, s, s, s, punter};
    // The tests tick the handlers themselves.
    const prova::TicsAMa a_ma = tics_a_ma(r);
    EstatMenu menu;
    Encadenament enc{m, e, t, caixes, s, s, s, punter, menu, prova::cap_finestra(), d, prova::cap_servei()};
};

// The limit passes on the first tick that exceeds it; that tick presents nothing on the stopped run.
TEST_F(Temporitzats, ElLimitAturaAlPrimerTicQueElPassa)
{
    m.temps_total = 60;
    r.t_total.posar_caption(vb::str_single(1000));
    r.t_estimular.start();
    t.flag_estimular = -1;
    t.temps_estimul = {0, 60.05f, 1000}; // due on the same tick as the limit
    for (double s : {1010.0, 1059.9, 1060.0}) {
        ara = s;
        temps.t_estimular_Timer();
    }
    EXPECT_TRUE(crides.empty());
    ara = 1060.1;
    temps.t_estimular_Timer();
    EXPECT_EQ(r.t_total.caption(), "-1");
    EXPECT_EQ(crides, (std::vector<std::string>{"atura"}));
    // No next exercise: the run stays stopped.
    EXPECT_FALSE(r.t_estimular.isActive());
}

TEST_F(Temporitzats, SeguentEstimulDespresDeLaEsperaINoAbans)
{
    t.flag_estimular = -1;
    t.temps_estimul = {0, 5, 1000};
    t.codis_serie = "J0D";
    t.execucio.item_actual = 1;
    item(1);
    ara = 1004.9;
    temps.t_estimular_Timer();
    EXPECT_TRUE(crides.empty());
    ara = 1005;
    temps.t_estimular_Timer();
    // An unfinished sequence counts as wrong before the next stimulus.
    EXPECT_EQ(crides, (std::vector<std::string>{"mal 1", "focus", "buscar_estimul"}));
}

TEST_F(Temporitzats, SerieSenseEstimulTornaSenseItemActual)
{
    item(1).serie = "J0DJ0A";
    t.execucio.item_actual = 1;
    t.temps_estimul = {0, 3, 1000};
    ara = 1003;
    temps.t_estimular_Timer();
    EXPECT_EQ(t.execucio.item_actual, 0);
    EXPECT_EQ(crides, (std::vector<std::string>{"presentar 0 0"}));
}

// The folder listing A, b, C (names without regard to case) and the choice of what follows.
TEST_F(Temporitzats, TriaDelSeguentSobreLaCarpeta)
{
    exercici("A.qbl");
    exercici("b.QBL");
    exercici("C.qbl");
    // A name the exercise files cannot keep is no exercise of the folder.
    QFile estrany(QDir(carpeta.path()).filePath(QStringLiteral("b\u0151.qbl")));
    ASSERT_TRUE(estrany.open(QIODevice::WriteOnly));
    estrany.close();
    const auto llista = llistar_exercicis(carpeta.path());
    ASSERT_EQ(llista, (std::vector<std::string>{"A.qbl", "b.QBL", "C.qbl"}));
    struct Cas {
        const char* seguent;
        const char* actual;
        double atzar;
        const char* esperat;
    };
    for (const Cas& k : {Cas{"1", "B.qbl", 0, "C.qbl"}, Cas{" 1", "C.qbl", 0, ""}, Cas{"1", "X.qbl", 0, ""},
                         Cas{"2", "C.qbl", 0.0, "A.qbl"}, Cas{" 2", "a.qbl", 0.0, "b.QBL"},
                         Cas{"2", "C.qbl", 0.015, "A.qbl"}, Cas{"2", "A.qbl", 0.025, "b.QBL"},
                         Cas{"2", "A.qbl", 0.04, "A.qbl" /* n = 4 wraps to the first */},
                         Cas{"2", "C.qbl", 0.03, ""}, Cas{"altre.qbl", "A.qbl", 0, "altre.qbl"}, Cas{"", "A.qbl", 0, ""}}) {
        atzar = {k.atzar};
        std::string esperat = k.esperat;
        // n = 4 lands on A, which is current there: the one after it.
        if (std::string(k.seguent) == "2" && k.atzar == 0.04)
            esperat = "b.QBL";
        EXPECT_EQ(triar_exercici_seguent(k.seguent, llista, k.actual, Atzar::actual()), esperat)
            << k.seguent << " " << k.actual << " " << k.atzar;
    }
}

// The limit of B ends it and C is loaded from its file and started with its first item next.
TEST_F(Temporitzats, ElLimitEncadenaAlSeguentDeLaCarpeta)
{
    exercici("A.qbl");
    const std::string b = exercici("B.qbl");
    exercici("C.qbl", 3);
    nou_exercici(m, prova::cap_finestra(), d);
    ASSERT_TRUE(llegir_qbl(m, prova::cap_finestra(), d, prova::cap_servei(), b));
    m.exercici_seguent = " 1";
    m.temps_total = 10;
    e.informe_flag = -1;
    t.informe_detall = "\r\nlog of B";
    r.t_total.posar_caption(vb::str_single(1000));
    ara = 1010.5;
    temps.t_estimular_Timer();
    EXPECT_EQ(crides, (std::vector<std::string>{"atura", "engegar_exercici"}));
    // The report of B, shown in a box as it is loaded over.
    EXPECT_EQ(caixes.textos(), (std::vector<std::string>{"\r\nlog of B"}));
    EXPECT_EQ(QFileInfo(QString::fromStdString(m.fitxer_actual)).fileName(), QStringLiteral("C.qbl"));
    EXPECT_EQ(m.n_items(), 3);
    EXPECT_EQ(t.salt_pendent, "1");
    EXPECT_GE(punter.comptador(), 0);
}

// Chaining to another exercise starts its run afresh: the speed, the item before, the reactions played and the
// scanning settings go back to unset; the current item and the zones on the screen are the run start's to set.
TEST_F(Temporitzats, LExerciciEncadenatTornaLaPartidaAlPrincipi)
{
    const std::string b = exercici("B.qbl");
    t.execucio.velocitat = 1.25f;
    t.execucio.item_actual = 2;
    t.execucio.darrer_item = 3;
    t.execucio.darrera_reaccio_be = "2R1";
    t.execucio.darrera_reaccio_mal = "3R0";
    t.execucio.escaneig = {0x00FF00, 5, 4, -1};
    t.execucio.temps_pas_escaneig = 1000;
    t.execucio.zones_pantalla = {{0, 0, 1024, 768}, {10, 10, 20, 20}};
    enc.carregar_qbl(b);
    EXPECT_EQ(m.fitxer_actual, b);
    EXPECT_EQ(t.execucio.velocitat, 1.0f);
    EXPECT_EQ(t.execucio.darrer_item, 0);
    EXPECT_EQ(t.execucio.darrera_reaccio_be, "");
    EXPECT_EQ(t.execucio.darrera_reaccio_mal, "");
    EXPECT_EQ(t.execucio.escaneig.color, 0);
    EXPECT_EQ(t.execucio.escaneig.gruix, 0);
    EXPECT_EQ(t.execucio.escaneig.interval, 0);
    EXPECT_EQ(t.execucio.escaneig.tipus, 0);
    EXPECT_EQ(t.execucio.temps_pas_escaneig, 0);
    EXPECT_EQ(t.execucio.item_actual, 2);
    EXPECT_EQ(t.execucio.zones_pantalla.size(), 2u);
}

// The limit of B names a file that is not there: no run starts on the empty exercise; the window goes back to
// its menus.
TEST_F(Temporitzats, ElLimitAUnFitxerQueNoHiEsNoEngegaRes)
{
    const std::string b = exercici("B.qbl");
    nou_exercici(m, prova::cap_finestra(), d);
    ASSERT_TRUE(llegir_qbl(m, prova::cap_finestra(), d, prova::cap_servei(), b));
    m.exercici_seguent = "nohi.qbl";
    r.t_total.posar_caption("-1");
    EXPECT_EQ(crides, (std::vector<std::string>{"atura", "tornar_als_menus"}));
    EXPECT_EQ(m.fitxer_actual, "");
}

TEST_F(Temporitzats, ElLimitAmbAtzarIAmbFitxerDonat)
{
    const std::string a = exercici("A.qbl");
    exercici("B.qbl", 2);
    exercici("C.qbl", 4);
    nou_exercici(m, prova::cap_finestra(), d);
    ASSERT_TRUE(llegir_qbl(m, prova::cap_finestra(), d, prova::cap_servei(), a));
    m.exercici_seguent = "2";
    atzar = {0.0}; // n = 0: the first file, which is current: the next one
    r.t_total.posar_caption("-1");
    EXPECT_EQ(m.n_items(), 2);
    m.exercici_seguent = "C.qbl";
    r.t_total.posar_caption("1000");
    r.t_total.posar_caption("-1");
    EXPECT_EQ(m.n_items(), 4);
    EXPECT_EQ(std::count(crides.begin(), crides.end(), "engegar_exercici"), 2);
}

// A right sound-level answer in the minimise mode: down, then back maximised with the next stimulus, and the
// level is polled again.
TEST_F(Temporitzats, ModeMinimitzarTornaAmbElSeguentEstimul)
{
    m.modus_finestra = 1;
    item(1).nivell_so = {1, 20, 60};
    t.execucio.item_actual = 1;
    t.execucio.captura_nivell_so = -2;
    n.nivell_so_actual = 40;
    r.T_so.start();
    t.temps_estimul = {0, 5, 1000};
    ara = 1001;
    temps.T_so_Timer();
    EXPECT_TRUE(finestra.windowState() & Qt::WindowMinimized);
    EXPECT_EQ(t.flag_estimular, -1);
    EXPECT_TRUE(r.T_so.isActive());
    EXPECT_EQ(t.informe.n_be, 1);
    EXPECT_EQ(t.informe.dispositiu, "micro");
    EXPECT_TRUE(ha_cridat("reforc 1"));
    EXPECT_FALSE(ha_cridat("buscar_estimul"));
    ara = 1004;
    temps.t_estimular_Timer();
    EXPECT_TRUE(finestra.windowState() & Qt::WindowMinimized);
    ara = 1005;
    temps.t_estimular_Timer();
    EXPECT_FALSE(finestra.windowState() & Qt::WindowMinimized);
    EXPECT_TRUE(finestra.windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(ha_cridat("buscar_estimul"));
}

TEST_F(Temporitzats, NivellIndecisNoFaResISenseItemCompta)
{
    item(1).nivell_so = {1, 20, 60};
    item(2).nivell_so = {1, 50, 90};
    t.execucio.captura_nivell_so = -2;
    n.nivell_so_actual = 10; // undecided for both
    temps.T_so_Timer();
    EXPECT_EQ(t.informe.n_respostes, 0);
    n.nivell_so_actual = 70; // too loud for 1, right for 2
    temps.T_so_Timer();
    EXPECT_EQ(t.informe.n_respostes, 2);
    EXPECT_TRUE(ha_cridat("reforc 2"));
    EXPECT_FALSE(ha_cridat("buscar_estimul"));
}

// The level is polled while the run captures it or while some item answers by level (an item whose only level
// use is in its code list starts no capture), whatever the other says; with neither, not at all.
TEST_F(Temporitzats, ElNivellEsConsultaMentreEsCapturaOAlgunItemLUsa)
{
    const struct {
        int16_t captura, us_exercici;
        bool consultat;
    } casos[] = {{-2, 0, true}, {-2, -1, true}, {0, -1, true}, {-1, -1, true}, {0, 0, false}, {-1, 0, false}};
    item(1).nivell_so = {1, 20, 60};
    n.nivell_so_actual = 70; // too loud: an answer, counted
    for (const auto& c : casos) {
        t.informe = {};
        t.execucio.captura_nivell_so = c.captura;
        m.estat_nivell_so = c.us_exercici;
        temps.T_so_Timer();
        EXPECT_EQ(t.informe.n_respostes, c.consultat ? 1 : 0) << c.captura << " " << c.us_exercici;
    }
}

// "D1": right and button 1 are two steps of the sequence in one poll.
TEST_F(Temporitzats, JoystickD1DonaDosPassos)
{
    d.dispositius().n_joysticks = 2;
    item(1).opcions_teclat[10] = 1;
    item(1).serie = "J0DJ01J0A";
    t.execucio.item_actual = 1;
    d.joysticks_fals().estats_joystick = {{"D1"}, {}};
    temps.t_joystick_Timer();
    EXPECT_EQ(t.codis_serie, "J0DJ01");
    EXPECT_EQ(t.informe.n_be, 2);
    EXPECT_EQ(t.informe.dispositiu, "joystic1");
    EXPECT_EQ(t.informe.n_respostes, 1);
    EXPECT_TRUE(ha_cridat("serie_be 1"));
    EXPECT_TRUE(d.ha_cridat("joystick_estat 2"));
    EXPECT_FALSE(ha_cridat("home"));
}

TEST_F(Temporitzats, JoystickCodiDeCasaIMenusOberts)
{
    d.dispositius().n_joysticks = 1;
    m.home_accio = "J0A";
    item(1).opcions_joystick[0] = 1;
    d.joysticks_fals().estats_joystick = {{"A", "A"}};
    s.finestra_ocupada = true;
    temps.t_joystick_Timer();
    EXPECT_FALSE(d.ha_cridat("joystick_estat 1"));
    s.finestra_ocupada = false;
    temps.t_joystick_Timer();
    EXPECT_TRUE(ha_cridat("home"));
    EXPECT_TRUE(ha_cridat("reforc 1"));
}

// The tracker: a movement item answered when something moves, a "no movement" item on the first still tick.
TEST_F(Temporitzats, WebcamMovimentIQuietud)
{
    d.webcam().motor_webcam = "zeb";
    d.webcam().handle_zeb = 7;
    d.webcam().zeb_sensi = 2;
    item(1).opcions_webcam[0] = 1;
    item(2).opcions_webcam[2] = 1;
    // One zone, whose movement every tick measures.
    m.zones.assign(2, Zona{});
    m.zones[1].dreta = 512;
    m.zones[1].baix = 384;

    t.execucio.item_actual = 1;
    d.seguidor_fals().resultat_moviment = -1;
    temps.t_web_Timer(); // nothing moves: not an answer for a movement item
    EXPECT_EQ(t.informe.n_respostes, 0);
    d.seguidor_fals().resultat_moviment = 0;
    d.seguidor_fals().pixels = 40000;
    temps.t_web_Timer();
    EXPECT_TRUE(ha_cridat("reforc 1"));
    EXPECT_TRUE(d.ha_cridat("ZEBCalculateMovement 7"));
    // Both ticks measured the zone besides the frame's three counts; the zone moved most.
    EXPECT_EQ(std::count_if(d.registre.begin(), d.registre.end(),
                            [](const std::string& c) { return c.starts_with("ZEBGetPixelsNoZero"); }),
              8);
    EXPECT_EQ(d.webcam().zona_mes_moviment, 1);

    crides.clear();
    t.execucio.item_actual = 2;
    d.seguidor_fals().resultat_moviment = -1;
    d.seguidor_fals().pixels = 0;
    temps.t_web_Timer();
    EXPECT_TRUE(ha_cridat("reforc 2"));
    EXPECT_EQ(t.informe.n_be, 2);
    EXPECT_EQ(t.informe.dispositiu, "webcam");
}

// With the marker seen and no home code, the home action never starts (it would on every tick otherwise).
// The tracker's counts, each over its own part of the camera frame, once per tick.
TEST(MesuraWebcam, TresRectanglesDelQuadre)
{
    RegistreCrides registre;
    SeguidorFals s(registre);
    s.pixels = 1234;
    const PixelsWebcam p = mesurar_pixels_webcam(s, 7);
    EXPECT_EQ(p.wc1, 1234);
    EXPECT_EQ(p.wc2, 1234);
    EXPECT_EQ(p.moviment, 1234);
    EXPECT_EQ(registre, (RegistreCrides{"ZEBGetPixelsNoZero 7 0 0 640 380", "ZEBGetPixelsNoZero 7 0 0 638 478",
                                        "ZEBGetPixelsNoZero 7 1 1 638 468"}));
}

// The main window's own webcam tick: the moving pixels the tracker counts reach the evaluator and the code
// maker through the device service.
using WebcamForm1 = Form1Prova;

TEST_F(WebcamForm1, ElsPixelsMogutsArribenALAvaluadorIAlCodi)
{
    Form1& w = jugador();
    const prova::TicsAMa a_ma = tics_a_ma(w.partida().rellotges());
    w.menus().mostrar_menus(false);
    m.items.assign(3, ItemExercici{});
    m.items[1].opcions_webcam[0] = 1; // any movement answers
    m.items[2].opcions_teclat[10] = 1;
    m.items[2].serie = "WC1"; // a sequence of one step: movement over the top of the frame
    dispositius.webcam().motor_webcam = "zeb";
    dispositius.webcam().handle_zeb = 1;
    dispositius.webcam().zeb_sensi = 2;
    SeguidorFals& seguidor = dispositius.seguidor_fals();
    seguidor.resultat_moviment = 0;
    seguidor.pixels = 40000;
    // The run's clock moves on, so that the reactions' waits end.
    QTimer rellotge;
    QObject::connect(&rellotge, &QTimer::timeout, [this] { ara += 0.5; });
    rellotge.start(2);

    w.torn().execucio.item_actual = 1;
    w.temporitzadors().t_web_Timer();
    EXPECT_EQ(w.estat().informe.n_be, 1);
    EXPECT_TRUE(dispositius.ha_cridat("ZEBGetPixelsNoZero 1 1 1 638 468"));

    w.torn().execucio.item_actual = 2;
    w.temporitzadors().t_web_Timer();
    EXPECT_EQ(w.estat().informe.n_be, 2);
    EXPECT_TRUE(dispositius.ha_cridat("ZEBGetPixelsNoZero 1 0 0 640 380"));

    // Nothing moves: neither answers.
    seguidor.pixels = 0;
    w.torn().execucio.item_actual = 1;
    w.temporitzadors().t_web_Timer();
    EXPECT_EQ(w.estat().informe.n_be, 2);
}

TEST_F(Temporitzats, WebcamSenseCodiDeCasaNoFaLaProva)
{
    d.webcam().motor_webcam = "mrx";
    item(1).opcions_webcam[0] = 1;
    t.execucio.item_actual = 1;
    d.marcador_fals().resultat_posicio_mrx = 1;
    d.marcador_fals().mrx_x = 100;
    d.marcador_fals().mrx_y = 100;
    temps.t_web_Timer();
    EXPECT_FALSE(ha_cridat("home"));
    EXPECT_EQ(t.informe.n_respostes, 1);
    EXPECT_TRUE(ha_cridat("reforc 1"));
    m.home_accio = "WC1";
    temps.t_web_Timer();
    EXPECT_TRUE(ha_cridat("home"));
}

TEST_F(Temporitzats, CursorWebAlMigDeLaZonaMesMoguda)
{
    m.zones.resize(3);
    m.zones[2] = zona_rect(101, 50, 200, 151);
    d.webcam().motor_webcam = "zeb";
    d.webcam().zona_mes_moviment = 2;
    temps.t_web_control_Timer();
    EXPECT_TRUE(c.web_cursor->isVisible());
    EXPECT_EQ(c.web_cursor->pos(), QPoint(150, 100)); // 150.5 and 100.5: halves to even
    d.webcam().zona_mes_moviment = 0;
    temps.t_web_control_Timer();
    EXPECT_FALSE(c.web_cursor->isVisible());
}

// The frame steps at its interval on the screen zones, wraps to zone 1, and the pointer sits on each centre.
TEST_F(Temporitzats, EscaneigPasAPasIVolta)
{
    m.zones.resize(3);
    m.zones[1] = zona_rect(10, 10, 20, 20); // design pixels: not where the window shows the zone
    m.zones[2] = zona_rect(30, 30, 40, 40);
    t.execucio.zones_pantalla = {{0, 0, 1024, 768}, {100, 50, 300, 150}, {400, 300, 500, 420}};
    t.execucio.escaneig.tipus = 1;
    t.execucio.escaneig.interval = 2;
    t.execucio.escaneig.gruix = 5;
    t.execucio.escaneig.color = 0x00FF00;
    t.execucio.temps_pas_escaneig = 1000;
    e.zona_escaneig_actual = 1;
    struct Pas {
        double ara;
        QRect marc;
        QPoint punter;
    };
    const QRect z1(100, 50, 200, 100), z2(400, 300, 100, 120);
    ara = 1002;
    temps.Timer1_Timer();
    EXPECT_FALSE(c.scan_marc->isVisible());
    for (const Pas& p : {Pas{1002.1, z1, {200, 100}}, Pas{1003, z1, {200, 100}}, Pas{1004.2, z2, {450, 360}},
                         Pas{1006.3, z1, {200, 100}}}) {
        ara = p.ara;
        temps.Timer1_Timer();
        EXPECT_EQ(c.scan_marc->geometry(), p.marc) << p.ara;
        EXPECT_EQ(punter.posicio(), c.llenc->mapToGlobal(p.punter)) << p.ara;
    }
    EXPECT_TRUE(c.scan_marc->isVisible());
    EXPECT_EQ(c.scan_marc->gruix(), 5);
    EXPECT_EQ(c.scan_marc->color(), QColor(0, 255, 0));
    // Paused while the run is stopped.
    t.execucio.escaneig.tipus = -1;
    ara = 1010;
    temps.Timer1_Timer();
    EXPECT_EQ(e.zona_escaneig_actual, 2);
}

// The home action on real files: from another exercise into the home one, from the home one into the menu.
class AccioCasa : public Temporitzats {
protected:
    void SetUp() override
    {
        Temporitzats::SetUp();
        casa = exercici("casa.qbl", 2);
        altre = exercici("altre.qbl", 5);
        s.reaccions_encadenen = true;
        nou_exercici(m, prova::cap_finestra(), d);
        menu.n_menu = 0;
    }
    std::string casa, altre;
};

TEST_F(AccioCasa, DUnAltreExerciciALExerciciDeCasa)
{
    ASSERT_TRUE(llegir_qbl(m, prova::cap_finestra(), d, prova::cap_servei(), altre));
    m.home_fitxer = casa;
    enc.ENGEGA_general_home_fitxer();
    EXPECT_EQ(crides, (std::vector<std::string>{"reaccio 1.000000", "atura", "engegar_exercici"}));
    EXPECT_EQ(m.fitxer_actual, casa);
    EXPECT_EQ(m.n_items(), 2);
    EXPECT_EQ(t.salt_pendent, "1");
}

TEST_F(AccioCasa, DesDeLExerciciDeCasaAlMenuGeneral)
{
    ASSERT_TRUE(ini::escriure(fitxer_ajustos(), "menu", "num", "3"));
    ASSERT_TRUE(llegir_qbl(m, prova::cap_finestra(), d, prova::cap_servei(), casa));
    // The same file spelt the Windows way, through "." and ".."
    std::string windows = carpeta.path().toStdString() + "\\sub\\..\\.\\casa.qbl";
    QDir(carpeta.path()).mkdir(QStringLiteral("sub"));
    m.home_fitxer = windows;
    e.mode_inici = 2;
    enc.ENGEGA_general_home_fitxer();
    // The run is stopped before the menu starts its own.
    EXPECT_EQ(crides, (std::vector<std::string>{"atura", "menu_engegar 0", "descarregar_inici"}));
    EXPECT_EQ(e.mode_inici, 0);
    EXPECT_EQ(menu.n_menu, 3);
    EXPECT_TRUE(caixes.mostrades.empty());
}

TEST_F(AccioCasa, SenseMenuMissatge92)
{
    ASSERT_TRUE(ini::escriure(fitxer_ajustos(), "menu", "num", "0"));
    ASSERT_TRUE(llegir_qbl(m, prova::cap_finestra(), d, prova::cap_servei(), casa));
    m.home_fitxer = casa;
    menu.n_menu = 4;
    enc.ENGEGA_general_home_fitxer();
    ASSERT_EQ(caixes.mostrades.size(), 1u);
    EXPECT_EQ(caixes.mostrades[0].text, missatge(92));
    EXPECT_TRUE(crides.empty());
    // A missing key keeps the count read before.
    ASSERT_TRUE(ini::escriure(fitxer_ajustos(), "menu", "num", ""));
    menu.n_menu = 2;
    enc.ENGEGA_general_home_fitxer();
    EXPECT_TRUE(ha_cridat("menu_engegar 0"));
}

TEST(NormalitzarCami, UnaFormaPerAlsDosCostats)
{
    QTemporaryDir d;
    const std::string arrel = d.path().toStdString();
    QFile f(d.filePath(QStringLiteral("Ex.qbl")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(normalitzar_cami(arrel + "\\Ex.qbl"), normalitzar_cami(arrel + "/Ex.qbl"));
    EXPECT_EQ(normalitzar_cami(arrel + "/./x/../Ex.qbl"), normalitzar_cami(arrel + "/Ex.qbl"));
    EXPECT_NE(normalitzar_cami(arrel + "/Altre.qbl"), normalitzar_cami(arrel + "/Ex.qbl"));
    EXPECT_EQ(normalitzar_cami(""), "");
    QDir::setCurrent(d.path());
    const std::string relatiu = normalitzar_cami("no_hi_es.qbl");
    EXPECT_TRUE(QDir::isAbsolutePath(QString::fromStdString(relatiu)));
}

} // namespace

namespace {

// On the main window: the stop and the chained start are the window's own, the next file loaded for real.
TEST_F(Form1Prova, ElLimitDeLaFinestraEncadena)
{
    Form1& w = jugador();
    const prova::TicsAMa a_ma = tics_a_ma(w.partida().rellotges());
    Model fitxer;
    nou_exercici(fitxer, prova::cap_finestra(), prova::cap_dispositiu());
    fitxer.items.resize(4);
    const std::string seguent = cami("seguent.qbl").toStdString();
    ASSERT_TRUE(desar_qbl(fitxer, prova::cap_finestra(), prova::cap_servei(), seguent, carpeta_treball()));
    w.execucio().engegar_exercici();
    const int engegades = w.execucio().engegades();
    m.exercici_seguent = seguent;
    m.temps_total = 5;
    w.partida().rellotges().t_total.posar_caption(vb::str_single(static_cast<float>(ara)));
    ara += 5.5;
    w.temporitzadors().t_estimular_Timer();
    EXPECT_EQ(w.execucio().engegades(), engegades + 1);
    EXPECT_EQ(m.fitxer_actual, seguent);
    EXPECT_EQ(m.n_items(), 3);
    // The pending jump was taken by the new run's first stimulus, or waits for it.
    EXPECT_TRUE(w.torn().salt_pendent.empty() || w.torn().salt_pendent == "1");
}

} // namespace
