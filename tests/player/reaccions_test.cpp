// Orders, reactions and their playback, sequence steps and the screen preparation, on an offscreen window.
#include "player/escenari_prova.h"
#include "player/pantalla.h"

#include "core/llistes.h"
#include "core/textos/textos.h"
#include "dialogs/text_zona.h"
#include "platform/final.h"
#include "platform/imatges.h"
#include "support/espera_carrega.h"
#include "support/processos.h"
#include "tests/platform/medis_prova.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

using prova::Escena;
using prova::llista;
using prova::zona_rect;

namespace {

QColor fons(const QWidget* w) { return w->palette().color(QPalette::Window); }

TEST(Ordres, ParaulesPerIdioma)
{
    Escena es;
    auto& e = es.e();
    e.ordres().executar_ordre("CENTRAT_Hola");
    const QRect l = es.c.Label_par->geometry();
    EXPECT_EQ(es.c.Label_par->text(), QStringLiteral("Hola"));
    EXPECT_EQ(l.x(), arrodonir((1024 - l.width()) / 2.0));
    EXPECT_EQ(l.y(), arrodonir((768 - l.height()) / 2.0));

    es.c.Label_par->setText(QStringLiteral("abans"));
    e.ordres().executar_ordre("centrat_Hola"); // another case: not recognised, only shown again
    EXPECT_EQ(es.c.Label_par->text(), QStringLiteral("abans"));
    idioma() = "español"_cp;
    e.ordres().executar_ordre("CENTRAT_Hola");
    EXPECT_EQ(es.c.Label_par->text(), QStringLiteral("abans"));
    e.ordres().executar_ordre("CENTRADO_Hola");
    EXPECT_EQ(es.c.Label_par->text(), QStringLiteral("Hola"));
    idioma() = "catala";

    e.ordres().executar_ordre("Sense paraula");
    EXPECT_EQ(es.c.Label_par->y(), arrodonir(768 * 0.1));
    e.ordres().executar_ordre("PEU_x");
    EXPECT_EQ(es.c.Label_par->y(), arrodonir((768 - es.c.Label_par->height()) * 0.9));
    es.atzar({0.5, 0.25});
    e.ordres().executar_ordre("ATZAR_x");
    EXPECT_EQ(es.c.Label_par->x(), arrodonir((1024 - es.c.Label_par->width()) * 0.5));
    EXPECT_EQ(es.c.Label_par->y(), arrodonir((768 - es.c.Label_par->height()) * 0.25));
}

TEST(Ordres, ColorsSaltsIEspera)
{
    Escena es;
    auto& e = es.e();
    e.ordres().executar_ordre("COLOR_255");
    EXPECT_EQ(fons(es.c.llenc), QColor(255, 0, 0));
    // CTFONS before a text is undone by the text's own colour; after it, it colours the label.
    e.ordres().executar_ordre("COLOR_0");
    e.ordres().executar_ordre("CTFONS_255");
    e.ordres().executar_ordre("CAPÇALERA_x"_cp);
    EXPECT_EQ(fons(es.c.Label_par), QColor(0, 0, 0));
    e.ordres().executar_ordre("CTFONS_255");
    EXPECT_EQ(fons(es.c.Label_par), QColor(255, 0, 0));
    e.ordres().executar_ordre("CFONT_65280");
    EXPECT_EQ(es.c.Label_par->palette().color(QPalette::WindowText), QColor(0, 255, 0));
    const QFont abans = es.c.Label_par->font();
    e.ordres().executar_ordre("FONT_Courier 40 -1 0");
    EXPECT_EQ(es.c.Label_par->font(), abans);

    e.ordres().executar_ordre("ITEM_7");
    EXPECT_EQ(es.t.salt_pendent, "7");
    e.ordres().executar_ordre("ITEM_1234");
    EXPECT_EQ(es.t.salt_pendent, "234");

    // ESPERA_n waits n steps of the stimulus timer (100 ms here) on the program's clock, dispatching events: a clock
    // that only a timer of the test moves, a sixteenth of a second a tick, shows both, however slowly the machine runs the ticks.
    double ara = 1000;
    Rellotge::instal_lar(std::make_unique<RellotgeProva>(ara));
    int tics = 0;
    QTimer t;
    QObject::connect(&t, &QTimer::timeout, [&] {
        ++tics;
        ara += 0.0625;
    });
    t.start(20);
    e.ordres().executar_ordre("ESPERA_5");
    t.stop();
    // Over once the clock passes half a second, and not long after (the wait looks at its clock more often than
    // the test moves it).
    EXPECT_GE(ara, 1000.5);
    EXPECT_LE(ara, 1000.75);
    EXPECT_GE(tics, 8);
    const int tics_abans = tics;
    t.start(20);
    e.ordres().executar_ordre("ESPERA_x"); // no number: no wait, not one event dispatched
    t.stop();
    EXPECT_EQ(tics, tics_abans);
    Rellotge::instal_lar(nullptr);

    es.menu.pagina_menu = 0;
    e.ordres().executar_ordre("MENU-SEG_");
    es.menu.pagina_menu = 21;
    e.ordres().executar_ordre("MENU-ANT_");
    EXPECT_EQ(es.crides, (std::vector<std::string>{"menu_engegar 11", "menu_engegar 11"}));
}

// A window wider than 16 bits of twips (over 2 184 pixels at 96 dpi) still wraps and shows its texts.
TEST(Ordres, TextEnUnaFinestraAmple)
{
    Escena es(2600, 600);
    int32_t amplada = 0;
    es.ajustar = [&](const std::string& text, int32_t twips) {
        amplada = twips;
        return ajustar_text(es.m, text, *es.finestra, twips);
    };
    es.e().ordres().executar_ordre("CENTRAT_Hola, bon dia");
    EXPECT_GT(amplada, 32767);
    EXPECT_EQ(es.c.Label_par->text(), QStringLiteral("Hola, bon dia"));
    EXPECT_TRUE(es.c.Label_par->isVisible());
    EXPECT_NEAR(es.c.Label_par->x(), (2600 - es.c.Label_par->width()) / 2, 1);
}

TEST(Ordres, FonsIZones)
{
    Escena es(1024, 768, 2);
    es.m.zones.resize(3);
    es.m.zones[0] = zona_rect(0, 0, 1024, 768);
    es.m.zones[1] = zona_rect(100, 100, 300, 300);
    es.m.zones[1].text = "PEU_propi";
    auto& e = es.e();
    const std::string bmp = es.imatge("f.bmp", 64, 48);
    e.ordres().executar_ordre("GFONS_" + bmp + "001");
    EXPECT_TRUE(es.c.ImaTge_fons->isVisible());
    EXPECT_EQ(es.c.ImaTge_fons->geometry(), QRect(0, 0, 1024, 768));
    e.ordres().executar_ordre("ZTEXT_CENTRAT_nou001");
    EXPECT_EQ(es.crides.back(), "situar_text_zona 1 CENTRAT_nou");
    EXPECT_EQ(es.m.zones[1].text, "PEU_propi");
    const std::string z = es.imatge("z.png", 200, 100);
    e.ordres().executar_ordre("ZFONS_" + es.imatge("z.bmp", 200, 100) + "001");
    EXPECT_EQ(es.c.imatges_zona->imatge(1).lloc, QRect(100, 100, 200, 100));
    EXPECT_EQ(es.t.execucio.zones_pantalla[1], (Rectangle{100, 100, 300, 200}));
    // Zones that do not exist are skipped.
    e.ordres().executar_ordre("ZFONS_" + bmp + "009");
    e.ordres().executar_ordre("ZTEXT_x000");
}

// The closing order ends the program at once: in a child process, without the exit steps.
TEST(Ordres, TancarEnUnSubproces)
{
    if (qEnvironmentVariableIsSet("QUIBOLET_PROVA_TANCAR")) {
        QFile f(qEnvironmentVariable("QUIBOLET_PROVA_TANCAR"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("qbl");
        f.close();
        Escena es;
        es.final_escena = &final_proces();
        es.m.items.assign(2, ItemExercici{});
        es.m.items[1].estimuls = llista("1»TANCAR_");
        es.e().estimuls().presentar_estimul(1, 0);
        ADD_FAILURE() << "still running";
        return;
    }
    QTemporaryDir dir;
    const QString tmp = dir.filePath(QStringLiteral("qbl.tmp"));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUIBOLET_PROVA_TANCAR"), tmp);
    // The child ends the process in the middle of its test: what its fixture made goes with this test's folder.
    env.insert(QStringLiteral("TMPDIR"), dir.path());
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=Ordres.TancarEnUnSubproces")});
    ASSERT_TRUE(prova::acaba_a_temps(p, prova::espera_ms(30000)));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().toStdString();
    EXPECT_TRUE(QFile::exists(tmp));
}

TEST(ExecutarReaccio, ImatgesIOrdres)
{
    Escena es(800, 600);
    auto& e = es.e();
    e.reaccions().executar_reaccio(es.imatge("a.bmp", 200, 100) + ":P050", 0);
    EXPECT_EQ(es.c.Image2->geometry(), QRect(200, 200, 400, 200));
    e.reaccions().executar_reaccio(es.imatge("b.bmp", 1000, 700), 0);
    EXPECT_EQ(es.c.Image2->geometry(), QRect(0, 0, 800, 600));
    e.reaccions().executar_reaccio(es.imatge("c.jpg", 200, 100) + ":P", 0);
    EXPECT_EQ(es.c.Image2->size(), QSize(0, 0));
    e.reaccions().executar_reaccio(llista("x.JPEG»s.wav»m.mp3»p.pps"), 0);
    EXPECT_EQ(es.c.Label_par->text(), QStringLiteral("x.JPEG"));
    EXPECT_EQ(es.crides, (std::vector<std::string>{"reproduir s.wav", "reproduir_fitxer m.mp3"}));
    EXPECT_EQ(es.gravades->crides, (std::vector<std::string>{"pps p.pps"}));
    EXPECT_GE(es.punter->comptador(), 0);
}

TEST(ExecutarReaccio, LimitSenseDespatxarINetejat)
{
    Escena es(800, 600);
    auto& e = es.e();
    // The limits are told on the program's clock, which moves a hundredth of a second at each reading.
    RellotgeLecturesInstallat r;
    e.reaccions().executar_reaccio("", 0);
    EXPECT_LT(r.ara, 1000.1); // no wait

    const std::string pic = es.imatge("a.bmp", 200, 100);
    int tics = 0;
    QTimer t;
    QObject::connect(&t, &QTimer::timeout, [&] { ++tics; });
    t.start(100);
    es.punter->amagar();
    const double abans = r.ara;
    e.reaccions().executar_reaccio(pic, 2);
    EXPECT_GE(r.ara - abans, 2);
    EXPECT_LE(r.ara - abans, 2.1);
    EXPECT_EQ(tics, 0);              // the remainder did not dispatch
    EXPECT_FALSE(es.c.Image2->isVisible());
    EXPECT_TRUE(es.c.Image1->isVisible());
    EXPECT_GE(es.punter->comptador(), 0);
}

// The picture is painted before the remainder that does not dispatch, so the pupil sees it meanwhile; the
// reaction's limit is not scaled by the run's speed.
TEST(ExecutarReaccio, PintadaAbansDelRestantIForaDeLaVelocitat)
{
    Escena es(800, 600);
    es.m.items.assign(2, ItemExercici{});
    es.m.items[1].reaccions_be = llista("1»") + es.imatge("a.bmp", 200, 100);
    es.m.items[1].temps_be = 0.3f;
    es.t.execucio.velocitat = 4;
    struct Pintures : QObject {
        QLabel* l = nullptr;
        int amb_imatge = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint && l->pixmap().width() == 200)
                ++amb_imatge;
            return false;
        }
    } p;
    p.l = es.c.Image2;
    es.c.Image2->installEventFilter(&p);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(es.finestra.get(), prova::espera_ms(5000)));
    RellotgeLecturesInstallat r;
    es.e().reaccions().engegar_reforc(1);
    // 0.3 s of the program's clock: neither 0.075 nor 1.2.
    EXPECT_GE(r.ara - 1000, 0.3);
    EXPECT_LT(r.ara - 1000, 0.4);
    EXPECT_GE(p.amb_imatge, 1);
}

