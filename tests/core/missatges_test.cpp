/*
 * Pins the program's numbered texts in Catalan, Spanish and Galician, down to the byte. Most tests
 * call the three language functions directly through taules; the others go through missatge(n),
 * which chooses the language by the string in idioma(), shared state that has to be assigned
 * before the call. Numbers run from 0 to 94, and 12 and 55 have no text. The first tests cover
 * which numbers give a text, and the later ones cover exact spelling, line breaks, the version and
 * the keywords.
 */
#include "idioma_prova.h"
#include "versio.h"
#include "core/textos/textos.h"
#include "text/cp1252.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

class Missatges : public IdiomaRestaurat {};

struct Taula {
    const char* nom;
    std::function<std::string(int)> text;
};
// The order matters: TextsKeepTheirBytesBlanksAndSpellings picks a row by the index 0, 1 or 2, so
// a new language belongs at the end.
const Taula taules[] = {{"ca", missatges_catala}, {"es", missatges_espanyol}, {"gl", missatges_galego}};

TEST_F(Missatges, EveryNumberButTwelveAndFiftyFiveHasATextInEachLanguage)
{
    int textos = 0;
    for (const auto& t : taules)
        for (int n = 0; n <= 94; ++n) {
            if (n == 12 || n == 55)
                EXPECT_EQ(t.text(n), "") << t.nom << " " << n;
            else if (!t.text(n).empty())
                ++textos;
            else
                ADD_FAILURE() << t.nom << " " << n << " is empty";
        }
    // 0 to 94 is 95 numbers; without the two absent ones 93 remain, and 3 x 93 = 279. The total
    // also drops when a language leaves taules, which the checks inside the loop cannot notice.
    EXPECT_EQ(textos, 279);
}

TEST_F(Missatges, AbsentNumbersAndUnknownLanguagesGiveTheEmptyText)
{
    // 95 is the first number past the last text, and 32767 and -32768 are the ends of the 16-bit
    // range: out of range on either side gives an empty string, just like the two gaps.
    for (const auto& t : taules)
        for (int n : {12, 55, -1, 95, 32767, -32768})
            EXPECT_EQ(t.text(n), "") << t.nom << " " << n;
    for (const std::string& llengua : {std::string("catala"), espanyol, std::string("galego")}) {
        idioma() = llengua;
        for (int n : {12, 55, -1, 95})
            EXPECT_EQ(missatge(n), "") << n;
    }
    // Compared byte for byte: no fall-back to Catalan, and a UTF-8 "español" is another language.
    for (const std::string& llengua : {std::string("Catala"), std::string("espa\xC3\xB1ol"), std::string(),
                                       std::string("catala ")}) {
        idioma() = llengua;
        for (int n = 0; n <= 94; ++n)
            EXPECT_EQ(missatge(n), "") << llengua << " " << n;
    }
}

