// Zone texts: line breaking with a fixed-width measurer and a real font, and the label's placement.
#include "core/rellotge.h"
#include "core/textos/textos.h"
#include "dialogs/text_zona.h"
#include "support/globals_prova.h"
#include "text/cp1252.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

#include <deque>
#include <map>

namespace {
// Every character is 10 twips wide.
const MesuraText fixa = [](std::string_view t) { return static_cast<int32_t>(t.size() * 10); };

std::vector<std::string> linies(const std::string& s)
{
    std::vector<std::string> v{""};
    for (char c : s)
        if (c == '\r')
            v.emplace_back();
        else
            v.back() += c;
    return v;
}
} // namespace

TEST(AjustarText, TaulaAmbMesuraFixa)
{
    struct Cas {
        const char* text;
        int32_t limit;
        const char* esperat;
    } casos[] = {
        {"hola", 100, "hola"},
        {"0123456789", 100, "0123456789"},            // exactly at the limit: not broken
        {"aaa, bbb, ccc", 105, "aaa, bbb, \rccc"},    // longest fitting beginning that ends in a break character
        {"abcdefghijklmnopqrst", 100, "abcdefghi\rjklmnopqr\rst"}, // no break position: inside the word
        {"xy", 5, "x\ry"},                            // nothing fits: one character a line, and it ends
        {"", 10, ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ajustar_text(c.text, fixa, c.limit), c.esperat) << c.text;
}

TEST(AjustarText, AmpladesDeMesDe16Bits)
{
    // A wide zone on a large screen is past 32767 twips: widths and the limit must not wrap.
    const std::string llarg(4000, 'a');
    EXPECT_EQ(ajustar_text(llarg, fixa, 40010), llarg);
    const std::string fet = ajustar_text(llarg + "b", fixa, 40000);
    EXPECT_EQ(fet, std::string(3999, 'a') + "\ra" + "b");
}

TEST(AjustarText, FontRealCapLiniaPassaDelLimit)
{
    QWidget w;
    TipusLletra l{"Arial", 24, 0, 0, 0};
    const MesuraText mesura = mesura_finestra(w, l);
    const std::string text =
        "El gat de la Maria salta per sobre la tanca, corre pel pati: despres s'adorm; somia amb peixos grossos.";
    const int32_t limit = 4000; // twips
    const std::string fet = ajustar_text(text, mesura, limit);
    std::string junt;
    for (const auto& linia : linies(fet)) {
        EXPECT_LT(mesura(linia), limit) << linia;
        junt += linia;
    }
    EXPECT_EQ(junt, text);
    EXPECT_GT(linies(fet).size(), 2u);
}

namespace {
// The lines as the rule gives them, found plainly, a character at a time: each the longest beginning narrower than
// the limit that ends in one of " ,.:;", or, with none, the longest beginning narrower than the limit (one
// character at least); the rest once it is no wider than the limit. For texts whose every character has a width.
std::string per_la_regla(std::string_view text, const MesuraText& amplada, int32_t limit)
{
    std::string r;
    for (;;) {
        size_t cap = 0;
        while (cap < text.size() && amplada(text.substr(0, cap + 1)) < limit)
            ++cap;
        if (cap + 1 >= text.size() && amplada(text) <= limit)
            break;
        size_t linia = cap;
        while (linia > 0 && std::string_view(" ,.:;").find(text[linia - 1]) == std::string_view::npos)
            --linia;
        if (linia == 0)
            linia = std::max<size_t>(cap, 1);
        r.append(text.substr(0, linia));
        r.push_back('\r');
        text.remove_prefix(linia);
    }
    r.append(text);
    return r;
}
} // namespace

// Texts from a sentence to 128 K characters, with blanks and without (a long word, digits, as a bad file may hold),
// broken as the player breaks them for a 1024-pixel screen: as the rule gives them, and a long one in many lines.
TEST(AjustarText, TextsLlargsAmbFontRealSegonsLaRegla)
{
    QWidget w;
    const MesuraText mesura = mesura_finestra(w, TipusLletra{"Arial", 24, 0, -1, 0});
    const int32_t limit = static_cast<int32_t>(1024 * twips_per_pixel(w));
    auto repetit = [](std::string_view tros, size_t n) {
        std::string t;
        while (t.size() < n)
            t.append(tros);
        t.resize(n);
        return t;
    };
    const struct {
        const char* cas;
        std::string text;
    } casos[] = {
        {"a sentence", "El gat de la Maria salta per sobre la tanca, corre pel pati: despres s'adorm; somia amb peixos."},
        {"words, 3 K", repetit("gat casa, muntanya riu. sol; bicicleta a estel: ", 3000)},
        {"words, 128 K", repetit("gat casa, muntanya riu. sol; bicicleta a estel: ", 131072)},
        {"one word, 128 K", std::string(131072, 'x')},
        {"digits, 128 K", repetit("0123456789", 131072)},
        {"long words and blanks, 128 K", repetit("anticonstitucionalment,desenvolupament.ple ", 131072)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cas);
        const std::vector<std::string> fetes = linies(ajustar_text(c.text, mesura, limit));
        const std::vector<std::string> regla = linies(per_la_regla(c.text, mesura, limit));
        size_t i = 0;
        while (i < fetes.size() && i < regla.size() && fetes[i] == regla[i])
            ++i;
        EXPECT_TRUE(i == fetes.size() && i == regla.size())
            << fetes.size() << " lines, the rule's " << regla.size() << "; line " << i << " \""
            << (i < fetes.size() ? fetes[i] : "") << "\", the rule's \"" << (i < regla.size() ? regla[i] : "") << "\"";
        if (c.text.size() > 100000) {
            EXPECT_GT(fetes.size(), 1000u);
        }
    }
}

namespace {
class Finestra : public QWidget, public EtiquetesZona {
public:
    Finestra() { resize(800, 600); }
    QLabel* e_zona(int16_t n) override
    {
        auto& e = etiquetes[n];
        if (!e)
            e = new QLabel(this);
        return e;
    }
    std::map<int, QLabel*> etiquetes;
};

} // namespace

TEST(SituarTextZona, PosicionsBuitILiniesDeCR)
{
    idioma() = idioma_catala;
    Model m;
    m.zones.resize(2);
    Zona& z = m.zones[1];
    const Rectangle r{100, 50, 500, 350}; // w 400, h 300
    Finestra f;
    QLabel* e = f.e_zona(1);

    struct Cas {
        std::string text;
        int y_esperada; // -1: compute from the label
    };
    z.text = "CAPÇALERA_Hola"_cp;
    situar_text_zona(m, f, 1, r, f);
    EXPECT_EQ(e->text(), QStringLiteral("Hola"));
    const int lw = e->width(), lh = e->height();
    EXPECT_EQ(e->x(), 100 + (400 - lw) / 2);
    EXPECT_EQ(e->y(), 50 + 30);

    z.text = "CENTRAT_Hola";
    situar_text_zona(m, f, 1, r, f);
    EXPECT_NEAR(e->y(), 50 + (300 - lh) / 2.0, 1);

    // Spanish foot word while the program runs in Catalan.
    z.text = "PIE_Hola";
    situar_text_zona(m, f, 1, r, f);
    EXPECT_NEAR(e->y(), 50 + (300 - lh) * 0.9, 1);

    Atzar::instal_lar(std::make_unique<AtzarGuionat>(std::deque<double>{0.5, 0.25}, 0.0));
    z.text = "ATZAR_Hola";
    situar_text_zona(m, f, 1, r, f);
    Atzar::instal_lar(nullptr);
    EXPECT_NEAR(e->x(), 100 + 0.5 * (400 - lw), 1);
    EXPECT_NEAR(e->y(), 50 + 0.25 * (300 - lh), 1);

    z.text = "Sense posicio";
    situar_text_zona(m, f, 1, r, f);
    EXPECT_EQ(e->text(), QStringLiteral("Sense posicio"));
    EXPECT_EQ(e->y(), 80);

    z.text = "CENTRAT_u\rdos";
    situar_text_zona(m, f, 1, r, f);
    EXPECT_EQ(e->text(), QStringLiteral("u\ndos"));
    EXPECT_GE(e->height(), 2 * lh - 2);

    // An unknown word keeps the caption; the label still moves onto the zone.
    z.text = "DALT_x";
    situar_text_zona(m, f, 1, r, f);
    EXPECT_EQ(e->text(), QStringLiteral("u\ndos"));
    EXPECT_EQ(e->pos(), QPoint(101, 51));

    z.text = "";
    situar_text_zona(m, f, 1, r, f);
    EXPECT_EQ(e->geometry(), QRect(0, 0, 0, 0));
    EXPECT_TRUE(e->text().isEmpty());

    situar_text_zona(m, f, 5, r, f); // no such zone: nothing happens
    EXPECT_EQ(f.etiquetes.size(), 1u);
}