// The answer is heard first: a picture a sound follows straight away is painted once that sound has started (a
// run's first paint is slow); one followed by anything else is painted at once. So in a stimulus's line too.
TEST(ExecutarReaccio, LaImatgeEsPintaDespresDEngegarElSoQueLaSegueix)
{
    Escena es(800, 600);
    struct Pintures : QObject {
        QLabel* l = nullptr;
        std::vector<std::string>* crides = nullptr;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint && l->pixmap().width() == 200 &&
                std::find(crides->begin(), crides->end(), "pintada") == crides->end())
                crides->push_back("pintada");
            return false;
        }
    } p;
    p.l = es.c.Image2;
    p.crides = &es.crides;
    es.c.Image2->installEventFilter(&p);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(es.finestra.get(), prova::espera_ms(5000)));
    const std::string a = es.imatge("a.bmp", 200, 100);
    struct Cas { std::string linia; bool estimul; std::vector<std::string> esperat; };
    const Cas casos[] = {
        {a + llista("»s.wav"), false, {"reproduir s.wav", "pintada"}},
        {a + llista("»m.mp3»t.wav"), false, {"reproduir_fitxer m.mp3", "pintada", "reproduir t.wav"}},
        {a + llista("»s.wav"), true, {"reproduir_fitxer s.wav", "pintada"}},
        {a + llista("»Hola»s.wav"), false, {"pintada", "reproduir s.wav"}},
        {a, false, {"pintada"}},
    };
    for (const Cas& c : casos) {
        es.c.Image2->clear();
        QCoreApplication::processEvents();
        es.crides.clear();
        if (c.estimul) {
            es.m.items.assign(2, ItemExercici{});
            es.m.items[1].estimuls = "1" + llista("»") + c.linia;
            es.t.variant_actual = 0;
            es.e().estimuls().presentar_estimul(1, 0);
        } else {
            es.e().reaccions().executar_reaccio(c.linia, 0);
        }
        EXPECT_EQ(es.crides, c.esperat) << c.linia;
    }
}

