#include "text/vbtext.h"

#include <gtest/gtest.h>

using namespace vb;

TEST(VbText, ValTakesTheLeadingNumber)
{
    struct Cas { const char* in; double out; } casos[] = {
        {"", 0}, {"abc", 0}, {"  12abc", 12}, {"-3.5x", -3.5}, {".5", 0.5}, {"+7", 7},
        {"1E3", 1000}, {"2d2", 200}, {"1e", 1}, {"8.2.1", 8.2}, {"&H1F", 31}, {"&HFFFF", -1},
        {"&o17", 15}, {"- 3", 0}, {"\t4", 4}, {"1,5", 1},
    };
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(val(c.in), c.out) << '"' << c.in << '"';
}

TEST(VbText, IntegerConversionSendsHalvesToEven)
{
    struct Cas { double in; int out; } casos[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {2.4999, 2}, {32767.4, 32767}, {-32768, -32768},
    };
    for (const auto& c : casos)
        EXPECT_EQ(*cint(c.in), c.out) << c.in;
    EXPECT_FALSE(cint(32767.5).has_value());
    EXPECT_FALSE(cint(-32769).has_value());
    EXPECT_FALSE(clng(2147483648.0).has_value());
    EXPECT_EQ(*clng(2147483647.0), 2147483647);
    EXPECT_EQ(cint_sat(1e9), 32767);
    EXPECT_EQ(cint_sat(-1e9), -32768);
}

TEST(VbText, StrAndNumbers)
{
    struct Cas { double in; const char* str; const char* num; } casos[] = {
        {32, " 32", "32"}, {0, " 0", "0"}, {-5, "-5", "-5"}, {0.5, " .5", ".5"}, {-0.5, "-.5", "-.5"},
        {1.25, " 1.25", "1.25"}, {1e20, " 1E+20", "1E+20"}, {123456789012345.0, " 123456789012345", "123456789012345"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(str(c.in), c.str);
        EXPECT_EQ(num(c.in), c.num);
    }
    EXPECT_EQ(num_single(0.1f), ".1");
    EXPECT_EQ(str_single(2.5f), " 2.5");
}

TEST(VbText, HexDigits)
{
    EXPECT_EQ(hex2(0), "00");
    EXPECT_EQ(hex2(10), "0A");
    EXPECT_EQ(hex2(255), "FF");
    EXPECT_EQ(hex2(0x1AB), "AB");
    EXPECT_EQ(hex(255), "FF");
    EXPECT_EQ(hex(-1), "FFFFFFFF");
}

TEST(VbText, OneBasedPositions)
{
    EXPECT_EQ(mid("QUIBOLET8.2", 9), "8.2");
    EXPECT_EQ(mid("abc", 2, 1), "b");
    EXPECT_EQ(mid("abc", 4), "");
    EXPECT_EQ(mid("abc", 0), "");
    EXPECT_EQ(mid("abc", 2, 10), "bc");
    EXPECT_EQ(left("abc", 5), "abc");
    EXPECT_EQ(right("abc", 2), "bc");
    EXPECT_EQ(right("abc", -1), "");
    EXPECT_EQ(instr("a|b|c", "|"), 2);
    EXPECT_EQ(instr(3, "a|b|c", "|"), 4);
    EXPECT_EQ(instr(6, "a|b|c", "|"), 0);
    EXPECT_EQ(instr("abc", ""), 1);
    EXPECT_EQ(instr("abc", "x"), 0);
    EXPECT_EQ(instrrev("a.b.c", "."), 4);
    EXPECT_EQ(instrrev("a.b.c", ".", 3), 2);
    EXPECT_EQ(instrrev("abc", "x"), 0);
}

TEST(VbText, TrimRemovesBlanksOnly)
{
    EXPECT_EQ(trim("  a b \t "), "a b \t");
    EXPECT_EQ(ltrim("  a "), "a ");
    EXPECT_EQ(rtrim("  a "), "  a");
    EXPECT_EQ(trim("   "), "");
    EXPECT_EQ(replace("a,b,,c", ",", "^"), "a^b^^c");
    EXPECT_EQ(replace("aaa", "aa", "b"), "ba");
}
