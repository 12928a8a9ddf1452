/*
 * Pins down the text form of numbers and strings in the program's files, in both directions.
 * format_senzill and EscriptorValors produce it; LectorValors and llegir_valor take it apart, one
 * value per call, moving forward through the data. The type of the target decides how a value is
 * converted.
 */
#include "core/fitxer_valors.h"

#include <gtest/gtest.h>

#include <clocale>

TEST(FitxerValors, NumbersAsTheFileWritesThem)
{
    // Written under a locale with a decimal comma: the file never sees it.
    const char* abans = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the string the pointer refers to.
    const std::string guardat = abans ? abans : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    struct Cas {
        float v;
        const char* text;
    } casos[] = {{0, "0"}, {5, "5"}, {-3, "-3"}, {.5f, ".5"}, {-.5f, "-.5"}, {.1f, ".1"}, {1.25f, "1.25"},
                 {600, "600"}, {1e20f, "1E+20"}, {123456.7f, "123456.7"}, {0.3333333f, ".3333333"}};
    for (const auto& c : casos) {
        EXPECT_EQ(format_senzill(c.v), c.text);
        LectorValors f(format_senzill(c.v) + "\r\n");
        float llegit = 99;
        llegir_valor(f, llegit);
        EXPECT_EQ(llegit, c.v) << c.text;
    }
    EscriptorValors w;
    w.text("a\xBB");
    w.enter(-70000);
    w.senzill(2.5f);
    EXPECT_EQ(w.dades(), "\"a\xBB\"\r\n-70000\r\n2.5\r\n");
    std::setlocale(LC_NUMERIC, guardat.c_str());
}

TEST(FitxerValors, ReaderSplitsAsTheClassicInput)
{
    // Commas, "\r\n", a lone "\r" and a lone "\n" all end a value, while the comma inside quotes
    // belongs to the text. The last quote is never closed, so that text runs to the end of the
    // data.
    LectorValors f("  \"a, b\" , 12,\"x\"junk\r\n-.5\r\"#c\"\n\"\"\r\n 7 \r\n\"sense tancar");
    std::string t;
    int16_t i = 0;
    float s = 0;
    int32_t l = 0;
    llegir_valor(f, t);
    EXPECT_EQ(t, "a, b");
    llegir_valor(f, i);
    EXPECT_EQ(i, 12);
    llegir_valor(f, t);
    EXPECT_EQ(t, "x"); // what follows the closing quote is dropped
    llegir_valor(f, s);
    EXPECT_EQ(s, -.5f);
    llegir_valor(f, t); // the comment "#c" is skipped
    EXPECT_EQ(t, "");
    llegir_valor(f, l);
    EXPECT_EQ(l, 7);
    llegir_valor(f, t);
    EXPECT_EQ(t, "sense tancar");
    // Past the end: 0 and empty.
    i = 5;
    t = "x";
    llegir_valor(f, i);
    llegir_valor(f, t);
    EXPECT_EQ(i, 0);
    EXPECT_EQ(t, "");
}

TEST(FitxerValors, ValuesThatDoNotConvertKeepTheTarget)
{
    struct Cas {
        const char* dades;
        int16_t esperat;
    } casos[] = {{"abc", 9}, {"40000", 9}, {"\"12\"", 12}, {"2.5", 2}, {"3.5", 4}, {"-1", -1}, {"1E3", 1000},
                 {"+4", 4}, {"--4", 9}, {"", 0}, {"\"\"", 0}, {"nan", 9}, {"1e400", 9}};
    // 9 is what the target already holds: text that isn't a number or doesn't fit int16_t, such as
    // 40000, leaves it there, while an empty value gives 0. Halves round to the even neighbour, so
    // 2.5 gives 2 and 3.5 gives 4.
    for (const auto& c : casos) {
        LectorValors f(c.dades);
        int16_t v = 9;
        llegir_valor(f, v);
        EXPECT_EQ(v, c.esperat) << c.dades;
    }
    // Comments count only where the exercise file allows them.
    LectorValors f("\"#no\"");
    std::string t;
    llegir_valor(f, t, false);
    EXPECT_EQ(t, "#no");
}
