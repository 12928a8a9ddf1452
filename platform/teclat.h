#pragma once
// The keyboard services the action codes rest on, for the Spanish (ISO) layout of the program's users: virtual
// keys and set-1 scan codes both ways, the scan code of a typed character, the layout's name of a key, and the
// 8-bit to OEM (850) code-page conversion. The tables are fixed so that codes stored in exercise files mean the
// same keys on every machine. Characters are Windows-1252 bytes; OEM characters are code page 850 bytes.
#include <cstdint>
#include <string>
#include <string_view>

class QKeyEvent;

namespace teclat {

// Windows virtual-key numbers the program names.
enum : uint16_t {
    VK_BACK = 0x08, VK_TAB = 0x09, VK_CLEAR = 0x0C, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11,
    VK_MENU = 0x12, VK_PAUSE = 0x13, VK_CAPITAL = 0x14, VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21,
    VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28,
    VK_SNAPSHOT = 0x2C, VK_INSERT = 0x2D, VK_DELETE = 0x2E, VK_LWIN = 0x5B, VK_RWIN = 0x5C, VK_APPS = 0x5D,
    VK_NUMPAD0 = 0x60, VK_MULTIPLY = 0x6A, VK_ADD = 0x6B, VK_SEPARATOR = 0x6C, VK_SUBTRACT = 0x6D,
    VK_DECIMAL = 0x6E, VK_DIVIDE = 0x6F, VK_F1 = 0x70, VK_F24 = 0x87, VK_NUMLOCK = 0x90, VK_SCROLL = 0x91,
    VK_LSHIFT = 0xA0, VK_RSHIFT = 0xA1, VK_LCONTROL = 0xA2, VK_RCONTROL = 0xA3, VK_LMENU = 0xA4, VK_RMENU = 0xA5,
    VK_OEM_1 = 0xBA, VK_OEM_PLUS = 0xBB, VK_OEM_COMMA = 0xBC, VK_OEM_MINUS = 0xBD, VK_OEM_PERIOD = 0xBE,
    VK_OEM_2 = 0xBF, VK_OEM_3 = 0xC0, VK_OEM_4 = 0xDB, VK_OEM_5 = 0xDC, VK_OEM_6 = 0xDD, VK_OEM_7 = 0xDE,
    VK_OEM_102 = 0xE2,
};

// MapVirtualKey: tipus 0 virtual key to scan code, 1 scan code to virtual key; 0 when there is none.
uint32_t map_virtual_key(uint32_t codi, uint32_t tipus);
// OemKeyScan: low byte the scan code of the key that types the OEM character, bit 16 set when it needs Shift;
// all bits set when no key types it with at most Shift.
uint32_t oem_key_scan(unsigned char oem);
// GetKeyNameText for a key-data word (scan code in bits 16..23, the extended bit ignored): a character key's
// one-character name, a longer name for the others, "" when the layout names no key there. Windows-1252 bytes.
std::string nom_tecla(int32_t dades);
// CharToOem: Windows-1252 to code page 850, one byte for one; a character 850 lacks becomes "?".
std::string char_to_oem(std::string_view text);

// A key event as the program's key handlers see it: the virtual key and the set-1 scan code of the key.
struct TeclaWindows {
    uint16_t vk = 0;
    uint8_t scan = 0;
};

// From a Qt key event. The platform's own scan code is used when it gives one for a key of the main block
// (X11 and Wayland key codes are the set-1 codes plus 8 there); otherwise the key, its modifiers and its text
// are read through the layout tables. A key the tables do not know gives vk 0.
TeclaWindows de_qt(const QKeyEvent& event);
// The same from a Qt::Key, Qt keyboard modifiers, the event's text (UTF-16) and an X11/evdev key code
// (0 when the platform gives none).
TeclaWindows de_qt(int key, unsigned modificadors, const std::u16string& text, uint32_t codi_x11 = 0);

} // namespace teclat
