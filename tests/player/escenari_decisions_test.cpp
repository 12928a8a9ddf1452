// The stage's decisions as values: picture placement, entry kinds, the choice of a reaction line, orders and
// the cuts of a sequence.
#include "player/escenari.h"
#include "player/pantalla.h"

#include "core/rellotge.h"
#include "text/cp1252.h"

#include "player/escenari_prova.h"

#include <gtest/gtest.h>

#include <limits>

using prova::llista;

// Places in failure messages: x, y, width × height.
void PrintTo(const Lloc& l, std::ostream* os) { *os << "(" << l.x << ", " << l.y << ", " << l.amplada << "x" << l.alcada << ")"; }

namespace {

TEST(ColocacioImatge, TaulaDeMides)
{
    struct Cas { int w, h, p, sw, sh; Lloc esperat; };
    const Cas casos[] = {
        {200, 100, 1, 800, 600, {300, 250, 200, 100}},  // own size, centred
        {1000, 700, 1, 800, 600, {0, 0, 800, 600}},     // larger: stretched over the window
        {1200, 900, 1, 1024, 768, {0, 0, 1024, 768}},
        {200, 100, 100, 800, 600, {0, 0, 800, 600}},
        {200, 100, 50, 800, 600, {200, 200, 400, 200}},
        {800, 600, 50, 1024, 768, {256, 192, 512, 384}},
        {100, 400, 50, 800, 600, {362, 150, 75, 300}},  // the height limits; 362.5 goes to even
        {200, 100, 0, 800, 600, {400, 300, 0, 0}},      // "P" without digits: nothing visible
    };
    for (const auto& c : casos) {
        const Lloc l = lloc_imatge(c.w, c.h, c.p, c.sw, c.sh);
        EXPECT_EQ(l, c.esperat) << c.w << "x" << c.h << " p" << c.p;
    }
}

TEST(ColocacioImatge, OpcioDeMida)
{
    EXPECT_EQ(opcio_mida("a.bmp"), 1);
    EXPECT_EQ(opcio_mida("a.bmp:P050"), 50);
    EXPECT_EQ(opcio_mida("a.bmp:P"), 0);
    EXPECT_EQ(opcio_mida("a.bmp:T1E:P050"), 50);
    EXPECT_EQ(opcio_mida("a.bmp:P100:P050"), 100);
    EXPECT_EQ(opcio_mida_zona("a.bmp:P050"), 50);
    EXPECT_EQ(opcio_mida_zona("a.bmp:T1E:P050"), 1); // only a first option counts for zones
    EXPECT_EQ(opcio_mida_zona("a.bmp"), 1);
}

TEST(ColocacioImatge, FonsIZones)
{
    const Lloc fons = lloc_fons_proporcional(1024, 768, 1280, 1024);
    EXPECT_EQ(fons, (Lloc{0, 32, 1280, 960}));
    EXPECT_EQ(lloc_fons_proporcional(800, 600, 1600, 900), (Lloc{200, 0, 1200, 900}));
    const Lloc z = rectangle_zona({100, 100, 300, 200}, 1024, 768, 1, fons, 1280, 1024);
    EXPECT_EQ(z, (Lloc{125, 157, 250, 125}));
    EXPECT_EQ(rectangle_zona({100, 100, 300, 200}, 1000, 1000, 0, {}, 500, 2000), (Lloc{50, 200, 100, 200}));
    EXPECT_EQ(rectangle_zona({1, 1, 2, 2}, 0, 0, 0, {}, 500, 500), (Lloc{})); // no design screen

    const Lloc zona{10, 20, 100, 100};
    EXPECT_EQ(encaix_zona(200, 100, 1, zona), (Lloc{10, 20, 100, 50}));
    EXPECT_EQ(encaix_zona(100, 200, 1, zona), (Lloc{10, 20, 50, 100}));
    EXPECT_EQ(encaix_zona(200, 100, 100, zona), (Lloc{10, 20, 100, 100}));
    EXPECT_EQ(encaix_zona(200, 100, 50, zona), (Lloc{10, 20, 50, 50}));
}

// A file's zone may hold any 32-bit number: its rectangle is worked out without overflow, within the coordinates
// the screen can take (a zone drawn backwards keeps its negative size, which shows nothing).
TEST(ColocacioImatge, ZonesAmbValorsExtrems)
{
    constexpr int32_t minim = std::numeric_limits<int32_t>::min(), maxim = std::numeric_limits<int32_t>::max();
    constexpr int32_t l = limit_coordenada_px;
    const Lloc pantalla{0, 0, 1024, 768};
    struct Cas {
        Rect32 zona;
        int ajust;
        Lloc esperat;
    } casos[] = {
        {{150, 400, minim, 650}, 1, {150, 400, -l, 250}},
        {{150, 400, minim, 650}, 0, {150, 400, -l, 250}},
        {{minim, minim, maxim, maxim}, 0, {-l, -l, l, l}},
        {{maxim, maxim, minim, minim}, 1, {l, l, -l, -l}},
    };
    for (const Cas& c : casos)
        EXPECT_EQ(rectangle_zona(c.zona, 1024, 768, c.ajust, pantalla, 1024, 768), c.esperat)
            << c.zona.esquerra << " " << c.zona.dreta;
    EXPECT_EQ(encaix_zona(200, 100, 999, {0, 0, l, l}), (Lloc{0, 0, l, l}));
    EXPECT_EQ(encaix_zona(200, 100, 50, {0, 0, l, l}), (Lloc{0, 0, l / 2, l / 2}));
}

TEST(ColocacioImatge, CaixaICobertaDeSerie)
{
    const Lloc caixa = caixa_serie(800, 600, 50, 1024, 768);
    EXPECT_EQ(caixa, (Lloc{256, 192, 512, 384}));
    EXPECT_EQ(coberta_serie(caixa, 1.0 / 3).x, 427);
    EXPECT_EQ(coberta_serie(caixa, 2.0 / 3).x, 597);
    EXPECT_EQ(caixa_serie(800, 600, 100, 1024, 768), (Lloc{0, 0, 1024, 768}));
    // A picture taller than the window's proportions: the height limits.
    EXPECT_EQ(caixa_serie(300, 600, 50, 1024, 768), (Lloc{416, 192, 192, 384}));
}

TEST(Entrades, TipusPerExtensio)
{
    struct Cas { const char* e; bool reaccio; TipusEntrada t; };
    const Cas casos[] = {
        {"a.JPG", false, TipusEntrada::imatge},   {"txt_gat jpg", false, TipusEntrada::imatge},
        {"x.jpeg", false, TipusEntrada::ordre},   {"x.scr", false, TipusEntrada::ordre},
        {"f.swf", true, TipusEntrada::flash},     {"s.pps", true, TipusEntrada::diapositives},
        {"s.PPT", false, TipusEntrada::diapositives}, {"p.exe:x", true, TipusEntrada::programa},
        {"b.qbl", true, TipusEntrada::exercici},  {"b.qbl", false, TipusEntrada::ordre},
        {"s.wav:T1E", true, TipusEntrada::so},    {"s.wav", false, TipusEntrada::media},
        {"m.mid", true, TipusEntrada::media},     {"v.avi", true, TipusEntrada::media},
        {"d.wmf:P050", true, TipusEntrada::imatge}, {"Centrat_Hola", true, TipusEntrada::ordre},
    };
    for (const auto& c : casos)
        EXPECT_EQ(tipus_entrada(c.e, c.reaccio), c.t) << c.e;
    EXPECT_TRUE(es_estalvi_pantalla("X.SCR"));
    EXPECT_TRUE(es_estalvi_pantalla("x.scr"));
    EXPECT_FALSE(es_estalvi_pantalla(llista("a.bmp»x.scr")));

    std::string resta = llista("a»b");
    bool queda = false;
    EXPECT_EQ(treure_entrada(resta, &queda), "a");
    EXPECT_TRUE(queda);
    EXPECT_EQ(treure_entrada(resta, &queda), "b");
    EXPECT_FALSE(queda);
}

// A film anywhere in an item's stimuli or reactions (with options, in any case, in any line or entry) makes the
// run's start prepare the film player with the first one, item by item, loaded ahead; anything else does not.
TEST(Entrades, PrimerFilm)
{
    struct Cas { const char* estimuls; const char* be; const char* mal; const char* item3; const char* film; };
    const Cas casos[] = {
        {"", "", "", "", ""},
        {"2»a.jpg|b.wav", "1»Centrat_Hola", "1»swf.jpg", "", ""},
        {"1»Pelis\\FILM.SWF", "", "", "1»z.swf", "Pelis\\FILM.SWF"},
        {"", "2»a.jpg|b.wav»c.swf:1", "1»d.swf", "", "c.swf:1"},
        {"", "", "1»a.jpg» c.Swf ", "", "c.Swf"},
        {"1»a.jpg", "", "", "2»b.jpg|y.swf", "y.swf"},
    };
    for (const auto& c : casos) {
        Model m;
        m.items.resize(4);
        m.items[2].estimuls = llista(c.estimuls);
        m.items[2].reaccions_be = llista(c.be);
        m.items[2].reaccions_mal = llista(c.mal);
        m.items[3].estimuls = llista(c.item3);
        EXPECT_EQ(primer_film(m), c.film) << c.estimuls << " " << c.be << " " << c.mal << " " << c.item3;
    }
}

TEST(Reaccions, EleccioDeLinia)
{
    struct Cas { int n; std::string anterior; std::deque<double> u; double resta; int esperat; int trets; };
    const Cas casos[] = {
        {2, "3R0", {0.1, 0.2, 0.7}, 0.0, 1, 3},  // the previous line is drawn again until another comes
        {1, "3R0", {0.9}, 0.0, 0, 1},             // one line: that line every time
        {2, "3R0", {}, 0.1, 0, 101},              // 101 draws all on the previous line: it stands
        {0, "", {0.5}, 0.0, 0, 1},                // no lines: index 0
    };
    for (const auto& c : casos) {
        auto a = std::make_unique<AtzarGuionat>(c.u, c.resta);
        auto* g = a.get();
        Atzar::instal_lar(std::move(a));
        EXPECT_EQ(triar_index_reaccio(c.n, 3, c.anterior), c.esperat) << c.n << " " << c.anterior;
        EXPECT_EQ(g->trets, c.trets);
    }
    Atzar::instal_lar(nullptr);
    EXPECT_EQ(clau_reaccio(1, 12), "1R12");
    EXPECT_EQ(clau_reaccio(11, 2), "11R2");
}

TEST(Reaccions, PartsIGuanyador)
{
    EXPECT_EQ(part_final_serie(llista("A»±»B»±»C")), "C");
    EXPECT_EQ(part_final_serie(llista("A»±")), "");
    EXPECT_EQ(part_final_serie("A"), "A");

    EXPECT_EQ(part_serie(llista("±»A»±»B»±»C"), 1), std::optional<std::string>("A"));
    EXPECT_EQ(part_serie(llista("±»A»±»B»±»C"), 2), std::optional<std::string>("B"));
    EXPECT_EQ(part_serie(llista("±»A»±»B»±»C"), 3), std::nullopt);

    AjustosXarxa x;
    x.teclat = "t.bmp";
    x.joystic = {"j1.bmp", "j2.bmp", "j3.bmp", "j4.bmp"};
    x.jugadors = {{"GRUP1", "g1.bmp"}, {"grup2", "g2.bmp"}};
    EXPECT_EQ(imatge_guanyador(x, "Teclat"), "t.bmp");
    EXPECT_EQ(imatge_guanyador(x, "joystic 2"), "j2.bmp");
    EXPECT_EQ(imatge_guanyador(x, "joystic2"), "j2.bmp");
    EXPECT_EQ(imatge_guanyador(x, "grup1"), "g1.bmp");
    EXPECT_EQ(imatge_guanyador(x, "GRUP2"), "g2.bmp");
    EXPECT_EQ(imatge_guanyador(x, "xx"), "");
    EXPECT_EQ(imatge_guanyador(x, "RFID"), "");
}

TEST(Ordres, PartsIPaginacio)
{
    EXPECT_EQ(partir_ordre("CENTRAT_Hola_tu").paraula, "CENTRAT");
    EXPECT_EQ(partir_ordre("CENTRAT_Hola_tu").argument, "Hola_tu");
    EXPECT_EQ(partir_ordre("Hola").paraula, "");
    EXPECT_EQ(partir_ordre("Hola").argument, "Hola");
    EXPECT_EQ(pagina_seguent(0), 11);
    EXPECT_EQ(pagina_seguent(11), 21);
    EXPECT_EQ(pagina_anterior(21), 11);
    EXPECT_EQ(pagina_anterior(11), 0);
}

} // namespace