// A reaction's video whose first frame shows late: the reaction's time limit counts from that frame.
TEST(ExecutarReaccio, ElVideoCompteDesDelPrimerQuadre)
{
    Escena es(800, 600);
    es.gravador_mci.video_mostrat = false;
    RellotgeLecturesInstallat r;
    double vist = -1;
    // The frame shows 0.6 s of the program's clock after the start.
    QTimer::singleShot(100, [&] {
        r.ara += 0.6;
        es.gravador_mci.video_mostrat = true;
        vist = r.ara;
    });
    es.e().reaccions().executar_reaccio("v.avi", 1);
    EXPECT_EQ(es.crides, (std::vector<std::string>{"reproduir_fitxer v.avi"}));
    ASSERT_GE(vist, 0);
    EXPECT_GE(r.ara - vist, 1);
    EXPECT_LT(r.ara - vist, 1.1);
}

// A reaction's slide show whose window comes late: the reaction's time limit counts from that window, and the
// show is left running.
TEST(ExecutarReaccio, LaMostraCompteDesQueEsVeuLaSevaFinestra)
{
    Escena es(800, 600);
    es.gravades->mostrada = false;
    RellotgeLecturesInstallat r;
    double vist = -1;
    // The window shows 0.6 s of the program's clock after the start.
    QTimer::singleShot(100, [&] {
        r.ara += 0.6;
        es.gravades->mostrada = true;
        vist = r.ara;
    });
    es.e().reaccions().executar_reaccio("d.pps", 1);
    EXPECT_EQ(es.gravades->crides, (std::vector<std::string>{"pps d.pps"}));
    ASSERT_GE(vist, 0);
    EXPECT_GE(r.ara - vist, 1);
}

