/*
 * Answers keyboard questions from one constant table indexed by set-1 scan code, and turns Qt key
 * events into a virtual key plus scan code. Lookups by scan code index the table directly; lookups
 * by character or virtual key walk it upwards from 1 and stop at the first match, so when two keys
 * qualify the lower scan code wins. A short second list covers virtual keys the table lacks. For
 * an event, the key code and text give a first answer, which the physical key position may then
 * correct. Names and text leave as single-byte strings, converted through code-page tables.
 */
#include "platform/teclat.h"

#include "text/cp1252.h"

#include <QChar>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QString>

#include <array>

namespace teclat {
namespace {

// Zero marks an empty column, so a search for character 0 would match keys that type nothing;
// scan_de_caracter turns it away first.
constexpr char32_t cap = 0;

// One key of the layout, by set-1 scan code: its virtual key, the characters it types alone, with Shift and
// with AltGr (0 = none), and the layout's name of the key (UTF-8 here; "" = the layout names no key there).
// The keypad's characters are not listed: a typed character always names the key of the main block.
struct Tecla {
    // 0 marks a scan code without a key, which is why 0 also serves as the "no key" answer of the
    // lookups.
    uint16_t vk;
    char32_t normal, majuscula, altgr;
    const char* nom;
};

// Dead keys type their accent only together with the next key; they are named by the accent, as a word.
constexpr std::array<Tecla, 0x80> fer_taula()
{
    std::array<Tecla, 0x80> t{};
    // Value initialisation leaves nom null, and nom_tecla reads its first character unchecked, so
    // every entry gets an empty string before the real keys are filled in.
    for (auto& k : t)
        k = {0, cap, cap, cap, ""};
    t[0x01] = {VK_ESCAPE, 0x1B, cap, cap, "ESC"};
    t[0x02] = {'1', U'1', U'!', U'|', "1"};
    t[0x03] = {'2', U'2', U'"', U'@', "2"};
    t[0x04] = {'3', U'3', U'·', U'#', "3"};
    t[0x05] = {'4', U'4', U'$', U'~', "4"};
    t[0x06] = {'5', U'5', U'%', U'€', "5"};
    t[0x07] = {'6', U'6', U'&', U'¬', "6"};
    t[0x08] = {'7', U'7', U'/', cap, "7"};
    t[0x09] = {'8', U'8', U'(', cap, "8"};
    t[0x0A] = {'9', U'9', U')', cap, "9"};
    t[0x0B] = {'0', U'0', U'=', cap, "0"};
    t[0x0C] = {VK_OEM_4, U'\'', U'?', cap, "'"};
    t[0x0D] = {VK_OEM_6, U'¡', U'¿', cap, "¡"};
    t[0x0E] = {VK_BACK, 0x08, cap, cap, "RETROCESO"};
    t[0x0F] = {VK_TAB, 0x09, cap, cap, "TABULADOR"};
    const char* fila_q = "QWERTYUIOP";
    // A letter's virtual key is its capital's ASCII code, and adding 32 gives the small letter: i
    // = 2 puts vk 0x45 at 0x12, with 'e' alone and 'E' with Shift. The empty name makes nom_tecla
    // fall back on the capital.
    for (int i = 0; i < 10; ++i)
        t[0x10 + i] = {uint16_t(fila_q[i]), char32_t(fila_q[i] + 32), char32_t(fila_q[i]), cap, ""};
    // Must follow the loop, which clears the AltGr column. The euro sign is also on 0x06, and a
    // search by character reaches that key first.
    t[0x12].altgr = U'€';
    t[0x1A] = {VK_OEM_1, U'`', U'^', U'[', "ACENTO GRAVE"};
    t[0x1B] = {VK_OEM_PLUS, U'+', U'*', U']', "+"};
    t[0x1C] = {VK_RETURN, 0x0D, cap, cap, "ENTRAR"};
    t[0x1D] = {VK_CONTROL, cap, cap, cap, "CTRL"};
    const char* fila_a = "ASDFGHJKL";
    for (int i = 0; i < 9; ++i)
        t[0x1E + i] = {uint16_t(fila_a[i]), char32_t(fila_a[i] + 32), char32_t(fila_a[i]), cap, ""};
    t[0x27] = {VK_OEM_3, U'ñ', U'Ñ', cap, "Ñ"};
    t[0x28] = {VK_OEM_7, U'´', U'¨', U'{', "ACENTO AGUDO"};
    t[0x29] = {VK_OEM_5, U'º', U'ª', U'\\', "º"};
    t[0x2A] = {VK_SHIFT, cap, cap, cap, "MAYÚSCULAS"};
    t[0x2B] = {VK_OEM_2, U'ç', U'Ç', U'}', "Ç"};
    const char* fila_z = "ZXCVBNM";
    for (int i = 0; i < 7; ++i)
        t[0x2C + i] = {uint16_t(fila_z[i]), char32_t(fila_z[i] + 32), char32_t(fila_z[i]), cap, ""};
    t[0x33] = {VK_OEM_COMMA, U',', U';', cap, ","};
    t[0x34] = {VK_OEM_PERIOD, U'.', U':', cap, "."};
    t[0x35] = {VK_OEM_MINUS, U'-', U'_', cap, "-"};
    // Shares VK_SHIFT with 0x2A, so only the scan code tells the two apart: the virtual key alone
    // leads back to 0x2A.
    t[0x36] = {VK_SHIFT, cap, cap, cap, "MAYÚSCULAS DERECHA"};
    t[0x37] = {VK_MULTIPLY, cap, cap, cap, "* (TECLADO NUMÉRICO)"};
    t[0x38] = {VK_MENU, cap, cap, cap, "ALT"};
    t[0x39] = {VK_SPACE, U' ', U' ', cap, "ESPACIO"};
    t[0x3A] = {VK_CAPITAL, cap, cap, cap, "BLOQ MAYÚS"};
    const char* noms_f[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10"};
    for (int i = 0; i < 10; ++i)
        t[0x3B + i] = {uint16_t(VK_F1 + i), cap, cap, cap, noms_f[i]};
    // VK_PAUSE also reaches 0x45, through extres, but 0x45 maps back to VK_NUMLOCK.
    t[0x45] = {VK_NUMLOCK, cap, cap, cap, "PAUSA"};
    t[0x46] = {VK_SCROLL, cap, cap, cap, "BLOQ DESPL"};
    // The keypad's digit keys carry their navigation virtual keys here, and the digits arrive
    // through extres: VK_NUMPAD0 + 7 gives 0x47, while 0x47 gives back VK_HOME.
    t[0x47] = {VK_HOME, cap, cap, cap, "7 (TECLADO NUMÉRICO)"};
    t[0x48] = {VK_UP, cap, cap, cap, "8 (TECLADO NUMÉRICO)"};
    t[0x49] = {VK_PRIOR, cap, cap, cap, "9 (TECLADO NUMÉRICO)"};
    t[0x4A] = {VK_SUBTRACT, cap, cap, cap, "- (TECLADO NUMÉRICO)"};
    t[0x4B] = {VK_LEFT, cap, cap, cap, "4 (TECLADO NUMÉRICO)"};
    t[0x4C] = {VK_CLEAR, cap, cap, cap, "5 (TECLADO NUMÉRICO)"};
    t[0x4D] = {VK_RIGHT, cap, cap, cap, "6 (TECLADO NUMÉRICO)"};
    t[0x4E] = {VK_ADD, cap, cap, cap, "+ (TECLADO NUMÉRICO)"};
    t[0x4F] = {VK_END, cap, cap, cap, "1 (TECLADO NUMÉRICO)"};
    t[0x50] = {VK_DOWN, cap, cap, cap, "2 (TECLADO NUMÉRICO)"};
    t[0x51] = {VK_NEXT, cap, cap, cap, "3 (TECLADO NUMÉRICO)"};
    t[0x52] = {VK_INSERT, cap, cap, cap, "0 (TECLADO NUMÉRICO)"};
    t[0x53] = {VK_DELETE, cap, cap, cap, "SUPR (TECLADO NUMÉRICO)"};
    t[0x54] = {VK_SNAPSHOT, cap, cap, cap, "PET SIS"};
    t[0x56] = {VK_OEM_102, U'<', U'>', cap, "<"};
    t[0x57] = {VK_F1 + 10, cap, cap, cap, "F11"};
    t[0x58] = {VK_F1 + 11, cap, cap, cap, "F12"};
    // The Windows keys are named here so that their key names come back in action texts.
    t[0x5B] = {VK_LWIN, cap, cap, cap, "WINDOWS IZQUIERDA"};
    t[0x5C] = {VK_RWIN, cap, cap, cap, "WINDOWS DERECHA"};
    t[0x5D] = {VK_APPS, cap, cap, cap, "APLICACIÓN"};
    const char* noms_f13[] = {"F13", "F14", "F15", "F16", "F17", "F18", "F19", "F20", "F21", "F22", "F23"};
    // F13 to F23 fill 0x64 to 0x6E with virtual keys 0x7C to 0x86. F24 does not continue the run,
    // so it is set on its own at 0x76.
    for (int i = 0; i < 11; ++i)
        t[0x64 + i] = {uint16_t(VK_F1 + 12 + i), cap, cap, cap, noms_f13[i]};
    t[0x76] = {VK_F24, cap, cap, cap, "F24"};
    return t;
}

constexpr std::array<Tecla, 0x80> taula = fer_taula();

// Virtual keys that no scan code of the table maps back to, and the scan code each gives.
struct Extra {
    uint16_t vk;
    uint8_t scan;
};
// These entries work one way only: map_virtual_key reads them when the table has no match, and the
// way back gives the table's key. VK_DIVIDE leads to 0x35, but 0x35 leads to VK_OEM_MINUS.
constexpr Extra extres[] = {
    {VK_NUMPAD0 + 0, 0x52}, {VK_NUMPAD0 + 1, 0x4F}, {VK_NUMPAD0 + 2, 0x50}, {VK_NUMPAD0 + 3, 0x51},
    {VK_NUMPAD0 + 4, 0x4B}, {VK_NUMPAD0 + 5, 0x4C}, {VK_NUMPAD0 + 6, 0x4D}, {VK_NUMPAD0 + 7, 0x47},
    {VK_NUMPAD0 + 8, 0x48}, {VK_NUMPAD0 + 9, 0x49}, {VK_DECIMAL, 0x53},       {VK_DIVIDE, 0x35},
    {VK_PAUSE, 0x45},       {VK_LSHIFT, 0x2A},      {VK_RSHIFT, 0x36},        {VK_LCONTROL, 0x1D},
    {VK_RCONTROL, 0x1D},    {VK_LMENU, 0x38},       {VK_RMENU, 0x38},
};

// Code page 850, 0x80..0xFF.
constexpr char16_t cp850[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C,
    0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, 0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6,
    0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

// The lower half equals ASCII and needs no table; the upper half is indexed from 0x80, so byte
// 0xA4 reads entry 36, which is 0x00F1 (ñ).
char32_t unicode_oem(unsigned char b) { return b < 0x80 ? char32_t(b) : char32_t(cp850[b - 0x80]); }

// Columns: 0 alone, 1 Shift, 2 AltGr.
char32_t caracter(const Tecla& k, int columna)
{
    return columna == 0 ? k.normal : (columna == 1 ? k.majuscula : k.altgr);
}

// 0x35 is left out although VK_DIVIDE maps to it, because in the table that code is the main
// block's minus key, which searches by character must find.
bool es_teclat_numeric(int scan) { return scan == 0x37 || (scan >= 0x47 && scan <= 0x53); }

// The key that types character c, looking at the columns in the order given; -1 when none.
int scan_de_caracter(char32_t c, const std::array<int, 3>& columnes)
{
    // Without this, a 0 would equal the empty column of the first key that types nothing alone,
    // 0x1D, and come back as Ctrl.
    if (c == 0)
        return -1;
    // The column loop is the outer one, so a match in an earlier column beats a lower scan code in
    // a later one. Scan code 0 is skipped because it holds no key.
    for (int col : columnes)
        for (int s = 1; s < 0x80; ++s)
            if (!es_teclat_numeric(s) && caracter(taula[size_t(s)], col) == c)
                return s;
    return -1;
}

// The range check lets callers pass on the -1 of a failed scan_de_caracter and get 0, the same
// answer as for an unassigned scan code.
uint16_t vk_de_scan(int scan) { return scan >= 0 && scan < 0x80 ? taula[size_t(scan)].vk : 0; }

} // namespace

uint32_t map_virtual_key(uint32_t codi, uint32_t tipus)
{
    if (tipus == 0) {
        // Unassigned entries have vk 0, so a search for 0 would stop at the first of them, 0x55,
        // instead of reporting no key.
        if (codi == 0 || codi > 0xFF)
            return 0;
        for (int s = 1; s < 0x80; ++s)
            if (taula[size_t(s)].vk == codi)
                return uint32_t(s);
        // Tried after the table, so an entry here can never displace a key that the table itself
        // gives.
        for (const auto& e : extres)
            if (e.vk == codi)
                return e.scan;
        return 0;
    }
    // Only the table is read in this direction, so left and right variants come back as the
    // general key: 0x2A gives VK_SHIFT, not VK_LSHIFT.
    if (tipus == 1)
        return codi < 0x80 ? taula[codi].vk : 0;
    return 0;
}

uint32_t oem_key_scan(unsigned char oem)
{
    char32_t c = unicode_oem(oem);
    // The unshifted column goes first, so the space, which is in both, is reported without the
    // Shift bit. A double quote is found only in column 1, at 0x03, and gives 0x10003. AltGr is
    // not searched, so '@' ends in all bits set.
    for (int col : {0, 1})
        for (int s = 1; s < 0x80; ++s)
            if (!es_teclat_numeric(s) && caracter(taula[size_t(s)], col) == c)
                return uint32_t(s) | (col == 1 ? 0x10000u : 0u);
    return 0xFFFFFFFFu;
}

std::string nom_tecla(int32_t dades)
{
    // The mask drops the extended bit (24) and all above it, so 0x01470000 and 0x00470000 both
    // name key 0x47. The table has 0x80 entries, hence the bound that follows.
    uint32_t scan = (uint32_t(dades) >> 16) & 0xFF;
    if (scan >= 0x80)
        return {};
    const Tecla& k = taula[scan];
    if (k.nom[0])
        return cp1252::de_utf8(k.nom);
    // Letter keys are named by their capital letter.
    if (k.majuscula >= U'A' && k.majuscula <= U'Z')
        return std::string(1, char(k.majuscula));
    return {};
}

std::string char_to_oem(std::string_view text)
{
    // Built once, on the first call, by inverting unicode_oem for each Windows-1252 byte; later
    // calls only index it.
    static const std::array<unsigned char, 256> taula_oem = [] {
        std::array<unsigned char, 256> t{};
        for (int b = 0; b < 256; ++b) {
            char32_t u = cp1252::a_unicode(static_cast<unsigned char>(b));
            // Set before the search, so it stays when no code page 850 byte has the character, as
            // with the euro sign.
            t[size_t(b)] = '?';
            for (int o = 0; o < 256; ++o)
                if (unicode_oem(static_cast<unsigned char>(o)) == u) {
                    t[size_t(b)] = static_cast<unsigned char>(o);
                    break;
                }
        }
        return t;
    }();
    std::string out(text);
    // The cast to unsigned char matters: where char is signed, a byte such as 0xF1 would otherwise
    // become a huge index.
    for (auto& ch : out)
        ch = static_cast<char>(taula_oem[static_cast<unsigned char>(ch)]);
    return out;
}

// Works in stages, each run only while vk is still 0: keypad keys, then keys known by their Qt
// code, then characters looked up in the layout. A platform key code, when given, has the last
// word on the scan code.
TeclaWindows de_qt(int key, unsigned modificadors, const std::u16string& text, uint32_t codi_x11)
{
    const bool teclat_numeric = (modificadors & Qt::KeypadModifier) != 0;
    uint16_t vk = 0;
    // Keypad keys not listed here, such as Home or Enter, leave vk at 0 and are resolved with the
    // ordinary keys below.
    if (teclat_numeric) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            vk = uint16_t(VK_NUMPAD0 + (key - Qt::Key_0));
        else if (key == Qt::Key_Asterisk)
            vk = VK_MULTIPLY;
        else if (key == Qt::Key_Plus)
            vk = VK_ADD;
        else if (key == Qt::Key_Minus)
            vk = VK_SUBTRACT;
        else if (key == Qt::Key_Slash)
            vk = VK_DIVIDE;
        else if (key == Qt::Key_Period || key == Qt::Key_Comma)
            vk = VK_DECIMAL;
    }
    if (vk == 0) {
        if (key >= Qt::Key_A && key <= Qt::Key_Z)
            vk = uint16_t('A' + (key - Qt::Key_A));
        else if (key >= Qt::Key_0 && key <= Qt::Key_9)
            vk = uint16_t('0' + (key - Qt::Key_0));
        else if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
            vk = uint16_t(VK_F1 + (key - Qt::Key_F1));
        else {
            switch (key) {
            case Qt::Key_Escape: vk = VK_ESCAPE; break;
            case Qt::Key_Tab:
            case Qt::Key_Backtab: vk = VK_TAB; break;
            case Qt::Key_Backspace: vk = VK_BACK; break;
            case Qt::Key_Return:
            case Qt::Key_Enter: vk = VK_RETURN; break;
            case Qt::Key_Insert: vk = VK_INSERT; break;
            case Qt::Key_Delete: vk = VK_DELETE; break;
            case Qt::Key_Pause: vk = VK_PAUSE; break;
            case Qt::Key_Print:
            case Qt::Key_SysReq: vk = VK_SNAPSHOT; break;
            case Qt::Key_Clear: vk = VK_CLEAR; break;
            case Qt::Key_Home: vk = VK_HOME; break;
            case Qt::Key_End: vk = VK_END; break;
            case Qt::Key_Left: vk = VK_LEFT; break;
            case Qt::Key_Up: vk = VK_UP; break;
            case Qt::Key_Right: vk = VK_RIGHT; break;
            case Qt::Key_Down: vk = VK_DOWN; break;
            case Qt::Key_PageUp: vk = VK_PRIOR; break;
            case Qt::Key_PageDown: vk = VK_NEXT; break;
            case Qt::Key_Shift: vk = VK_SHIFT; break;
            // AltGr reaches Windows programs as Ctrl (with Alt); Ctrl is the key the key names call "{AltGr}".
            case Qt::Key_Control:
            case Qt::Key_AltGr: vk = VK_CONTROL; break;
            case Qt::Key_Alt: vk = VK_MENU; break;
            case Qt::Key_Meta:
            case Qt::Key_Super_L: vk = VK_LWIN; break;
            case Qt::Key_Super_R: vk = VK_RWIN; break;
            case Qt::Key_Menu: vk = VK_APPS; break;
            case Qt::Key_CapsLock: vk = VK_CAPITAL; break;
            case Qt::Key_NumLock: vk = VK_NUMLOCK; break;
            case Qt::Key_ScrollLock: vk = VK_SCROLL; break;
            case Qt::Key_Space: vk = VK_SPACE; break;
            default: break;
            }
        }
    }
    if (vk == 0) {
        // A character key: by the event's text, else by the character the key stands for.
        char32_t c = 0;
        // The text counts only as one printable UTF-16 unit; control characters, longer texts and
        // surrogates leave the choice to the key code. The upper bound on that code shuts out Qt's
        // special keys, whose values start at 0x01000000.
        if (text.size() == 1 && text[0] >= 0x20 && !QChar::isSurrogate(text[0]))
            c = text[0];
        else if (key == Qt::Key_Dead_Grave)
            c = U'`';
        else if (key == Qt::Key_Dead_Acute)
            c = U'´';
        else if (key == Qt::Key_Dead_Circumflex)
            c = U'^';
        else if (key == Qt::Key_Dead_Diaeresis)
            c = U'¨';
        else if (key > 0x20 && key < 0x10000)
            c = char32_t(key);
        // The modifiers only choose which column is tried first; the others still follow. With
        // Caps Lock, 'Ñ' may come without Shift: column 0 has no match and column 1 finds 0x27.
        const std::array<int, 3> columnes = (modificadors & Qt::GroupSwitchModifier) ? std::array<int, 3>{2, 1, 0}
                                            : (modificadors & Qt::ShiftModifier)   ? std::array<int, 3>{1, 0, 2}
                                                                                    : std::array<int, 3>{0, 1, 2};
        int s = scan_de_caracter(c, columnes);
        // Letters with a key of their own, such as ñ and ç, were found above and never get here.
        // For 'á' the decomposition starts with 'a', whose capital is found in the Shift column at
        // 0x1E, so vk becomes 'A'.
        if (s < 0 && c > 0x7F && c < 0x10000) {
            // An accented letter is typed by its dead key and then the letter's own key, which is the one seen last.
            QString d = QChar(char16_t(c)).decomposition();
            if (!d.isEmpty())
                s = scan_de_caracter(d.at(0).toUpper().unicode(), {1, 0, 2});
        }
        vk = vk_de_scan(s);
    }
    TeclaWindows r{vk, static_cast<uint8_t>(map_virtual_key(vk, 0))};
    // 0 means no code was given, and the test also keeps the subtraction from wrapping. Key code
    // 38 gives 30, which is 0x1E, the A key.
    if (codi_x11 > 8) {
        const uint32_t scan = codi_x11 - 8;
        // Only the main block: its key codes are the set-1 codes; the extended keys follow the table path.
        if (scan <= 0x58 && vk_de_scan(int(scan)) != 0) {
            // Position decides the scan code, so the right Shift (key code 62) keeps 0x36, where
            // its virtual key alone had given 0x2A. If another layout types 'A' at 0x10, the
            // result is that position's key, 'Q'.
            r.scan = static_cast<uint8_t>(scan);
            // The key's own virtual key when it maps to this key (the keypad's digits), else the key's by position.
            if (r.vk == 0 || map_virtual_key(r.vk, 0) != scan)
                r.vk = vk_de_scan(int(scan));
        }
    }
    return r;
}

TeclaWindows de_qt(const QKeyEvent& event)
{
    const QString t = event.text();
    const QString plataforma = QGuiApplication::platformName();
    // Only these platforms number native codes as set-1 plus 8. Elsewhere 0 is passed, which skips
    // the correction by position.
    const bool codis_x11 = plataforma == QStringLiteral("xcb") || plataforma.startsWith(QStringLiteral("wayland"));
    return de_qt(event.key(), static_cast<unsigned>(event.modifiers().toInt()),
                 std::u16string(reinterpret_cast<const char16_t*>(t.utf16()), size_t(t.size())),
                 codis_x11 ? event.nativeScanCode() : 0);
}

} // namespace teclat
