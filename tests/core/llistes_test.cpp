#include "core/llistes.h"

#include "core/textos/textos.h"
#include "text/cp1252.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// "»", "µ", "±" written as their Windows-1252 bytes.
const std::string E = "\xBB";
const std::string M = "\xB5";
const std::string S = "\xB1";

class Idioma {
public:
    explicit Idioma(const std::string& nou) : antic_(idioma()) { idioma() = nou; }
    ~Idioma() { idioma() = antic_; }

private:
    std::string antic_;
};

// A real temporary folder made the process's current folder for the test, restored afterwards.
class LlistesCarpeta : public ::testing::Test {
protected:
    void SetUp() override
    {
        antiga_ = QDir::currentPath();
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir::setCurrent(dir_.path()));
        ex_ = cp1252::de_qstring(QDir::currentPath());
    }
    void TearDown() override { QDir::setCurrent(antiga_); }

    QString antiga_;
    QTemporaryDir dir_;
    std::string ex_; // the folder, as the routines see it
    Idioma catala_{idioma_catala};
};

} // namespace

TEST(Llistes, SepararTrimsLinesButTheLast)
{
    std::vector<std::string> linies{"vella"};
    EXPECT_EQ(separar_llista("2" + E + " a.bmp" + E + "ESPERA_10 | b.wav ", linies), 2);
    ASSERT_EQ(linies.size(), 3u);
    EXPECT_EQ(linies[1], "a.bmp" + E + "ESPERA_10");
    EXPECT_EQ(linies[2], " b.wav ");
}

TEST(Llistes, SepararWithoutCountKeepsTheOldLines)
{
    for (std::string llista : {std::string("a.bmp|b.bmp"), std::string(""), "0" + E + "a.bmp", "x" + E + "a",
                               "-2" + E + "a|b", "99999" + E + "a"}) {
        std::vector<std::string> linies{"", "vella"};
        EXPECT_EQ(separar_llista(llista, linies), 0) << llista;
        EXPECT_EQ(linies, (std::vector<std::string>{"", "vella"})) << llista;
    }
}

TEST(Llistes, SepararKeepsOnlyTheCountedLines)
{
    std::vector<std::string> linies;
    EXPECT_EQ(separar_llista("1" + E + "a | b|c", linies), 1);
    EXPECT_EQ(linies, (std::vector<std::string>{"", "a"}));

    // Lines the text lacks stay empty; a count with blanks and a sign reads as a number.
    EXPECT_EQ(separar_llista(" +3" + E + "a|b", linies), 3);
    EXPECT_EQ(linies, (std::vector<std::string>{"", "a", "b", ""}));
}

// An item's three lists split at once; a list that gives no count keeps the lines it had.
TEST(Llistes, SepararItem)
{
    LiniesItem l;
    l.mal = {"", "abans.wav"};
    l.n_mal = 1;
    l.separar("2" + E + "FONT_Arial 24 0 0" + E + "a.bmp|ESPERA_5 ", "1" + E + "CFONT_255", "");
    ASSERT_EQ(l.n_estimuls, 2);
    EXPECT_EQ(l.estimuls[2], "ESPERA_5 ");
    EXPECT_EQ(l.be, (std::vector<std::string>{"", "CFONT_255"}));
    EXPECT_EQ(l.n_be, 1);
    EXPECT_EQ(l.n_mal, 0);
    EXPECT_EQ(l.mal, (std::vector<std::string>{"", "abans.wav"}));
}