TEST(ExecutarReaccio, ProgramaIEstalviDePantalla)
{
    Escena es(800, 600);
    auto& e = es.e();
    es.programa_resultat = 7;
    RellotgeLecturesInstallat r;
    e.reaccions().executar_reaccio(llista("a.wav»helper.exe»després"), 1);
    EXPECT_GE(r.ara - 1000, 1);
    EXPECT_EQ(es.crides, (std::vector<std::string>{"reproduir a.wav", "programa helper.exe 3", "tancar 7"}));
    EXPECT_TRUE(es.c.Label_par->text().isEmpty()); // entries after the program are not played

    // A screen saver that cannot start is started once; the limit is waited out.
    es.crides.clear();
    es.programa_resultat = 0;
    e.reaccions().executar_reaccio("x.scr", 1);
    EXPECT_EQ(es.crides, (std::vector<std::string>{"programa x.scr 1"}));
}

TEST(ExecutarReaccio, UnExerciciPrenElTorn)
{
    Escena es(800, 600);
    es.t.salt_pendent = "3";
    es.t.execucio.darrer_item = 4;
    const std::string pic = es.imatge("a.bmp", 20, 10);
    es.e().reaccions().executar_reaccio("b.qbl" + llista("»") + pic, 5);
    EXPECT_EQ(es.crides, (std::vector<std::string>{"exercici_atura", "carregar_qbl b.qbl", "engegar_exercici"}));
    EXPECT_TRUE(es.t_estimular_en_engegar); // the stimulus timer started before the run
    EXPECT_EQ(es.t.salt_pendent, "");
    EXPECT_EQ(es.t.execucio.darrer_item, -1);
    EXPECT_EQ(es.t.execucio.item_actual, 1);
    EXPECT_FALSE(es.c.Image2->isVisible());
}

