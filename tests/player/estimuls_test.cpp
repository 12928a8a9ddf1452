// Choosing the next item and presenting its stimulus, on an offscreen window.
#include "player/escenari_prova.h"

#include "core/llistes.h"
#include "core/rellotge.h"
#include "core/textos/textos.h"
#include "platform/mci.h"
#include "support/mci_gravador.h"
#include "support/presentacions_anotades.h"
#include "support/presentacions_gravadores.h"

#include <QTimer>

#include <gtest/gtest.h>
#include <regex>

using prova::Escena;
using prova::llista;

namespace {

void items(Model& m, const std::vector<std::string>& estimuls)
{
    m.items.assign(estimuls.size() + 1, ItemExercici{});
    for (size_t i = 0; i < estimuls.size(); ++i)
        m.items[i + 1].estimuls = llista(estimuls[i]);
}

struct CasEleccio {
    const char* nom;
    std::vector<std::string> estimuls;
    std::string sequencial;
    int darrer_item;
    std::string salt;
    std::deque<double> atzar;
    int item_esperat;
    int darrer_esperat;
};

TEST(BuscarEstimul, TaulaDEleccio)
{
    const std::vector<std::string> cinc(5, "1»a");
    const CasEleccio casos[] = {
        {"en ordre des del principi", cinc, "1", -1, "", {0.0}, 1, 0},
        {"en ordre, el primer amb estímul", {"", "0»", "1»x"}, "1", -1, "", {0.0}, 3, 0},
        {"salt", cinc, "1", 0, "3", {0.0}, 3, 2},
        {"salt fora de l'exercici", cinc, "1", 0, "9", {0.0}, 2, 1},
        {"salt ITEM_000", cinc, "1", 0, "000", {0.0}, 2, 1},
        {"salt de text", cinc, "1", 0, "x", {0.0}, 2, 1},
        {"a l'atzar es torna a treure", {"1»a", "1»b"}, "0", 1, "", {0.6, 0.7, 0.1, 0.0}, 1, 0},
        {"un sol item a l'atzar", {"1»a"}, "0", 0, "", {0.3, 0.0}, 1, 0},
    };
    for (const auto& c : casos) {
        Escena es;
        items(es.m, c.estimuls);
        es.m.sequencial = c.sequencial;
        es.t.execucio.darrer_item = static_cast<int16_t>(c.darrer_item);
        es.t.salt_pendent = c.salt;
        es.atzar(c.atzar);
        es.e().estimuls().buscar_estimul();
        EXPECT_EQ(es.t.execucio.item_actual, c.item_esperat) << c.nom;
        EXPECT_EQ(es.t.execucio.darrer_item, c.darrer_esperat) << c.nom;
        EXPECT_EQ(es.t.salt_pendent, "") << c.nom;
        EXPECT_EQ(es.t.informe.n_preguntes, 1) << c.nom;
        EXPECT_EQ(es.t.informe.sense_resposta, -1) << c.nom;
    }
}

TEST(BuscarEstimul, DespresDUnSaltElSeguentEnOrdre)
{
    Escena es;
    items(es.m, std::vector<std::string>(5, "1»a"));
    es.m.sequencial = "1";
    es.t.salt_pendent = "3";
    es.atzar({}, 0.0);
    es.e().estimuls().buscar_estimul();
    EXPECT_EQ(es.t.execucio.item_actual, 3);
    es.e().estimuls().buscar_estimul();
    EXPECT_EQ(es.t.execucio.item_actual, 4);
}

TEST(BuscarEstimul, CasosLimit)
{
    {   // No items: nothing found, nothing counted, no crash.
        Escena es;
        es.m.items.assign(1, ItemExercici{});
        es.m.sequencial = "1";
        es.e().estimuls().buscar_estimul();
        EXPECT_EQ(es.t.execucio.item_actual, 0);
        EXPECT_EQ(es.t.informe.n_preguntes, 0);
        es.m.sequencial = "0";
        es.e().estimuls().buscar_estimul();
        EXPECT_EQ(es.t.informe.n_preguntes, 0);
    }
    {   // No item has a stimulus: the instruction when asked for.
        Escena es;
        items(es.m, {"", "0»"});
        es.m.sequencial = "1";
        es.m.consigna = "Hola";
        es.m.consigna_estimul = 1;
        es.m.temps_consigna = 0;
        es.atzar({}, 0.0);
        es.e().estimuls().buscar_estimul();
        EXPECT_EQ(es.t.informe.n_preguntes, 0);
        EXPECT_EQ(es.t.execucio.item_en_curs.estimuls, llista("1»Hola"));
        EXPECT_EQ(es.t.execucio.item_en_curs.opcions_teclat[0], -1);
        EXPECT_EQ(es.t.flag_estimular, 0);
        EXPECT_EQ(es.c.Label_par->text(), QStringLiteral("Hola"));
    }
    {   // Without "»" the variant stays 0 and nothing is shown.
        Escena es;
        items(es.m, {"abc"});
        es.m.sequencial = "1";
        es.t.execucio.darrer_item = -1;
        es.atzar({}, 0.0);
        es.e().estimuls().buscar_estimul();
        EXPECT_EQ(es.t.execucio.item_actual, 1);
        EXPECT_EQ(es.t.variant_actual, 0);
    }
    {   // The item just answered has no stimulus: free mode on item 0.
        Escena es;
        items(es.m, {"", "1»a"});
        es.t.execucio.item_actual = 1;
        es.e().estimuls().buscar_estimul();
        EXPECT_EQ(es.t.execucio.item_actual, 0);
        EXPECT_EQ(es.t.flag_estimular, 0);
        EXPECT_EQ(es.t.informe.n_preguntes, 0);
    }
}

TEST(BuscarEstimul, XarxaIRegistre)
{
    {
        Escena es;
        items(es.m, {"1»a", "1»b", "2»c|d"});
        es.m.sequencial = "1";
        es.t.execucio.darrer_item = 1;
        es.t.xarxa.servidor_xarxa = -1;
        es.t.xarxa.nom_xarxa = "Servidor";
        es.atzar({0.7}, 0.0); // variant 2 of 2
        es.e().estimuls().buscar_estimul();
        ASSERT_EQ(es.enviats.size(), 1u);
        EXPECT_EQ(es.enviats[0], "SERVIDOR|Estimul|3|2");
        EXPECT_TRUE(std::regex_search(es.t.informe_detall,
                                      std::regex("^\r\n\\d\\d:\\d\\d:\\d\\d\\|\\*{12} NOU ESTIMUL \\*{12}")));
        EXPECT_NE(es.t.informe_detall.find("| ESTIMUL d"), std::string::npos);
    }
    {   // A client re-presents what the server announced, and counts nothing; out of range: nothing shown.
        Escena es;
        items(es.m, {"1»a", "2»Hola|Adeu"});
        es.t.xarxa.nom_xarxa = "Grup1";
        es.t.execucio.item_actual = 2;
        es.t.variant_actual = 2;
        es.t.execucio.darrer_item = 0;
        es.e().estimuls().buscar_estimul();
        EXPECT_EQ(es.c.Label_par->text(), QStringLiteral("Adeu"));
        EXPECT_EQ(es.t.informe.n_preguntes, 0);
        EXPECT_EQ(es.t.execucio.darrer_item, 0);
        EXPECT_TRUE(es.enviats.empty());
        for (auto [item, variant] : {std::pair{7, 1}, std::pair{2, 5}, std::pair{-1, 1}}) {
            es.c.Label_par->clear();
            es.t.execucio.item_actual = static_cast<int16_t>(item);
            es.t.variant_actual = static_cast<int16_t>(variant);
            es.e().estimuls().buscar_estimul();
            EXPECT_TRUE(es.c.Label_par->text().isEmpty()) << item << " " << variant;
        }
    }
}

TEST(PresentarEstimul, EntradesIMides)
{
    Escena es(1024, 768);
    const std::string pic = es.imatge("a.bmp", 800, 600);
    const std::string gran = es.imatge("g.jpg", 1200, 900);
    const std::string gif = es.imatge("p.gif", 100, 50);
    struct Cas { std::string linia; QRect esperat; };
    const Cas casos[] = {
        {gif, {462, 359, 100, 50}},
        {gran, {0, 0, 1024, 768}},
        {pic + ":P100", {0, 0, 1024, 768}},
        {pic + ":P050", {256, 192, 512, 384}},
        {gif + llista("»") + pic + ":P050", {256, 192, 512, 384}}, // the last picture stays
    };
    for (const auto& c : casos) {
        es.m.items.assign(2, ItemExercici{});
        es.m.items[1].estimuls = "1" + llista("»") + c.linia;
        es.t.variant_actual = 0;
        es.e().estimuls().presentar_estimul(1, 0);
        EXPECT_TRUE(es.c.Image2->isVisible()) << c.linia;
        EXPECT_EQ(es.c.Image2->geometry(), c.esperat) << c.linia;
    }
}

TEST(PresentarEstimul, TempsIQuirks)
{
    Escena es;
    es.m.items.assign(2, ItemExercici{});
    es.t.execucio.velocitat = 2;
    es.m.items[1].estimuls = llista("2»Hola|Adeu");
    es.m.items[1].durada_estimul = 0;
    es.t.variant_actual = 2;
    es.e().estimuls().presentar_estimul(1, 7); // the variant argument is not consulted
    EXPECT_EQ(es.c.Label_par->text(), QStringLiteral("Adeu"));
    // The default action time is written back into the item, and then scaled once more.
    EXPECT_FLOAT_EQ(es.m.items[1].temps_accio, 2);
    EXPECT_FLOAT_EQ(es.t.temps_estimul[1], 4);
    EXPECT_EQ(es.t.flag_estimular, -1);
    // A variant past the lines: an empty line.
    es.c.Label_par->clear();
    es.t.variant_actual = 5;
    es.e().estimuls().presentar_estimul(1, 0);
    EXPECT_TRUE(es.c.Label_par->text().isEmpty());
    EXPECT_EQ(es.t.informe_detall.find("ESTIMUL  "), std::string::npos);
}

TEST(PresentarEstimul, TipusDEntradaIEstalviDePantalla)
{
    Escena es;
    es.m.items.assign(2, ItemExercici{});
    es.m.items[1].estimuls = llista("1»s.wav:T1E»f.swf»x.jpeg»m.mid");
    es.e().estimuls().presentar_estimul(1, 0);
    EXPECT_EQ(es.crides, (std::vector<std::string>{"reproduir_fitxer s.wav:T1E", "reproduir_fitxer m.mid"}));
    EXPECT_EQ(es.gravades->crides, (std::vector<std::string>{"flash f.swf", "flash_tancar"}));
    EXPECT_EQ(es.c.Label_par->text(), QStringLiteral("x.jpeg")); // an unknown file goes to the orders as a text

    es.crides.clear();
    es.m.items[1].estimuls = llista("1»X.SCR");
    es.t.variant_actual = 0;
    es.e().estimuls().presentar_estimul(1, 0);
    EXPECT_EQ(es.crides, (std::vector<std::string>{"programa X.SCR 1"}));
}

// A film whose player is not ready yet: the window waits for the player (made, with the film loaded ahead), and
// the item's answer time cannot run out before the film's first frame shows; it counts from then.
TEST(PresentarEstimul, ElFilmEsPresentaQuanEsPotVeureIElTempsCompteDesDeLlavors)
{
    Escena es;
    es.m.items.assign(2, ItemExercici{});
    es.m.items[1].estimuls = llista("1»f.swf");
    es.m.items[1].temps_accio = 1;
    PresentacionsGravadores& g = *es.gravades;
    g.llesta = false;
    g.mostrat = false;
    bool temps_aturat = false;
    double vist = 0;
    // The program's clock moves a hundredth of a second at each reading, and half a second more while the player
    // gets ready and again before the first frame shows.
    RellotgeLecturesInstallat r;
    QTimer::singleShot(50, [&] {
        r.ara += 0.5;
        g.llesta = true;
        // The answer time has not started while the pupil sees nothing.
        temps_aturat = r.ara - es.t.temps_estimul[2] < 0;
        QTimer::singleShot(50, [&] {
            r.ara += 0.5;
            g.mostrat = true;
            vist = r.ara;
        });
    });
    es.e().estimuls().presentar_estimul(1, 0);
    EXPECT_EQ(g.crides, (std::vector<std::string>{"flash_preparar f.swf", "flash f.swf", "flash_tancar"}));
    EXPECT_FALSE(g.obert_sense_estar_llesta);
    EXPECT_TRUE(temps_aturat);
    ASSERT_GT(vist, 0);
    // From the first frame on (the answer time is a float: a fraction of a millisecond of rounding).
    EXPECT_GE(es.t.temps_estimul[2], vist - 0.01);
    EXPECT_LT(es.t.temps_estimul[2], vist + 0.1);
    EXPECT_FLOAT_EQ(es.t.temps_estimul[1], 1);
}

// The run stops (Esc) while the item's film waits for its player, while it waits for its first frame, and while it
// is on the screen: the film never comes up, or is taken down at once, and the stimulus's end (the cross) is not
// drawn over what the stop shows.
TEST(PresentarEstimul, UnaAturadaDurantElFilmAcabaLEstimul)
{
    struct Cas {
        const char* nom;
        bool llesta, mostrat;
        std::vector<std::string> crides;
    };
    for (const Cas& c : {Cas{"waiting for the player", false, false, {"flash_preparar f.swf", "flash_tancar"}},
                         Cas{"waiting for the first frame", true, false, {"flash f.swf", "flash_tancar"}},
                         Cas{"on the screen", true, true, {"flash f.swf", "flash_tancar"}}}) {
        SCOPED_TRACE(c.nom);
        Escena es;
        es.m.items.assign(2, ItemExercici{});
        es.m.items[1].estimuls = llista("1»f.swf");
        es.m.items[1].durada_estimul = 3;
        PresentacionsGravadores& g = *es.gravades;
        g.llesta = c.llesta;
        g.mostrat = c.mostrat;
        // What the run's stop changes for the stimulus's waits.
        QTimer::singleShot(50, [&] { ++es.t.aturades; });
        es.e().estimuls().presentar_estimul(1, 0);
        EXPECT_EQ(g.crides, c.crides);
        EXPECT_FALSE(es.c.Image1->isVisible());
    }
}

// A film whose player never gets ready: its presentation waits for the player once (30 s on the program's clock),
// then gives the film up: its window comes up black for the film's own time (4 s), with no wait for a first frame,
// and the item's answer time counts from then.
TEST(PresentarEstimul, UnFilmSenseReproductorLlestEsDonaPerPerdutUnCop)
{
    // A quarter of a second at each reading of the clock.
    RellotgeLecturesInstallat r(0.25);
    Escena es;
    es.m.items.assign(2, ItemExercici{});
    es.m.items[1].estimuls = llista("1»f.swf");
    es.m.items[1].durada_estimul = 4;
    es.gravades->llesta = false;
    es.gravades->mostrat = false;
    PresentacionsAnotades anotades(*es.gravades, r.ara);
    es.presentacions = &anotades;
    es.e().estimuls().presentar_estimul(1, 0);
    const std::vector<PresentacionsAnotades::Crida>& c = anotades.crides;
    ASSERT_TRUE(film_donat_per_perdut(c, "f.swf", 4));
    EXPECT_NEAR(es.t.temps_estimul[2], c[1].ara, 0.5);
}

// Item 1 presented with `estimul` alone (answer time 1 s, display time 2 s), which the pupil sees only once
// `mostrat` is set, `retard_ms` in on the program's clock (which moves a hundredth of a second at each reading
// besides): the item's answer time cannot run out before, and the answer and display times count from then.
void compta_des_que_es_veu(Escena& es, const char* estimul, int retard_ms, bool& mostrat)
{
    es.m.items.assign(2, ItemExercici{});
    es.m.items[1].estimuls = llista(estimul);
    es.m.items[1].temps_accio = 1;
    es.m.items[1].durada_estimul = 2;
    mostrat = false;
    bool temps_aturat = false;
    double vist = 0;
    RellotgeLecturesInstallat r;
    QTimer::singleShot(100, [&] {
        r.ara += retard_ms / 1000.0;
        // The answer time has not started while the pupil sees nothing.
        temps_aturat = r.ara - es.t.temps_estimul[2] < 0;
        mostrat = true;
        vist = r.ara;
    });
    es.e().estimuls().presentar_estimul(1, 0);
    const double final = r.ara;
    EXPECT_TRUE(temps_aturat);
    ASSERT_GT(vist, 0);
    EXPECT_GE(es.t.temps_estimul[2], vist - 0.01);
    EXPECT_LT(es.t.temps_estimul[2], vist + 0.1);
    EXPECT_FLOAT_EQ(es.t.temps_estimul[1], 1);
    // The display time too, on the clock's whole seconds: two seconds after it is seen, half a second less at
    // worst.
    EXPECT_GE(final - vist, 1.45);
}

// A video whose first frame shows late (its player still opening the file).
TEST(PresentarEstimul, ElVideoCompteDesDelPrimerQuadre)
{
    Escena es;
    EXPECT_NO_FATAL_FAILURE(compta_des_que_es_veu(es, "1»v.avi", 2000, es.gravador_mci.video_mostrat));
    EXPECT_EQ(es.crides, (std::vector<std::string>{"reproduir_fitxer v.avi"}));
}

// A slide show whose window comes late (LibreOffice still starting).
TEST(PresentarEstimul, LaMostraCompteDesQueEsVeuLaSevaFinestra)
{
    Escena es;
    EXPECT_NO_FATAL_FAILURE(compta_des_que_es_veu(es, "1»d.pps", 1500, es.gravades->mostrada));
    EXPECT_EQ(es.gravades->crides, (std::vector<std::string>{"pps d.pps", "pps_atura"}));
}

TEST(PresentarEstimul, TempsDeVisualitzacio)
{
    Escena es;
    const mci::MciGravador& gravador = es.gravador_mci;
    es.m.items.assign(2, ItemExercici{});
    // Display time 0: every entry is played and nothing is closed.
    es.m.items[1].estimuls = llista("1»p.exe»Hola»v.avi");
    es.en_reproduir_fitxer = [&](const std::string& e) { es.gravador_mci.media_obert() = e; };
    es.e().estimuls().presentar_estimul(1, 0);
    EXPECT_EQ(es.gravador_mci.media_obert(), "v.avi");
    // The video's first frame is asked for, nothing else.
    EXPECT_EQ(gravador.ordres, (std::vector<std::string>{"status animation ready"}));
    es.gravador_mci.ordres.clear();
    EXPECT_EQ(es.c.Label_par->text(), QStringLiteral("Hola"));

    // Display time 2 with a program first: its wait outlasts the time, the later entries are not played.
    es.c.Label_par->clear();
    es.t.variant_actual = 0;
    es.m.items[1].durada_estimul = 2;
    es.programa_resultat = 42;
    {
        // Told on the program's clock, which moves a hundredth of a second at each reading: the pass's whole
        // second, then two.
        RellotgeLecturesInstallat r;
        es.e().estimuls().presentar_estimul(1, 0);
        EXPECT_GE(r.ara - 1000, 1.5);
        EXPECT_LE(r.ara - 1000, 2.5);
    }
    EXPECT_TRUE(es.c.Label_par->text().isEmpty());
    EXPECT_NE(std::find(es.crides.begin(), es.crides.end(), "tancar 42"), es.crides.end());
    // The end of display closed the video left open.
    EXPECT_EQ(gravador.ordres, (std::vector<std::string>{"close animation", "close v.avi"}));
    EXPECT_TRUE(es.gravador_mci.media_obert().empty());
}

TEST(PresentarEstimul, LaVisualitzacioDespatxa)
{
    Escena es;
    es.m.items.assign(2, ItemExercici{});
    es.m.items[1].estimuls = llista("1»Hola");
    es.m.items[1].durada_estimul = 2;
    // The display's two seconds on a clock that only a timer of the test moves, a sixteenth of a second a tick:
    // the display ends only if its wait runs the test's timer, however slowly the machine runs it.
    double ara = 1000;
    Rellotge::instal_lar(std::make_unique<RellotgeProva>(ara));
    int tics = 0;
    QTimer t;
    QObject::connect(&t, &QTimer::timeout, [&] {
        ++tics;
        ara += 0.0625;
    });
    t.start(20);
    es.e().estimuls().presentar_estimul(1, 0);
    t.stop();
    Rellotge::instal_lar(nullptr);
    EXPECT_GE(tics, 32);
    EXPECT_FALSE(es.c.Label_par->isVisible()); // end of display
}

// Every kind of entry is played by one dispatch in a stimulus line and in a reaction line: the same entry starts
// the same thing in both, but for what the two lines do apart (a stimulus plays a WAV file as music and takes an
// exercise file for a text; it holds a film, slide show or program for its display time even when that is 0, and
// then stops it; a reaction leaves its slide show running).
TEST(EstimulIReaccio, CadaTipusDEntradaEsPresentaIgual)
{
    using Crides = std::vector<std::string>;
    struct Cas {
        std::string entrada;
        float temps;
        Crides estimul, reaccio;
        QString text; // the text label both leave
    };
    const Cas casos[] = {
        {"a.bmp", 0, {}, {}, {}},
        {"Hola", 0, {}, {}, QStringLiteral("Hola")},
        {"s.wav:T1E", 0, {"reproduir_fitxer s.wav:T1E"}, {"reproduir s.wav:T1E"}, {}},
        {"m.mid", 0, {"reproduir_fitxer m.mid"}, {"reproduir_fitxer m.mid"}, {}},
        {"v.avi", 0, {"reproduir_fitxer v.avi"}, {"reproduir_fitxer v.avi"}, {}},
        {"e.qbl", 0, {}, {"exercici_atura", "carregar_qbl e.qbl", "engegar_exercici"}, {}},
        {"f.swf", 0, {"flash f.swf", "flash_tancar"}, {"flash f.swf"}, {}},
        {"d.pps", 0, {"pps d.pps", "pps_atura"}, {"pps d.pps"}, {}},
        {"p.exe", 0, {"programa p.exe 3", "tancar 42"}, {"programa p.exe 3"}, {}},
        {"f.swf", 1, {"flash f.swf", "flash_tancar"}, {"flash f.swf", "flash_tancar"}, {}},
        {"d.pps", 1, {"pps d.pps", "pps_atura"}, {"pps d.pps"}, {}},
        {"p.exe", 1, {"programa p.exe 3", "tancar 42"}, {"programa p.exe 3", "tancar 42"}, {}},
        {"v.avi", 1, {"reproduir_fitxer v.avi"}, {"reproduir_fitxer v.avi"}, {}},
    };
    for (const Cas& c : casos) {
        Escena es(800, 600);
        es.programa_resultat = 42;
        const std::string entrada = c.entrada == "a.bmp" ? es.imatge("a.bmp", 200, 100) : c.entrada;
        auto crides = [&] {
            Crides v = es.crides;
            v.insert(v.end(), es.gravades->crides.begin(), es.gravades->crides.end());
            es.crides.clear();
            es.gravades->crides.clear();
            return v;
        };
        es.m.items.assign(2, ItemExercici{});
        es.m.items[1].estimuls = "1" + llista("»") + entrada;
        es.m.items[1].durada_estimul = c.temps;
        // Times told on the program's clock, which moves a hundredth of a second at each reading.
        RellotgeLecturesInstallat r;
        es.e().estimuls().presentar_estimul(1, 0);
        const double s_estimul = r.ara - 1000;
        EXPECT_EQ(crides(), c.estimul) << c.entrada << " " << c.temps;
        const QRect imatge_estimul = es.c.Image2->isVisible() ? es.c.Image2->geometry() : QRect();
        EXPECT_EQ(es.c.Label_par->text(), c.entrada == "e.qbl" ? QStringLiteral("e.qbl") : c.text) << c.entrada;
        if (c.entrada == "a.bmp") {
            EXPECT_EQ(imatge_estimul, QRect(300, 250, 200, 100)); // its own size, centred
        }

        es.e().pantalla().pantalla_prepara();
        es.c.Label_par->clear();
        const double abans = r.ara;
        es.e().reaccions().executar_reaccio(entrada, c.temps);
        const double s_reaccio = r.ara - abans;
        EXPECT_EQ(crides(), c.reaccio) << c.entrada << " " << c.temps;
        EXPECT_EQ(es.c.Image2->isVisible() ? es.c.Image2->geometry() : QRect(), imatge_estimul) << c.entrada;
        EXPECT_EQ(es.c.Label_par->text(), c.text) << c.entrada;
        if (c.temps > 0) {
            // Held for the time: a reaction from the entry's start, a stimulus from its pass's whole second.
            EXPECT_GE(s_reaccio, 1) << c.entrada;
            EXPECT_GE(s_estimul, 0.5) << c.entrada;
        }
    }
}

} // namespace