TEST(Llistes, ComptarIElement)
{
    struct Cas {
        std::string text;
        std::string separador;
        int compte;
        std::vector<std::string> elements;
    } casos[] = {
        {"a" + E + "b" + E, E, 2, {"a", "b"}},
        {E + "a", E, 2, {"", "a"}},
        {"   ", E, 0, {}},
        {"", E, 0, {}},
        {"  a b  c ", "", 4, {"a", "b", "", "c"}},
        {"x,y", ",;", 2, {"x", "y"}},
        {"a" + E + E + "b", E + "xyz", 3, {"a", "", "b"}},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(comptar_elements(c.text, c.separador), c.compte) << c.text;
        for (size_t k = 0; k < c.elements.size(); ++k)
            EXPECT_EQ(element_llista(c.text, static_cast<int>(k) + 1, c.separador), c.elements[k]) << c.text;
        EXPECT_EQ(element_llista(c.text, c.compte + 1, c.separador), "") << c.text;
        EXPECT_EQ(element_llista(c.text, 0, c.separador), "") << c.text;
    }
}

TEST(Llistes, ElementSkipsTheSeriesWordOfTheLanguage)
{
    {
        Idioma ca(idioma_catala);
        EXPECT_EQ(element_llista("Sèrie x"_cp + E + "y", 1, E), "x");
        EXPECT_EQ(element_llista("Sèrie x"_cp + E + "y", 2, E), "y");
        EXPECT_EQ(element_llista("Sèrie"_cp, 1, E), "Sèrie"_cp); // no blank: the word stays
        EXPECT_EQ(element_llista("Série x"_cp + E + "y", 1, E), "Série x"_cp);
    }
    {
        Idioma es(idioma_espanyol);
        EXPECT_EQ(element_llista("Série x"_cp + E + "y", 1, E), "x");
    }
}

TEST(Llistes, PartFitxer)
{
    struct Cas {
        std::string entrada;
        std::string fitxer;
        std::string opcions;
    } casos[] = {
        {"C:\\a\\b.bmp:P050", "C:\\a\\b.bmp", "P050"},
        {"/home/u/ex/b.bmp:P050", "/home/u/ex/b.bmp", "P050"},
        {" /ex/so.wav:T---  ", "/ex/so.wav", "T---"},
        {"/ex/so.wav:T01A", "/ex/so.wav", "T01A"},
        {"zona.bmp:003", "zona.bmp", "003"},
        {"/ex/a.bmp", "/ex/a.bmp", ""},
        {"C:", "C:", ""},                          // a colon before the third character is a drive
        {"C:\\a\\fitxer:P050", "C:\\a\\fitxer", "P050"}, // no dot: the colon from the third character
        {"/ex/a.b/nom:P050", "/ex/a.b/nom", "P050"},
        {"/ex/a:b/nom.bmp", "/ex/a", ""},          // a colon only before the dot: no options
        {"", "", ""},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(part_fitxer(c.entrada, 0), c.fitxer) << c.entrada;
        EXPECT_EQ(part_fitxer(c.entrada, 1), c.opcions) << c.entrada;
        EXPECT_EQ(part_fitxer(c.entrada, 2), "") << c.entrada;
    }
}

TEST(Llistes, ClausEquilibrades)
{
    struct Cas {
        const char* text;
        bool bo;
    } casos[] = {{")(", true}, {"}{", false}, {"{", false}, {"{}{}", true}, {"", true},
                 {"ab{c}d", true}, {"{{}", false}, {"{}}{", false}};
    for (const auto& c : casos)
        EXPECT_EQ(claus_equilibrades(c.text), c.bo) << c.text;
}