TEST(Reaccions, BeIMalament)
{
    Escena es;
    es.m.items.assign(4, ItemExercici{});
    es.m.items[3].reaccions_be = llista("1»A»±»B»±»C");
    es.m.items[3].temps_be = 0;
    std::vector<std::string> jugades;
    es.e().ordres().executar_ordre(""); // nothing at all
    es.atzar({}, 0.0);
    es.e().reaccions().engegar_reforc(3);
    EXPECT_EQ(es.t.execucio.darrera_reaccio_be, "3R0");
    EXPECT_NE(es.t.informe_detall.find(llista("| BE A»±»B»±»C")), std::string::npos);
    EXPECT_EQ(es.c.Label_par->text(), QStringLiteral("C"));

    // No good lines: an empty line, the key of index 0 kept; no bad lines: the key unchanged.
    es.m.items[2].temps_be = 0;
    es.e().reaccions().engegar_reforc(2);
    EXPECT_EQ(es.t.execucio.darrera_reaccio_be, "2R0");
    es.t.execucio.darrera_reaccio_mal = "9R9";
    es.e().reaccions().engegar_reaccio_mal(2);
    EXPECT_EQ(es.t.execucio.darrera_reaccio_mal, "9R9");

    // A bad line with a jump presents the item jumped to at once.
    es.m.items[1].estimuls = llista("1»Un");
    es.m.items[2].estimuls = llista("1»Dos");
    es.m.items[1].reaccions_mal = llista("1»ITEM_002");
    es.m.sequencial = "1";
    es.e().reaccions().engegar_reaccio_mal(1);
    EXPECT_EQ(es.t.execucio.item_actual, 2);
    EXPECT_EQ(es.c.Label_par->text(), QStringLiteral("Dos"));
    EXPECT_EQ(es.t.flag_estimular, -1);
}

