#include "platform/teclat.h"

#include "text/cp1252.h"

#include <Qt>
#include <algorithm>
#include <gtest/gtest.h>

using namespace teclat;

namespace {
std::u16string u(const char* utf8)
{
    QString q = QString::fromUtf8(utf8);
    return std::u16string(reinterpret_cast<const char16_t*>(q.utf16()), size_t(q.size()));
}
} // namespace

TEST(Teclat, VirtualKeysAndScanCodesBothWays)
{
    struct Cas { uint32_t vk, scan; } casos[] = {
        {'A', 0x1E}, {'B', 0x30}, {'Q', 0x10}, {'M', 0x32}, {'1', 0x02}, {'0', 0x0B}, {VK_SPACE, 0x39},
        {VK_ESCAPE, 0x01}, {VK_RETURN, 0x1C}, {VK_BACK, 0x0E}, {VK_TAB, 0x0F}, {VK_SHIFT, 0x2A},
        {VK_CONTROL, 0x1D}, {VK_MENU, 0x38}, {VK_CAPITAL, 0x3A}, {VK_F1, 0x3B}, {VK_F1 + 9, 0x44},
        {VK_F1 + 10, 0x57}, {VK_F1 + 11, 0x58}, {VK_UP, 0x48}, {VK_DOWN, 0x50}, {VK_LEFT, 0x4B},
        {VK_RIGHT, 0x4D}, {VK_HOME, 0x47}, {VK_END, 0x4F}, {VK_PRIOR, 0x49}, {VK_NEXT, 0x51},
        {VK_INSERT, 0x52}, {VK_DELETE, 0x53}, {VK_NUMLOCK, 0x45}, {VK_SCROLL, 0x46}, {VK_LWIN, 0x5B},
        {VK_RWIN, 0x5C}, {VK_APPS, 0x5D}, {VK_OEM_3, 0x27}, {VK_OEM_102, 0x56}, {VK_OEM_MINUS, 0x35},
        {VK_MULTIPLY, 0x37}, {VK_SUBTRACT, 0x4A}, {VK_ADD, 0x4E},
    };
    for (auto c : casos) {
        EXPECT_EQ(map_virtual_key(c.vk, 0), c.scan) << c.vk;
        EXPECT_EQ(map_virtual_key(c.scan, 1), c.vk) << c.scan;
    }
    // One way only: keys that share a scan code with another, and the keypad's digits.
    struct Un { uint32_t vk, scan; } un[] = {{VK_NUMPAD0, 0x52}, {VK_NUMPAD0 + 8, 0x48}, {VK_DECIMAL, 0x53},
                                             {VK_DIVIDE, 0x35}, {VK_PAUSE, 0x45}, {VK_RSHIFT, 0x36},
                                             {VK_RCONTROL, 0x1D}};
    for (auto c : un)
        EXPECT_EQ(map_virtual_key(c.vk, 0), c.scan) << c.vk;
    EXPECT_EQ(map_virtual_key(0x36, 1), VK_SHIFT);
    EXPECT_EQ(map_virtual_key(0, 0), 0u);
    EXPECT_EQ(map_virtual_key(0x1234, 0), 0u);
    EXPECT_EQ(map_virtual_key(0x55, 1), 0u);
    EXPECT_EQ(map_virtual_key(0xFF, 1), 0u);
    EXPECT_EQ(map_virtual_key('A', 2), 0u);
}

TEST(Teclat, OemKeyScanGivesTheKeyAndShiftOfACharacter)
{
    struct Cas { const char* text; uint32_t resultat; } casos[] = {
        {"a", 0x1E}, {"A", 0x1001E}, {"1", 0x02}, {"!", 0x10002}, {" ", 0x39}, {"ñ", 0x27}, {"Ñ", 0x10027},
        {"ç", 0x2B}, {"'", 0x0C}, {"?", 0x1000C}, {"¡", 0x0D}, {"¿", 0x1000D}, {"º", 0x29}, {"ª", 0x10029},
        {"+", 0x1B}, {"*", 0x1001B}, {"-", 0x35}, {"_", 0x10035}, {"<", 0x56}, {">", 0x10056}, {"·", 0x10004},
        {"`", 0x1A}, {"´", 0x28}, {"\r", 0x1C}, {"\t", 0x0F},
        // AltGr characters and characters of no key: all bits set.
        {"#", 0xFFFFFFFF}, {"@", 0xFFFFFFFF}, {"\\", 0xFFFFFFFF}, {"{", 0xFFFFFFFF}, {"é", 0xFFFFFFFF},
        {"\x01", 0xFFFFFFFF},
    };
    for (auto c : casos) {
        const std::string oem = char_to_oem(cp1252::de_utf8(c.text));
        ASSERT_EQ(oem.size(), 1u) << c.text;
        EXPECT_EQ(oem_key_scan(static_cast<unsigned char>(oem[0])), c.resultat) << c.text;
    }
}