TEST_F(Missatges, TextsKeepTheirBytesBlanksAndSpellings)
{
    // Some expected strings are split after a hex escape because C++ takes as many hex digits as
    // follow: in "Cap\xE7" "alera" the a would otherwise join the escape. "P\xE9" and "ning\xFAn"
    // need no split, since no hex digit follows. Keep this in mind when adding rows with accented
    // letters.
    struct Cas {
        int n;
        int llengua; // 0 ca, 1 es, 2 gl
        std::string text;
    } casos[] = {
        {32, 0, "Veu "},
        {33, 0, "Accions de "},
        {34, 0, "Dibuix de fons "},
        {35, 1, "Zona "},
        {71, 2, "Web Zona "},
        {87, 0, "Zona_Escaneig "},
        {87, 1, "Zona_Barrido "},
        {88, 2, "RFID "},
        {81, 0, "ja existeix i les seves dades es perdran  "},
        {81, 1, "Este fichero ya existe"},
        {5, 0, "Cap\xE7" "alera"},
        {7, 2, "P\xE9"},
        {1, 0, "Llista d'est\xEDmuls"},
        {56, 1, "No hay ning\xFAn sonido definido"},
        {9, 2, "Reco\xF1" "ecemento de fonemas"},
        {42, 1, "Animaciones (Flash ABUELO)"},
        {72, 0, "No s'ha pogut  iniciar l'Morix"},
        {72, 2, "Non se puido iniciar o  Morix"},
        {19, 2, "Modific\xE1sense todas os  EST\xCDMULOS con estes valores."},
        {13, 2, "Arquivos de reco\xF1" "ecemento de fonemas SvrSR02|*.SonsSvrSR02"},
        {38, 2, "Todos os arquivos|*.*|Exercicios Quibolet|*.Qbl"},
        {74, 2, "\xBF" "Calibrado finalizado?"},
        {89, 0, "Men\xFA General"},
        {16, 1, "Consigna inicial"},
        {85, 2, "Control ON"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(taules[c.llengua].text(c.n), c.text) << taules[c.llengua].nom << " " << c.n;
    }
    // Three letters and the trailing blank: a trimmed text would have size 3.
    EXPECT_EQ(missatges_catala(32).size(), 4u);
    const std::string m46 = missatges_galego(46);
    EXPECT_TRUE(m46.ends_with("para poder realizar o exercicio do Todos os arquivo")) << m46;
    // Only the fragment around the double blank is searched for, so the rest of these long texts
    // may change without failing here.
    for (int n : {53, 54}) {
        EXPECT_NE(missatges_catala(n).find("de la  intensitat"), std::string::npos) << n;
        EXPECT_NE(missatges_espanyol(n).find("de la  intensidad"), std::string::npos) << n;
        EXPECT_NE(missatges_galego(n).find("da  intensidade"), std::string::npos) << n;
    }
    EXPECT_NE(missatges_catala(53).find("reconiexement"), std::string::npos);
    EXPECT_NE(missatges_espanyol(54).find("reconiexement"), std::string::npos);
}

TEST_F(Missatges, OnlyFourteenFortyNineAndFiftyHoldCarriageReturns)
{
    for (const auto& t : taules)
        for (int n = 0; n <= 94; ++n) {
            const std::string text = t.text(n);
            // Lines are parted by a lone carriage return, so a text stored with a line feed, or
            // with the CR LF pair, fails here.
            EXPECT_EQ(text.find('\n'), std::string::npos) << t.nom << " " << n;
            const auto crs = std::count(text.begin(), text.end(), '\r');
            EXPECT_EQ(crs, n == 49 || n == 50 ? 1 : n == 14 ? 2 : 0) << t.nom << " " << n;
        }
    EXPECT_EQ(missatges_catala(49),
              "Hi ha un error en la sintaxis dels comandaments de LLISTA\rRectifica-ho o prem CANCEL\xB7LAR");
    EXPECT_EQ(missatges_espanyol(50), "Hay un error en la sintaxis de los mandos de SERIE\rRectif\xED" "calo o pulsa CANCELAR");
    EXPECT_EQ(missatges_galego(50), "Hai un erro na sintaxsi de ord\xE9nelas de SERIE\rRectif\xED" "cao ou  CANCELA");
}

TEST_F(Missatges, TheAboutTextCarriesTheProgramsVersion)
{
    // Built from the same macros as the product's version, so the prefixes below follow a version
    // change by themselves; the literal in the next check does not and has to be edited with it.
    const std::string versio = std::to_string(QUIBOLET_VERSIO_MAJOR) + "." + std::to_string(QUIBOLET_VERSIO_MINOR) +
                               "." + std::to_string(QUIBOLET_VERSIO_REVISIO);
    EXPECT_EQ(versio, "2.22.0");
    idioma() = "galego";
    const std::string gl = missatge(14);
    EXPECT_TRUE(gl.starts_with("Quibolet V " + versio + " decembro 2011\r")) << gl;
    EXPECT_TRUE(missatges_catala(14).starts_with("Quibolet V " + versio + " desembre 2011\r"));
    EXPECT_TRUE(missatges_espanyol(14).starts_with("Quibolet V " + versio + " diciembre 2011\r"));
    for (const auto& t : taules) {
        const std::string text = t.text(14);
        ASSERT_TRUE(text.ends_with('\r')) << t.nom;
        const auto primer = text.find('\r');
        // Counts from the first carriage return to the end, both returns included. With nothing
        // between them the difference is exactly 2, so more than 2 means the second line has
        // content; the ASSERT above guarantees the closing return that this relies on.
        EXPECT_GT(text.size() - primer, 2u) << t.nom << ": the contact line is empty";
    }
}

TEST_F(Missatges, KeywordsAreTheUpperCaseOfEachLanguagesText)
{
    struct Fila {
        int n;
        const char* ca;
        const char* es;
        const char* gl;
    } files[] = {
        {5, "CAPÇALERA", "CABECERA", "CABECEIRA"}, {6, "CENTRAT", "CENTRADO", "CENTRADO"},
        {7, "PEU", "PIE", "PÉ"},                    {8, "ATZAR", "AZAR", "AZAR"},
        {10, "COLOR", "COLOR", "COR"},              {62, "FONT", "FUENTE", "FONTE"},
        {63, "CFONT", "CFONT", "CFUENTE"},          {64, "GFONS", "GFONS", "GFONDO"},
        {65, "ESPERA", "ESPERA", "ESPERAR"},        {66, "TANCAR", "CERRAR", "PECHAR"},
        {69, "CTFONS", "CTFONS", "CTFONS"},         {76, "ZFONS", "ZFONS", "ZFONS"},
        {79, "ITEM", "ITEM", "ITEM"},               {85, "CONTROL ON", "CONTROL ON", "CONTROL ON"},
        {86, "CONTROL OFF", "CONTROL OFF", "CONTROL OFF"}, {91, "ZTEXT", "ZTEXT", "ZTEXT"},
    };
    // The keywords above are typed in UTF-8 while the texts hold one byte per letter, so de_utf8
    // converts the expected side first. For number 5 the stored \xE7 has to be raised to the
    // single byte for Ç; upper-casing that handled ASCII alone would fail on it and on PÉ.
    for (const auto& f : files) {
        EXPECT_EQ(cp1252::majuscules(missatges_catala(f.n)), cp1252::de_utf8(f.ca)) << f.n;
        EXPECT_EQ(cp1252::majuscules(missatges_espanyol(f.n)), cp1252::de_utf8(f.es)) << f.n;
        EXPECT_EQ(cp1252::majuscules(missatges_galego(f.n)), cp1252::de_utf8(f.gl)) << f.n;
    }
    EXPECT_EQ(missatges_catala(63), "CFONT");
    idioma() = "galego";
    EXPECT_EQ(missatge(63), "CFUENTE");
    // The espanyol constant is used rather than a typed name, because the UTF-8 spelling is not
    // recognised as a language and would give an empty text.
    idioma() = espanyol;
    EXPECT_EQ(missatge(62), "FUENTE");
}

} // namespace