TEST(Reaccions, Xarxa)
{
    {
        Escena es;
        es.t.xarxa.nom_xarxa = "Grup1";
        es.e().reaccions().engegar_reforc(1);
        EXPECT_EQ(es.enviats, (std::vector<std::string>{"Grup1|BE"}));
    }
    {
        Escena es;
        es.t.xarxa.servidor_xarxa = -1;
        es.t.xarxa.nom_xarxa = "Servidor";
        es.t.xarxa.jugadors = {{"GRUP1", es.imatge("g.bmp", 30, 20)}};
        es.m.items[1].temps_be = 0; // with a limit the end of the reaction hides the winner again
        es.t.informe.dispositiu = "grup1";
        es.e().reaccions().engegar_reforc(1);
        EXPECT_TRUE(es.enviats.empty());
        EXPECT_TRUE(es.c.guanyador->isVisible());
        EXPECT_EQ(es.c.guanyador->pixmap().size(), QSize(30, 20));
        es.t.informe.dispositiu = "xx";
        es.e().reaccions().engegar_reforc(1);
        EXPECT_TRUE(es.c.guanyador->isVisible());
        EXPECT_TRUE(es.c.guanyador->pixmap().isNull());
    }
}

struct Serie : Escena {
    Serie() : Escena(1024, 768)
    {
        m.items.assign(2, ItemExercici{});
        m.items[1].serie = "H01H02H03";
        t.execucio.item_en_curs = m.items[1];
        t.execucio.item_actual = 1;
        atzar({}, 0.0);
    }
    void pas(const std::string& codi)
    {
        t.codis_serie += codi;
        e().reaccions().engegar_serie_be(1);
    }
};

TEST(Sequencia, ImatgeDescoberta)
{
    Serie s;
    const std::string pic = s.imatge("p.bmp", 800, 600);
    s.m.items[1].reaccions_be = "1" + llista("»") + pic + ":P050";
    s.pas("H01");
    EXPECT_EQ(s.c.Image2->geometry(), QRect(256, 192, 512, 384));
    EXPECT_EQ(s.c.Label_par->x(), 427);
    s.pas("H02");
    EXPECT_EQ(s.c.Label_par->x(), 597);
    EXPECT_EQ(s.c.Label_par->x() + s.c.Label_par->width(), 768);
    EXPECT_NE(s.t.informe_detall.find(" SERIE BE "), std::string::npos);

    Serie s2;
    s2.m.items[1].reaccions_be = "1" + llista("»") + pic;
    s2.pas("H01");
    EXPECT_EQ(s2.c.Image2->width(), 267);
    EXPECT_EQ(s2.c.Image2->x(), arrodonir((1024 - 267) / 2.0));
    s2.pas("H02");
    EXPECT_EQ(s2.c.Image2->width(), 533);
}

TEST(Sequencia, BandaTextIParts)
{
    Serie s;
    s.m.items[1].serie = s.t.execucio.item_en_curs.serie = "H01H02H03H04";
    s.m.items[1].reaccions_be = llista("1»COLOR_255");
    const int amplada = s.finestra->frameGeometry().width();
    for (int k = 1; k <= 3; ++k) {
        s.pas("H0" + std::to_string(k));
        EXPECT_EQ(s.c.Label_par->width(), arrodonir(amplada * k / 4.0));
        EXPECT_EQ(fons(s.c.Label_par), QColor(255, 0, 0));
    }

    Serie t;
    t.m.items[1].serie = t.t.execucio.item_en_curs.serie = "H01H02H03H04";
    t.m.items[1].reaccions_be = llista("1»CAPÇALERA_abcdefghij");
    const char* esperats[] = {"ab", "abcde", "abcdefgh"};
    for (int k = 1; k <= 3; ++k) {
        t.pas("H0" + std::to_string(k));
        EXPECT_EQ(t.c.Label_par->text(), QString::fromLatin1(esperats[k - 1]));
    }

    Serie u;
    u.m.items[1].reaccions_be = llista("2»x.wav|±»A»±»B»±»C");
    u.pas("H01");
    EXPECT_EQ(u.c.Label_par->text(), QStringLiteral("A"));
    u.pas("H02");
    EXPECT_EQ(u.c.Label_par->text(), QStringLiteral("B"));
}

