#include "text/cp1252.h"

#include <gtest/gtest.h>

TEST(Cp1252, EveryByteSurvivesTheQStringEdge)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    QString q = cp1252::a_qstring(all);
    ASSERT_EQ(q.size(), 256);
    EXPECT_EQ(cp1252::de_qstring(q), all);
    // The undefined bytes keep the code point of their own number; the defined ones are the real characters.
    for (int b : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        EXPECT_EQ(q.at(b).unicode(), b);
    EXPECT_EQ(q.at(0x80).unicode(), 0x20AC);
    EXPECT_EQ(q.at(0xBB), QChar(0xBB));
}

TEST(Cp1252, Utf8LiteralsBecomeSingleBytes)
{
    EXPECT_EQ("Sèrie"_cp, std::string("S\xE8rie"));
    EXPECT_EQ("€»µ±"_cp, std::string("\x80\xBB\xB5\xB1"));
    EXPECT_EQ(cp1252::a_utf8("S\xE8rie"), "Sèrie");
    EXPECT_EQ(cp1252::de_qstring(QStringLiteral("a\u4E2Db")), "a?b"); // outside Windows-1252
}

TEST(Cp1252, UpperCaseKeepsMicroAndSharpS)
{
    struct Cas { std::string in; std::string out; } casos[] = {
        {"capçalera"_cp, "CAP\xC7" "ALERA"},
        {"p\xE9", "P\xC9"},
        {"\xB5\xDF\xF7", "\xB5\xDF\xF7"},          // µ, ß and ÷ never change
        {"\x9A\x9C\x9E\xFF", "\x8A\x8C\x8E\x9F"}, // š œ ž ÿ
        {"\xBB|\xB1", "\xBB|\xB1"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(cp1252::majuscules(c.in), c.out) << c.in;
    EXPECT_EQ(cp1252::minuscules("\x8A\xC7\x9F"), "\x9A\xE7\xFF");
}

// A name is kept only when every character of it survives the trip to bytes and back; the first one that does
// not is the one a refusal names.
TEST(Cp1252, FirstCharacterANameCannotKeep)
{
    struct Cas {
        QString nom;
        std::optional<char32_t> primer;
        const char* dit;
    } casos[] = {
        {QString(), std::nullopt, ""},
        {QStringLiteral("Classe de l'Àngels ñ €‰ œ.qbl"), std::nullopt, ""},
        {QStringLiteral("a?b.png"), std::nullopt, ""},
        {cp1252::a_qstring("\x81\x8D\x8F\x90\x9D"), std::nullopt, ""}, // the undefined bytes come back whole
        {QStringLiteral("Ελλάδα"), U'Ε', "U+0395"},
        {QStringLiteral("ok Ωμέγα.png"), U'Ω', "U+03A9"},
        {QStringLiteral("x\u0100"), U'\u0100', "U+0100"},
        {QStringLiteral("música 🎵.wav"), U'\U0001F3B5', "U+1F3B5"},
        {QString(QChar(0xD800)) + QStringLiteral("a"), char32_t(0xD800), "U+D800"}, // a lone surrogate
    };
    for (const Cas& c : casos) {
        EXPECT_EQ(cp1252::primer_no_representable(c.nom), c.primer) << c.nom.toStdString();
        // Exactly the names that de_qstring would change.
        EXPECT_EQ(!c.primer.has_value(), cp1252::a_qstring(cp1252::de_qstring(c.nom)) == c.nom) << c.nom.toStdString();
        if (c.primer) {
            EXPECT_EQ(cp1252::nom_caracter(*c.primer), c.dit);
        }
    }
}