TEST(Teclat, CharToOemUsesCodePage850)
{
    EXPECT_EQ(char_to_oem("abc #{}"), "abc #{}");
    EXPECT_EQ(char_to_oem("ñÑçÇáéíóúü·ºª¡¿"_cp), "\xA4\xA5\x87\x80\xA0\x82\xA1\xA2\xA3\x81\xFA\xA7\xA6\xAD\xA8");
    EXPECT_EQ(char_to_oem("\x83"), "\x9F");     // ƒ
    EXPECT_EQ(char_to_oem("\x80\x99"), "??");   // € and ™ have no place in 850
    // Every Latin-1 character has one, and no two share it.
    std::string tots;
    for (int b = 0xA0; b <= 0xFF; ++b)
        tots.push_back(static_cast<char>(b));
    std::string oem = char_to_oem(tots);
    std::sort(oem.begin(), oem.end());
    EXPECT_EQ(std::adjacent_find(oem.begin(), oem.end()), oem.end());
}

TEST(Teclat, KeyNamesAreOneCharacterLongerOrNone)
{
    struct Cas { int scan; const char* nom; } un[] = {
        {0x1E, "A"}, {0x30, "B"}, {0x02, "1"}, {0x0C, "'"}, {0x0D, "¡"}, {0x1B, "+"}, {0x27, "Ñ"},
        {0x29, "º"}, {0x2B, "Ç"}, {0x33, ","}, {0x34, "."}, {0x35, "-"}, {0x56, "<"},
    };
    for (auto c : un)
        EXPECT_EQ(nom_tecla(c.scan << 16), cp1252::de_utf8(c.nom)) << c.scan;
    for (int s : {0x01, 0x0E, 0x0F, 0x1A, 0x1C, 0x1D, 0x28, 0x2A, 0x36, 0x38, 0x39, 0x3B, 0x45, 0x48, 0x52, 0x53,
                  0x57, 0x5B, 0x5D})
        EXPECT_GT(nom_tecla(s << 16).size(), 1u) << s;
    for (int s : {0x00, 0x55, 0x59, 0x7F, 0x80, 0xFF})
        EXPECT_EQ(nom_tecla(s << 16), "") << s;
    EXPECT_EQ(nom_tecla((0x1E << 16) | (1 << 24)), "A"); // the extended bit is not looked at
}