TEST(Sequencia, PasEquivocatMateixaLiniaIRetencio)
{
    Serie s;
    s.m.items[1].reaccions_be = llista("1»CAPÇALERA_abcdefghij");
    s.m.items[1].reaccions_mal = llista("2»CAPÇALERA_uuu»x|PEU_vvvvvv»y");
    // A wrong answer plays a bad line; the wrong step then shows the same one.
    s.atzar({0.9}, 0.9);
    s.e().reaccions().engegar_reaccio_mal(1);
    EXPECT_EQ(s.t.execucio.darrera_reaccio_mal, "1R1");
    s.t.execucio.item_actual = 1;
    s.t.codis_serie = "H01";
    s.atzar({}, 0.0);

    const QString so = QString::fromStdString(s.cami("mal.wav"));
    ASSERT_TRUE(medis_prova::to(so, 2.6));
    s.t.temps_estimul[2] = 100;
    int tics = 0;
    QTimer t;
    QObject::connect(&t, &QTimer::timeout, [&] { ++tics; });
    t.start(100);
    QElapsedTimer r;
    r.start();
    s.e().reaccions().reproduir_i_esperar(cp1252::de_qstring(so));
    EXPECT_GE(r.elapsed(), 2900);
    EXPECT_EQ(tics, 0);
    EXPECT_FLOAT_EQ(s.t.temps_estimul[2], 103);
    EXPECT_EQ(s.c.Label_par->text(), QStringLiteral("vv")); // 6 letters × 1/3
}

TEST(Sequencia, LiniesNoAcceptables)
{
    Serie s;
    s.m.items[1].reaccions_be = llista("3»x.wav|y.qbl|CAPÇALERA_AB");
    s.pas("H01");
    EXPECT_EQ(s.t.serie_restant, "CAPÇALERA_AB"_cp);
    Serie t;
    t.m.items[1].reaccions_be = llista("2»x.wav|z.SCR");
    t.pas("H01");
    EXPECT_TRUE(t.t.serie_restant.empty());
}

TEST(PantallaPrepara, FonsProporcionalIZones)
{
    Escena es(1280, 1024, 3);
    es.m.zones.resize(4);
    es.m.zones[0] = zona_rect(0, 0, 1024, 768);
    es.m.zones[1] = zona_rect(100, 100, 300, 200);
    es.m.zones[1].imatge = es.imatge("z1.bmp", 200, 100);
    es.m.zones[2] = zona_rect(0, 0, 0, 0);
    es.m.zones[3] = zona_rect(400, 400, 500, 500);
    es.m.zones[3].imatge = es.imatge("z3.bmp", 200, 100) + ":P050";
    es.m.ajust_fons = 1;
    es.m.fitxer_fons = es.imatge("fons.bmp", 1024, 768, Qt::blue);
    es.c.ImaTge_fons->setPixmap(QPixmap::fromImage(imatges::carregar(es.m.fitxer_fons)));
    ASSERT_TRUE(es.e().pantalla().pantalla_prepara());
    EXPECT_EQ(es.c.ImaTge_fons->geometry(), QRect(0, 32, 1280, 960));
    EXPECT_EQ(es.c.imatges_zona->imatge(1).lloc, QRect(125, 157, 250, 125));
    EXPECT_EQ(es.t.execucio.zones_pantalla[1], (Rectangle{125, 157, 375, 282}));
    EXPECT_EQ(es.c.imatges_zona->imatge(3).lloc.size(), QSize(62, 62)); // 62.5 goes to even
    EXPECT_FALSE(es.c.imatges_zona->imatge(2).visible);
    EXPECT_TRUE(es.c.textos_zona->text(2).visible);
    EXPECT_EQ(es.crides, (std::vector<std::string>{"situar_text_zona 1 ", "situar_text_zona 3 "}));
    ASSERT_FALSE(es.punter->llocs.empty());

    // A missing picture in zone 2 of 3 ends the preparation there.
    Escena f(800, 600, 3);
    f.m.zones.resize(4);
    f.m.zones[0] = zona_rect(0, 0, 800, 600);
    for (int i = 1; i <= 3; ++i)
        f.m.zones[static_cast<size_t>(i)] = zona_rect(10 * i, 10, 10 * i + 10, 20);
    f.m.zones[1].imatge = f.imatge("a.bmp", 10, 10);
    f.m.zones[2].imatge = f.cami("no_hi_es.bmp");
    f.m.zones[3].imatge = f.imatge("c.bmp", 10, 10);
    EXPECT_FALSE(f.e().pantalla().pantalla_prepara());
    EXPECT_TRUE(f.c.imatges_zona->imatge(1).visible);
    EXPECT_FALSE(f.c.imatges_zona->imatge(3).visible);
    EXPECT_FALSE(f.c.textos_zona->text(1).visible);
    EXPECT_TRUE(f.punter->llocs.empty());
}