TEST(Llistes, ConvertirClausBetweenNotations)
{
    struct Cas {
        std::string claus;
        std::string intern;
    } casos[] = {
        {"{N1}{N2}abc", "N1" + E + "N2" + E + M + "abc" + M},
        {"abc", M + "abc" + M},
        {"{ENTER}", "ENTER"},
        {"ab{F1}cd", M + "ab" + M + E + "F1" + E + M + "cd" + M},
        {"{a}{}{b}", "a" + E + E + "b"},
        {"x{Clic dret}", M + "x" + M + E + "Clic dret"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(convertir_claus(c.claus, 0), c.intern) << c.claus;
        EXPECT_EQ(convertir_claus(c.intern, 1), c.claus) << c.claus;
        EXPECT_EQ(convertir_claus(c.claus, 2), c.claus);
    }
    EXPECT_EQ(convertir_claus("", 0), "");
    EXPECT_EQ(convertir_claus("", 1), "");
}

TEST(Llistes, MoureElement)
{
    const std::string abc = "a" + E + "b" + E + "c";
    struct Cas {
        int desti, index, desplacament;
        std::string resultat;
    } casos[] = {
        {1, 3, 0, "{c}{a}{b}"},
        {0, 2, 1, "{c}{a}{b}"}, // the same move through an offset
        {3, 1, 0, "{b}{a}{c}"},
        {4, 1, 0, "{b}{c}{a}"}, // beyond the count: last
        {2, 2, 0, "{a}{c}{b}"}, // onto itself: placed last
    };
    for (const auto& c : casos)
        EXPECT_EQ(moure_element_llista(c.desti, c.index, c.desplacament, 3, abc), c.resultat)
            << c.desti << " " << c.index;
    EXPECT_EQ(moure_element_llista(1, 2, 0, 2, M + "ab" + M + E + "F1"), "{F1}{" + M + "ab" + M + "}");
}

TEST(Llistes, SubstituirSeparadors)
{
    const std::string t = "a b" + E + "c,d^e";
    EXPECT_EQ(substituir_separadors(t, 0), "a" + E + "b" + E + "c,d^e");
    EXPECT_EQ(substituir_separadors(t, 1), "a b c,d^e");
    EXPECT_EQ(substituir_separadors(t, 2), "a b" + E + "c^d^e");
    EXPECT_EQ(substituir_separadors(t, 3), "a b" + E + "c,d,e");
    EXPECT_EQ(substituir_separadors(t, 4), t);
    EXPECT_EQ(substituir_separadors(t, -1), t);
}

TEST_F(LlistesCarpeta, CompletarCamins)
{
    const std::string c = ex_ + "/";
    struct Cas {
        std::string text;
        std::string resultat;
    } casos[] = {
        {"1" + E + "a.bmp" + E + "ESPERA_10", "1" + E + c + "a.bmp" + E + "ESPERA_10"},
        {"2" + E + "a.bmp|b.wav:T---" + E + "/abs/path.bmp", "2" + E + c + "a.bmp|b.wav:T---" + E + "/abs/path.bmp"},
        {"fons.bmp", c + "fons.bmp"},
        {"/abs/path.bmp", "/abs/path.bmp"},
        {"1" + E + "GFONS_fons.bmp___", "1" + E + "GFONS_" + c + "fons.bmp___"},
        {"1" + E + "ZFONS_zona.bmp" + E + "x.bmp", "1" + E + "ZFONS_" + c + "zona.bmp" + E + c + "x.bmp"},
        {"1" + E + "GFONS_/abs/fons.bmp", "1" + E + "GFONS_/abs/fons.bmp"},
        {"1" + E + "GFONS_fons", "1" + E + "GFONS_fons"}, // no extension: left as it is
        {"1" + E + "ZFONS_z.bmp:002", "1" + E + "ZFONS_z.bmp:002"},
        {"1" + E + "COLOR.BMP", "1" + E + "COLOR.BMP"}, // a keyword inside the name keeps it relative
        {"1" + E + "a.bmp" + E + S + E + "Hola", "1" + E + c + "a.bmp" + E + S + E + c + "Hola"},
        {"2" + E + "|a.bmp", "2" + E + "|" + c + "a.bmp"},
        {"   ", ""},
        {"", ""},
    };
    for (const auto& k : casos)
        EXPECT_EQ(completar_camins(k.text), k.resultat) << k.text;
}

TEST_F(LlistesCarpeta, CompletarCaminsUsesTheUsersKeywords)
{
    const std::string c = ex_ + "/";
    {
        Idioma gl(idioma_galego);
        EXPECT_EQ(completar_camins("1" + E + "GFONDO_f.bmp" + E + "PECHAR_"),
                  "1" + E + "GFONDO_" + c + "f.bmp" + E + "PECHAR_");
        EXPECT_EQ(completar_camins("1" + E + "TANCAR_"), "1" + E + c + "TANCAR_");
    }
    {
        // A language outside the three: lists keep the Catalan keywords.
        Idioma cap("klingon");
        EXPECT_EQ(completar_camins("1" + E + "TANCAR_" + E + "a.bmp"), "1" + E + "TANCAR_" + E + c + "a.bmp");
    }
}

TEST_F(LlistesCarpeta, CaminsRelatius)
{
    const std::string c = ex_ + "/";
    struct Cas {
        std::string text;
        std::string resultat;
    } casos[] = {
        {c + "a.bmp", "a.bmp"},
        {ex_ + "icis/b.bmp", ex_ + "icis/b.bmp"},
        {"/abs/path.bmp", "/abs/path.bmp"},
        {"2" + E + c + "a.bmp" + E + "ESPERA_10|" + c + "b.wav:T---", "2" + E + "a.bmp" + E + "ESPERA_10|b.wav:T---"},
        {"1" + E + "GFONS_" + c + "fons.bmp___", "1" + E + "GFONS_fons.bmp___"},
        {"/home/u" + c + "a.bmp", "/home/u" + c + "a.bmp"}, // the folder inside another path is not ours
        {"", ""},
    };
    for (const auto& k : casos)
        EXPECT_EQ(camins_relatius(k.text), k.resultat) << k.text;

    // Letter case counts.
    std::string majuscules = cp1252::majuscules(c) + "a.bmp";
    if (majuscules != c + "a.bmp") {
        EXPECT_EQ(camins_relatius(majuscules), majuscules);
    }
}

// The folder taken off only where a name starts, once per entry; the root and a folder that can't be known take
// nothing off (the current folder "/" and a deleted current folder, as the process really has them).
TEST(Llistes, CaminsRelatiusAUnaCarpetaDonada)
{
    const struct {
        std::string text, carpeta, resultat;
    } casos[] = {
        {"/a/home/ex/a.bmp", "/a/home/ex", "a.bmp"},
        {"/a/home/ex/a.bmp", "/a/home/ex/", "a.bmp"},
        {"/a/usb/a/home/ex/a.bmp", "/a/home/ex", "/a/usb/a/home/ex/a.bmp"},
        {"/a/home/ex/a/home/ex/b.bmp", "/a/home/ex", "a/home/ex/b.bmp"},
        {"2" + E + "/a/home/ex/a.bmp|/a/usb/a/home/ex/b.bmp", "/a/home/ex", "2" + E + "a.bmp|/a/usb/a/home/ex/b.bmp"},
        {"/home/anna/ex/a.bmp", "/", "/home/anna/ex/a.bmp"},
        {"1" + E + "/home/anna/ex/a.bmp" + E + "/b.wav", "/", "1" + E + "/home/anna/ex/a.bmp" + E + "/b.wav"},
        {"/home/anna/ex/a.bmp", "", "/home/anna/ex/a.bmp"},
    };
    for (const auto& k : casos)
        EXPECT_EQ(camins_relatius(k.text, k.carpeta), k.resultat) << k.text << " in " << k.carpeta;

    const std::string llista = "1" + E + "/home/anna/ex/a.bmp" + E + "/tmp/b.wav";
    ASSERT_TRUE(QDir::setCurrent(QStringLiteral("/")));
    EXPECT_EQ(camins_relatius(llista), llista);
    {
        QTemporaryDir esborrada;
        ASSERT_TRUE(QDir::setCurrent(esborrada.path()));
    }
    EXPECT_EQ(camins_relatius(llista), llista);
}

// The entries with options, which loading leaves relative, get the folder they were read from when it holds their
// file (found as a name from Windows is: in any letter case, with "\\"); nothing else does, not a text the pupil
// reads with a dot before a colon, nor a file only the current folder holds.
TEST_F(LlistesCarpeta, CompletarCaminsAmbOpcions)
{
    const std::string d = ex_ + "/origen";
    const std::string c = d + "/";
    ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("origen/sub")));
    ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("origen/carpeta.bmp")));
    for (const char* nom : {"origen/be.bmp", "origen/a.wav", "origen/a.bmp", "origen/sub/b.gif", "nomes_aqui.bmp"}) {
        QFile f(QDir(dir_.path()).filePath(QString::fromLatin1(nom)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << nom;
    }
    const struct {
        std::string text, resultat;
    } casos[] = {
        {"1" + E + "be.bmp:P030" + E + "CAPÇALERA_Molt bé!"_cp + E + c + "be.wav",
         "1" + E + c + "be.bmp:P030" + E + "CAPÇALERA_Molt bé!"_cp + E + c + "be.wav"},
        {"2" + E + "a.wav:T2|  sub/b.gif:P010" + E, "2" + E + c + "a.wav:T2|  " + c + "sub/b.gif:P010" + E},
        {"1" + E + "a.bmp:", "1" + E + c + "a.bmp:"},
        {"a.bmp:P030", c + "a.bmp:P030"}, // a single name
        {"1" + E + "BE.BMP:P030" + E + "SUB\\B.GIF:P010", "1" + E + c + "BE.BMP:P030" + E + c + "SUB\\B.GIF:P010"},
        // Absolute in any form, orders, plain words, series separators and names without options: as they are.
        {"1" + E + "/abs/a.bmp:P030" + E + "C:\\x\\a.bmp:P030" + E + "\\x\\a.bmp:P030",
         "1" + E + "/abs/a.bmp:P030" + E + "C:\\x\\a.bmp:P030" + E + "\\x\\a.bmp:P030"},
        {"1" + E + "ZFONS_z.bmp:002" + E + "GFONS_f.bmp:P1" + E + "CENTRAT_a.bmp:P1",
         "1" + E + "ZFONS_z.bmp:002" + E + "GFONS_f.bmp:P1" + E + "CENTRAT_a.bmp:P1"},
        {"1" + E + "Hola: amic" + E + S + E + "a.bmp" + E + "x.y/a:P1",
         "1" + E + "Hola: amic" + E + S + E + "a.bmp" + E + "x.y/a:P1"},
        // Texts, and names of no file there.
        {"1" + E + "Molt bé. Ara: el sol"_cp, "1" + E + "Molt bé. Ara: el sol"_cp},
        {"1" + E + "falta.bmp:P030" + E + "nomes_aqui.bmp:P030" + E + "carpeta.bmp:P1",
         "1" + E + "falta.bmp:P030" + E + "nomes_aqui.bmp:P030" + E + "carpeta.bmp:P1"},
    };
    for (const auto& k : casos) {
        EXPECT_EQ(completar_camins_amb_opcions(k.text, d), k.resultat) << k.text;
        EXPECT_EQ(completar_camins_amb_opcions(k.text, c), k.resultat) << k.text;
        // Written back into the folder they came from, the bytes are those read.
        EXPECT_EQ(camins_relatius(k.resultat, d), camins_relatius(k.text, d)) << k.text;
    }
    EXPECT_EQ(completar_camins_amb_opcions("1" + E + "a.bmp:P030", ""), "1" + E + "a.bmp:P030");
}

TEST_F(LlistesCarpeta, CompletarAndRelatiusRoundTrip)
{
    for (std::string text : {"3" + E + "a.bmp" + E + "CENTRAT_Hola|GFONS_f.jpg" + E + "b.wav:T---|" + S,
                             std::string("fons.bmp"), "1" + E + "/abs/x.bmp" + E + "sub/y.bmp"}) {
        std::string complet = completar_camins(text);
        EXPECT_NE(complet.find(ex_), std::string::npos) << text;
        EXPECT_EQ(camins_relatius(complet), text);
    }
    // An entry read back through element_llista loses the folder again.
    std::string complet = completar_camins("1" + E + "Hola" + E + "a.bmp");
    EXPECT_EQ(element_llista(complet, 2, E), "Hola");
    EXPECT_EQ(element_llista(complet, 3, E), "a.bmp");
}