TEST(Teclat, QtKeysThroughTheTables)
{
    struct Cas { int key; unsigned mods; const char* text; uint16_t vk; uint8_t scan; } casos[] = {
        {Qt::Key_A, 0, "a", 'A', 0x1E},
        {Qt::Key_A, Qt::ShiftModifier, "A", 'A', 0x1E},
        {Qt::Key_Z, Qt::ControlModifier, "\x1a", 'Z', 0x2C},
        {Qt::Key_5, 0, "5", '5', 0x06},
        {Qt::Key_Exclam, Qt::ShiftModifier, "!", '1', 0x02},
        {Qt::Key_NumberSign, Qt::GroupSwitchModifier, "#", '3', 0x04},
        {Qt::Key_At, Qt::GroupSwitchModifier, "@", '2', 0x03},
        {Qt::Key_Backslash, Qt::GroupSwitchModifier, "\\", VK_OEM_5, 0x29},
        {Qt::Key_BracketLeft, Qt::GroupSwitchModifier, "[", VK_OEM_1, 0x1A},
        {Qt::Key_Ntilde, 0, "ñ", VK_OEM_3, 0x27},
        {Qt::Key_Ntilde, Qt::ShiftModifier, "Ñ", VK_OEM_3, 0x27},
        {Qt::Key_Ccedilla, 0, "ç", VK_OEM_2, 0x2B},
        {Qt::Key_exclamdown, 0, "¡", VK_OEM_6, 0x0D},
        {Qt::Key_questiondown, Qt::ShiftModifier, "¿", VK_OEM_6, 0x0D},
        {Qt::Key_Apostrophe, 0, "'", VK_OEM_4, 0x0C},
        {Qt::Key_Question, Qt::ShiftModifier, "?", VK_OEM_4, 0x0C},
        {Qt::Key_masculine, 0, "º", VK_OEM_5, 0x29},
        {Qt::Key_Plus, 0, "+", VK_OEM_PLUS, 0x1B},
        {Qt::Key_Asterisk, Qt::ShiftModifier, "*", VK_OEM_PLUS, 0x1B},
        {Qt::Key_Minus, 0, "-", VK_OEM_MINUS, 0x35},
        {Qt::Key_Comma, 0, ",", VK_OEM_COMMA, 0x33},
        {Qt::Key_Colon, Qt::ShiftModifier, ":", VK_OEM_PERIOD, 0x34},
        {Qt::Key_Less, 0, "<", VK_OEM_102, 0x56},
        {Qt::Key_Slash, Qt::ShiftModifier, "/", '7', 0x08},
        {Qt::Key_Dead_Acute, 0, "", VK_OEM_7, 0x28},
        {Qt::Key_Dead_Grave, 0, "", VK_OEM_1, 0x1A},
        {Qt::Key_Aacute, 0, "á", 'A', 0x1E},
        {Qt::Key_Space, 0, " ", VK_SPACE, 0x39},
        {Qt::Key_Escape, 0, "\x1b", VK_ESCAPE, 0x01},
        {Qt::Key_Return, 0, "\r", VK_RETURN, 0x1C},
        {Qt::Key_Enter, Qt::KeypadModifier, "\r", VK_RETURN, 0x1C},
        {Qt::Key_Backtab, Qt::ShiftModifier, "", VK_TAB, 0x0F},
        {Qt::Key_Shift, Qt::ShiftModifier, "", VK_SHIFT, 0x2A},
        {Qt::Key_Control, Qt::ControlModifier, "", VK_CONTROL, 0x1D},
        {Qt::Key_AltGr, 0, "", VK_CONTROL, 0x1D},
        {Qt::Key_Alt, Qt::AltModifier, "", VK_MENU, 0x38},
        {Qt::Key_Meta, Qt::MetaModifier, "", VK_LWIN, 0x5B},
        {Qt::Key_Menu, 0, "", VK_APPS, 0x5D},
        {Qt::Key_F1, 0, "", VK_F1, 0x3B},
        {Qt::Key_F12, 0, "", VK_F1 + 11, 0x58},
        {Qt::Key_Up, 0, "", VK_UP, 0x48},
        {Qt::Key_Left, Qt::KeypadModifier, "", VK_LEFT, 0x4B},
        {Qt::Key_PageDown, 0, "", VK_NEXT, 0x51},
        {Qt::Key_Delete, 0, "\x7f", VK_DELETE, 0x53},
        {Qt::Key_7, Qt::KeypadModifier, "7", VK_NUMPAD0 + 7, 0x47},
        {Qt::Key_0, Qt::KeypadModifier, "0", VK_NUMPAD0, 0x52},
        {Qt::Key_Plus, Qt::KeypadModifier, "+", VK_ADD, 0x4E},
        {Qt::Key_Minus, Qt::KeypadModifier, "-", VK_SUBTRACT, 0x4A},
        {Qt::Key_Asterisk, Qt::KeypadModifier, "*", VK_MULTIPLY, 0x37},
        {Qt::Key_Slash, Qt::KeypadModifier, "/", VK_DIVIDE, 0x35},
        {Qt::Key_Period, Qt::KeypadModifier, ".", VK_DECIMAL, 0x53},
        {Qt::Key_Pause, 0, "", VK_PAUSE, 0x45},
        {Qt::Key_unknown, 0, "", 0, 0},
        {0x20AC, Qt::GroupSwitchModifier, "€", '5', 0x06},
    };
    for (auto c : casos) {
        TeclaWindows t = de_qt(c.key, c.mods, u(c.text));
        EXPECT_EQ(t.vk, c.vk) << c.text << " key " << std::hex << c.key;
        EXPECT_EQ(t.scan, c.scan) << c.text << " key " << std::hex << c.key;
    }
}

TEST(Teclat, NativeKeyCodesOfTheMainBlockGiveThePhysicalKey)
{
    // The key left of S on a French layout types "q": the code is the key's place, as on Windows.
    TeclaWindows t = de_qt(Qt::Key_Q, 0, u("q"), 38);
    EXPECT_EQ(t.vk, 'A');
    EXPECT_EQ(t.scan, 0x1E);
    // The keypad's 7 keeps its own virtual key, which maps to the same scan code.
    t = de_qt(Qt::Key_7, Qt::KeypadModifier, u("7"), 79);
    EXPECT_EQ(t.vk, VK_NUMPAD0 + 7);
    EXPECT_EQ(t.scan, 0x47);
    // Right Shift is Shift to the key handlers.
    t = de_qt(Qt::Key_Shift, Qt::ShiftModifier, u(""), 62);
    EXPECT_EQ(t.vk, VK_SHIFT);
    EXPECT_EQ(t.scan, 0x36);
    // Extended keys (X11 codes past the main block) keep the table path.
    t = de_qt(Qt::Key_Up, 0, u(""), 111);
    EXPECT_EQ(t.vk, VK_UP);
    EXPECT_EQ(t.scan, 0x48);
    t = de_qt(Qt::Key_Control, Qt::ControlModifier, u(""), 105);
    EXPECT_EQ(t.vk, VK_CONTROL);
    EXPECT_EQ(t.scan, 0x1D);
}