// A metafile drawn by hand: a placeable header, a solid green brush and one rectangle filling the frame.
QByteArray wmf_prova()
{
    QByteArray d;
    auto w16 = [&](int v) { d += static_cast<char>(v & 0xFF); d += static_cast<char>((v >> 8) & 0xFF); };
    auto w32 = [&](int64_t v) { w16(static_cast<int>(v & 0xFFFF)); w16(static_cast<int>((v >> 16) & 0xFFFF)); };
    w32(0x9AC6CDD7); w16(0); w16(0); w16(0); w16(200); w16(100); w16(96); w32(0);
    int check = 0;
    for (int i = 0; i < 20; i += 2)
        check ^= (static_cast<unsigned char>(d[i]) | (static_cast<unsigned char>(d[i + 1]) << 8));
    w16(check);
    const int records = 5 + 7 + 4 + 7 + 3;
    w16(1); w16(9); w16(0x300); w32(9 + records); w16(1); w32(7); w16(0);
    w32(5); w16(0x020B); w16(0); w16(0);             // SetWindowOrg
    w32(5); w16(0x020C); w16(100); w16(200);         // SetWindowExt
    w32(7); w16(0x02FC); w16(0); w32(0x0000FF00); w16(0); // CreateBrushIndirect: solid green
    w32(4); w16(0x012D); w16(0);                     // SelectObject
    w32(7); w16(0x041B); w16(100); w16(200); w16(0); w16(0); // Rectangle
    w32(3); w16(0);                                  // EOF
    return d;
}

TEST(Imatges, MetafitxerILectorsDeQt)
{
    const QImage im = imatges::llegir_wmf(wmf_prova());
    ASSERT_FALSE(im.isNull());
    EXPECT_EQ(im.size(), QSize(200, 100));
    EXPECT_EQ(QColor(im.pixel(100, 50)), QColor(0, 255, 0));
    EXPECT_TRUE(imatges::llegir_wmf(QByteArray("no")).isNull());

    QTemporaryDir dir;
    const QString wmf = dir.filePath(QStringLiteral("Menu.WMF"));
    QFile f(wmf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(wmf_prova());
    f.close();
    // Named as a Windows exercise names it: another case, "\" separators.
    const std::string nom = cp1252::de_qstring(dir.path()) + "\\menu.wmf";
    EXPECT_EQ(imatges::mida(nom), std::optional<QSize>(QSize(200, 100)));
    EXPECT_TRUE(imatges::carregar(cp1252::de_qstring(dir.filePath(QStringLiteral("cap.bmp")))).isNull());
}

} // namespace
