// The sound engine binding's decisions as values: the split, the tenths, the routing of notifications and the
// keys a recognised name types.
#include "devices/reconeixement_sons.h"
#include "platform/teclat.h"

#include <gtest/gtest.h>

TEST(ReconeixementSons, TheSplitOfTheSoundList)
{
    SonsDividits a = dividir_llista_sons("A");
    EXPECT_FALSE(a.amb_coma);
    EXPECT_EQ(a.nombre, 1);
    EXPECT_EQ(a.llista[1], "A");

    SonsDividits b = dividir_llista_sons("A,I");
    EXPECT_TRUE(b.amb_coma);
    EXPECT_EQ(b.nombre, 2);
    EXPECT_EQ(b.llista[1], "A");
    EXPECT_EQ(b.llista[2], "I");

    SonsDividits c = dividir_llista_sons("1,,3,");
    EXPECT_EQ(c.nombre, 4);
    EXPECT_EQ(c.llista[2], "");
    EXPECT_EQ(c.llista[3], "3");
    EXPECT_EQ(c.llista[4], "");

    std::string quaranta, resta;
    for (int k = 1; k <= 40; ++k) {
        quaranta += (k > 1 ? "," : "") + std::string("s") + std::to_string(k);
        if (k >= 32)
            resta += (k > 32 ? "," : "") + std::string("s") + std::to_string(k);
    }
    SonsDividits d = dividir_llista_sons(quaranta);
    EXPECT_EQ(d.nombre, 32);
    EXPECT_EQ(d.llista[1], "s1");
    EXPECT_EQ(d.llista[31], "s31");
    EXPECT_EQ(d.llista[32], resta);
}

TEST(ReconeixementSons, TheTenthsCorrection)
{
    const std::pair<int16_t, int16_t> casos[] = {{-5, 2}, {0, 2}, {1, 1}, {2, 2}, {14, 14}, {15, 14}, {32767, 14}};
    for (auto [d, esperat] : casos)
        EXPECT_EQ(corregir_decimes(d), esperat) << d;
}

TEST(ReconeixementSons, NotificationRouting)
{
    using A = AccioMissatge;
    struct Cas {
        GanxoMotor ganxo;
        int16_t preparats;
        int32_t w, l;
        A esperat;
    } casos[] = {
        {GanxoMotor::sons, 0, 1, 0, {A::teclejar, 1, 0}},
        {GanxoMotor::sons, -1, 32, 0, {A::teclejar, 32, 0}},
        {GanxoMotor::sons, 0, 0, 77, {}},  // a level report is consumed
        {GanxoMotor::sons, 0, 33, 0, {}},
        {GanxoMotor::sons, 0, -2, 0, {}},
        {GanxoMotor::sons, 0, -1, 0, {A::entrenament_acabat, 0, 0}},
        {GanxoMotor::sons, -1, -1, 0, {}}, // the patterns were ready already
        {GanxoMotor::nivell, 0, 0, 64, {A::nivell, 0, 64}},
        {GanxoMotor::nivell, 0, 5, 0x12345, {A::nivell, 0, 0x2345}},
        {GanxoMotor::nivell, 0, -1, 0xFFFF, {A::nivell, 0, -1}},
        {GanxoMotor::cap, 0, 1, 0, {}},
    };
    for (const Cas& c : casos)
        EXPECT_EQ(encaminar_missatge(c.ganxo, c.preparats, c.w, c.l), c.esperat) << c.w << " " << c.l;
}

TEST(ReconeixementSons, NamesAreTypedLiterally)
{
    using T = TeclaNom;
    using namespace teclat;
    struct Cas {
        const char* nom;
        std::vector<T> tecles;
    } casos[] = {
        {"a1", {{'A', 0}, {'1', 0}}},
        {"B", {{'B', 1}}},
        {"{ESC}", {{'E', 1}, {'S', 1}, {'C', 1}}}, // the braces need AltGr here: skipped
        {"+{ESC}", {{VK_OEM_PLUS, 0}, {'E', 1}, {'S', 1}, {'C', 1}}},
        {"%", {{'5', 1}}},
        {"~", {}},
        {"^{F4}", {{VK_OEM_1, 1}, {'F', 1}, {'4', 0}}},
        {"\x1B\r\t\x7F", {}},
        {"\xF1", {{VK_OEM_3, 0}}}, // ñ
    };
    for (const Cas& c : casos)
        EXPECT_EQ(tecles_del_nom(c.nom), c.tecles) << c.nom;
}
