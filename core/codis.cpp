/*
 * Translates between runs of three-character action codes and the braced text shown to the user,
 * and turns input events into the same codes. convertir_accions leads either to text_a_codis,
 * which splits the text at its braces and hands each braced part to codi_de_clau, or to
 * codis_a_text, which cuts the codes into groups of three. Both take their words from paraules in
 * the current language, so translated words must be read back in the language they were written
 * in. The mouse, joystick, sound and webcam functions give three blanks when nothing matches.
 */
#include "core/codis.h"

#include "core/model.h"
#include "core/textos/textos.h"
#include "platform/teclat.h"
#include "text/cp1252.h"
#include "text/vbtext.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace {

// The answer for "no action", as wide as a real code.
const std::string tres_blancs = "   ";

// A word of the action text in the current language; the word itself when the keyed texts lack it.
std::string paraula(std::string_view x)
{
    std::string t = traduir(x);
    return t.empty() ? std::string(x) : t;
}

// The leading hexadecimal digits of a text, as a number (0 when there are none).
int64_t valor_hex(std::string_view t)
{
    int64_t v = 0;
    for (char c : t) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else
            break;
        // Each digit moves the earlier ones up by 16: "1F" gives 1 * 16 + 15 = 31. The callers
        // here pass at most two characters, so the result stays within 0..255.
        v = v * 16 + d;
    }
    return v;
}

// A number as an integer the way the classic runtime converts it (halves to even), saturated.
int64_t enter(double v)
{
    // Infinity and NaN have no integer value and become 0.
    if (!std::isfinite(v))
        return 0;
    // The clamp comes before the cast because converting a double outside the int64_t range is
    // undefined. With the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int64_t>(std::nearbyint(std::clamp(v, -9.0e15, 9.0e15)));
}

std::string tres_xifres(int64_t n)
{
    // Room for the longest int64_t, 20 characters with its sign, and the closing NUL. Short
    // numbers are padded to three digits: 7 becomes "007".
    char buf[24];
    std::snprintf(buf, sizeof buf, "%03lld", static_cast<long long>(n));
    return buf;
}

std::string codi_scan_de_vk(int64_t vk)
{
    // The range is checked before the cast to unsigned, which would turn a negative number into a
    // large one. Mode 0 below maps a virtual key to its scan code: 112 (F1) gives 3B, so "H3B".
    if (vk < 0 || vk > 0xFFFF)
        return "H00";
    return "H" + vb::hex2(teclat::map_virtual_key(static_cast<uint32_t>(vk), 0));
}

// The key-name table: listed name, number, whether the listed name is translated when read, and the name
// written for the number (nullptr: none), translated when `escrit_traduit`.
struct NomTecla {
    const char* nom;
    int numero;
    bool traduit;
    const char* escrit;
    bool escrit_traduit;
};

const std::array<NomTecla, 38>& noms_tecles()
{
    // The names are UTF-8 here and codi_tecla_nom converts them to Windows-1252 before comparing.
    // Number 17 stands under both {Altgr} and {Ctrl}, but only the first has a written name, so 17
    // is written as "{AltGr}". A search stops at the first match, so the order counts when two
    // rows share a name or number.
    static const std::array<NomTecla, 38> taula = {{
        {"{ESPAI}", 32, true, "{ESPAI}", true},
        {"{Ins}", 45, false, "{INS}", false},
        {"{INICI}", 36, true, "{INICI}", true},
        {"{Re.Pg}", 33, false, "{Re.Pg}", false},
        {"{Supr}", 46, false, "{Supr}", false},
        {"{Fi}", 35, true, "{Fi}", true},
        {"{Av.Pg}", 34, false, "{Av.Pg}", false},
        {"{Tab}", 9, false, "{TAB}", false},
        {"{Retrocedir}", 8, true, "{Retrocedir}", true},
        {"{Alt}", 18, false, "{ALT}", false},
        {"{Altgr}", 17, false, "{AltGr}", false},
        {"{Imp.Pant}", 0, false, nullptr, false},
        {"{Bloq.Num}", 144, false, "{Bloq.Num}", false},
        {"{Cur.Esque}", 37, true, "{Cur.Esque}", true},
        {"{Cur.Amunt}", 38, true, "{Cur.Amunt}", true},
        {"{Cur.Dreta}", 39, true, "{Cur.Dreta}", true},
        {"{Ctrl}", 17, false, nullptr, false},
        {"{Pausa}", 19, false, "{Pausa}", false},
        {"{Cur.Avall}", 40, true, "{Cur.Avall}", true},
        {"{ENTER}", 13, false, "{ENTER}", false},
        {"{Shift}", 16, false, "{SHIFT}", false},
        {"{F1}", 112, false, "{F1}", false},
        {"{F2}", 113, false, "{F2}", false},
        {"{F3}", 114, false, "{F3}", false},
        {"{F4}", 115, false, "{F4}", false},
        {"{F5}", 116, false, "{F5}", false},
        {"{F6}", 117, false, "{F6}", false},
        {"{F7}", 118, false, "{F7}", false},
        {"{F8}", 119, false, "{F8}", false},
        {"{F9}", 120, false, "{F9}", false},
        {"{F10}", 121, false, "{F10}", false},
        {"{F11}", 122, false, "{F11}", false},
        {"{F12}", 123, false, "{F12}", false},
        {"{Bloq.May}", 20, false, "{Bloq.May}", false},
        {"{Win Dreta}", 92, true, "{Win Dreta}", true},
        {"{Win Esqu}", 91, true, "{Win Esqu}", true},
        {"{Win Menú}", 93, false, "{Win Menú}", true},
        {"{Bloq.Desp}", 145, false, "{Bloq.Desp}", false},
    }};
    return taula;
}

// The spellings the key dialog writes, accepted besides the table's names.
struct Grafia {
    const char* nom;
    int numero;
};
// Compared as they stand, with no translation or conversion, so a name added here must be plain
// ASCII and the same in each language.
constexpr Grafia grafies_extra[] = {{"{INS}", 45}, {"{TAB}", 9},   {"{ALT}", 18},
                                    {"{AltGr}", 17}, {"{CTRL}", 17}, {"{SHIFT}", 16}};

// The fixed words of the action text, in the current language.
struct Paraules {
    std::string clic_dret, clic_esquerre, web, joystick, boto, boto_accent, espai, clic_web, fora_web, soroll;
    std::array<std::string, 8> direccions; // Amunt, Avall, Dreta, Esquerra, Amunt Esquerra, Amunt Dreta,
                                           // Avall Dreta, Avall Esquerra
};

Paraules paraules()
{
    // Built anew for each conversion, so a change of language takes effect at the next one while a
    // single conversion keeps one set of words.
    Paraules p;
    p.clic_dret = paraula("Clic dret");
    p.clic_esquerre = paraula("Clic esquerre");
    p.web = paraula("Web");
    p.joystick = paraula("Joystick");
    p.boto = paraula("Boto");
    p.boto_accent = paraula("Botó"_cp);
    p.espai = paraula("ESPAI");
    p.clic_web = paraula("Clic web cam");
    p.fora_web = paraula("Fora web cam");
    p.soroll = paraula("Soroll entre ");
    const char* d[] = {"Amunt", "Avall", "Dreta", "Esquerra", "Amunt Esquerra", "Amunt Dreta", "Avall Dreta",
                       "Avall Esquerra"};
    for (size_t i = 0; i < 8; ++i)
        p.direccions[i] = paraula(d[i]);
    return p;
}

// The webcam direction codes in the order of `direccions`.
constexpr const char* codis_web[8] = {"W0A", "W0R", "W0D", "W0E", "WAE", "WAD", "WRD", "WRE"};
// The joystick has only the first four directions of `direccions`, so loops over this array stop
// at 4.
constexpr const char* codis_joystick[4] = {"J0A", "J0R", "J0D", "J0E"};

// An empty search text is refused because find would report it at position 0: a message without
// text would otherwise match whatever action it was compared with.
bool conte(std::string_view text, std::string_view que) { return !que.empty() && text.find(que) != std::string_view::npos; }

// A braced action text (braces included) to its codes; false when a sound level cannot be encoded.
bool codi_de_clau(std::string_view clau, const Paraules& p, std::string& out)
{
    auto entre = [](std::string_view a) { return "{" + std::string(a) + "}"; };
    auto parell = [](const std::string& a, const std::string& b) { return "{" + a + " " + b + "}"; };
    if (clau == entre(p.clic_dret)) {
        out += "M01";
        return true;
    }
    if (clau == entre(p.clic_esquerre)) {
        out += "M02";
        return true;
    }
    // The whole braced text is compared, so "Amunt" does not catch "Amunt Dreta". The index found
    // picks the code, which is why codis_web must keep the order of `direccions`.
    for (size_t i = 0; i < 8; ++i)
        if (clau == parell(p.web, p.direccions[i])) {
            out += codis_web[i];
            return true;
        }
    for (size_t i = 0; i < 4; ++i)
        if (clau == parell(p.joystick, p.direccions[i])) {
            out += codis_joystick[i];
            return true;
        }
    for (int b = 1; b <= 4; ++b) {
        const std::string n = std::to_string(b);
        // The action dialog writes the accented word; texts of earlier versions the plain one.
        if (clau == "{" + p.joystick + " " + p.boto + " " + n + "}" ||
            clau == "{" + p.joystick + " " + p.boto_accent + " " + n + "}") {
            out += "J0" + n;
            return true;
        }
    }
    // 39 is the hexadecimal scan code of the space bar, written directly without going through the
    // key table.
    if (clau == entre(p.espai)) {
        out += "H39";
        return true;
    }
    if (clau == parell(p.web, p.clic_web)) {
        out += "WC1";
        return true;
    }
    if (clau == parell(p.web, p.fora_web)) {
        out += "WC2";
        return true;
    }

    // These messages are the fixed beginnings of actions that carry a number. codis_a_text writes
    // the same ones: 71 for "W", 35 for "Z", 32 for "V", 87 for "N" and 88 for "I", so the two
    // functions must change together.
    const std::string m71 = missatge(71), m35 = missatge(35), m32 = missatge(32), m87 = missatge(87),
                      m88 = missatge(88);
    if (conte(clau, m71) || conte(clau, m35) || conte(clau, m32) || conte(clau, m87) || conte(clau, m88) ||
        conte(clau, p.soroll)) {
        const std::string t(clau.substr(0, clau.size() - 1)); // without the closing brace
        // instr counts from 1, so its result plus the length of the message is the first character
        // after it: with the brace at 1 and a five-letter message at 2, the number starts at 7.
        // Three characters are what tres_xifres writes, so "012" gives 12 and then "0C".
        auto tres_darrere = [&](const std::string& m) {
            return enter(vb::val(vb::mid(t, vb::instr(t, m) + static_cast<int64_t>(m.size()), 3)));
        };
        // Reads the number that follows the first blank of the text, or 0 when there is no blank.
        auto despres_blanc = [&] {
            const int64_t b = vb::instr(t, " ");
            return b > 0 ? enter(vb::val(vb::mid(t, b + 1))) : 0;
        };
        // Returns at once, so a text with this message gives a single code; the tests below are
        // instead tried one after another.
        if (conte(t, m71)) {
            out += "W" + vb::hex2(tres_darrere(m71));
            return true;
        }
        if (conte(t, m35))
            out += "Z" + vb::hex2(tres_darrere(m35));
        if (conte(t, m32))
            out += "V" + vb::hex2(despres_blanc());
        if (conte(t, p.soroll)) {
            // amb_signe puts a blank before a number that is not negative. Trimming it makes the
            // next blank the one between the limits: " 10 20" becomes "10 20", split into 10 and
            // 20.
            const std::string resta =
                vb::trim(vb::mid(t, vb::instr(t, p.soroll) + static_cast<int64_t>(p.soroll.size())));
            const int64_t b = vb::instr(resta, " ");
            const int64_t baix = b > 0 ? enter(vb::val(vb::left(resta, b - 1))) : 0;
            const int64_t dalt = b > 0 ? enter(vb::val(vb::mid(resta, b + 1))) : enter(vb::val(resta));
            // Each limit has to fit one byte once 126 is added: -126 becomes 0 and 129 becomes
            // 255. Codes already in `out` do not matter on failure, since text_a_codis then drops
            // the whole result.
            if (baix + 126 < 0 || baix + 126 > 255 || dalt + 126 < 0 || dalt + 126 > 255)
                return false;
            // The limits go in as raw bytes, not hex digits: 10 and 20 become bytes 136 and 146.
            // They can equal any character, so a code string must be cut by position and not
            // searched for letters.
            out += 'S';
            out += static_cast<char>(baix + 126);
            out += static_cast<char>(dalt + 126);
        }
        if (conte(t, m87))
            out += "N" + vb::hex2(despres_blanc());
        if (conte(t, m88))
            out += "I" + vb::hex2(despres_blanc());
        return true;
    }

    // A key name; an unknown name reads as virtual key 0, which no key has.
    out += codi_scan_de_vk(enter(vb::val(codi_tecla_nom(clau, 0))));
    return true;
}

std::optional<std::string> text_a_codis(std::string_view text)
{
    const Paraules p = paraules();
    std::string out;
    size_t pos = 0;
    // Plain characters become one key code each. They are converted to the OEM code page first
    // because oem_key_scan takes OEM characters: "a" has scan code 1E and gives "H1E".
    auto planers = [&](std::string_view s) {
        for (char c : text_oem(s))
            out += "H" + vb::hex2(teclat::oem_key_scan(static_cast<unsigned char>(c)));
    };
    while (pos < text.size()) {
        const size_t obre = text.find('{', pos);
        if (obre == std::string_view::npos) {
            planers(text.substr(pos));
            break;
        }
        planers(text.substr(pos, obre - pos));
        const size_t tanca = text.find('}', obre + 1);
        // A "{" that is never closed is typed text, so the rest of the string, brace included,
        // goes out as key codes.
        if (tanca == std::string_view::npos) {
            planers(text.substr(obre));
            break;
        }
        // The + 1 keeps the closing brace, which codi_de_clau expects: for "{F1}" at 0, tanca is 3
        // and the length 4. One part that cannot be encoded cancels the whole conversion.
        if (!codi_de_clau(text.substr(obre, tanca - obre + 1), p, out))
            return std::nullopt;
        pos = tanca + 1;
    }
    return out;
}

// s(v) of the sound-level text: a blank before a number that is not negative.
std::string amb_signe(int v) { return (v >= 0 ? " " : "-") + std::to_string(v < 0 ? -v : v); }

std::string codis_a_text(std::string_view codis)
{
    const Paraules p = paraules();
    std::string out;
    auto entre = [](std::string_view a) { return "{" + std::string(a) + "}"; };
    // Groups are found by position alone. The last may be shorter than three, but it has at least
    // one character, so g[0] can be read.
    for (size_t pos = 0; pos < codis.size(); pos += 3) {
        const std::string_view g = codis.substr(pos, 3);
        const std::string darrers = vb::right(g, 2);
        // The last two hex digits as three decimal ones, the width codi_de_clau reads back: "Z0C"
        // gives 12 and then "012".
        const std::string nnn = tres_xifres(valor_hex(darrers));
        switch (g[0]) {
        case 'W': {
            // The same order as `direccions`, without the leading "W". These pairs are tried
            // before the number because some are also valid hex: "W0A" shows as a direction, while
            // "W0B" shows as 011.
            static const char* parells[] = {"0A", "0R", "0D", "0E", "AE", "AD", "RD", "RE"};
            bool fet = false;
            for (size_t i = 0; i < 8 && !fet; ++i)
                if (darrers == parells[i]) {
                    out += "{" + p.web + " " + p.direccions[i] + "}";
                    fet = true;
                }
            // Placed outside the loop, this break leaves the switch, so a direction found does not
            // also print a number.
            if (fet)
                break;
            if (darrers == "C1")
                out += "{" + p.web + " " + p.clic_web + "}";
            else if (darrers == "C2")
                out += "{" + p.web + " " + p.fora_web + "}";
            else
                out += entre(missatge(71) + nnn);
            break;
        }
        case 'M':
            if (g == "M01")
                out += entre(p.clic_dret);
            else if (g == "M02")
                out += entre(p.clic_esquerre);
            break;
        case 'V': out += entre(missatge(32) + nnn); break;
        case 'Z': out += entre(missatge(35) + nnn); break;
        case 'N': out += entre(missatge(87) + nnn); break;
        case 'I': out += entre(missatge(88) + nnn); break;
        case 'S':
            // A level code cut short by the end of the string carries no limits to show.
            if (g.size() == 3)
                out += entre(p.soroll + amb_signe(static_cast<unsigned char>(g[1]) - 126) +
                             amb_signe(static_cast<unsigned char>(g[2]) - 126));
            break;
        case 'J': {
            const char c = g.back();
            // The place of the letter is its index in `direccions`: A, R, D, E for Amunt, Avall,
            // Dreta, Esquerra.
            const char* d = "ARDE";
            for (size_t i = 0; i < 4; ++i)
                if (c == d[i])
                    out += "{" + p.joystick + " " + p.direccions[i] + "}";
            if (c >= '1' && c <= '4')
                out += "{" + p.joystick + " " + p.boto + " " + std::string(1, c) + "}";
            break;
        }
        case 'H': {
            const int64_t s = valor_hex(darrers) & 0xFF;
            // The scan code sits in bits 16 to 23, as in a Windows key message. A one-character
            // name is shown as it is; a longer one is replaced by the table's name for its virtual
            // key: "H3B" leads to 112 and "{F1}". A nonzero scan code without a name shows as "#".
            const std::string nom = teclat::nom_tecla(static_cast<int32_t>(s << 16));
            if (nom.size() == 1)
                out += nom;
            else if (nom.size() > 1)
                out += codi_tecla_nom(std::to_string(teclat::map_virtual_key(static_cast<uint32_t>(s), 1)), 1);
            else if (s != 0)
                out += "#";
            break;
        }
        default: break;
        }
    }
    return out;
}

} // namespace

std::string codi_teclat(int tecla) { return codi_scan_de_vk(tecla); }

std::string codi_ratoli(const Model& m, const std::vector<Rectangle>& zp, int16_t boto, float x, float y)
{
    std::string codi = tres_blancs;
    if (boto == 1)
        codi = "M02";
    else if (boto == 2)
        codi = "M01";
    else if (boto == 3)
        codi = "M03";
    // Rounded to whole pixels, since the zone test works on integers.
    const int64_t px = enter(x), py = enter(y);
    for (int k = 1; k <= m.n_zones(); ++k) {
        // Zones count from 1 and share their index with zp, so the loop also stops at the end of
        // the vector when the model counts more zones than were passed. Zone 12 gives "Z0C".
        if (static_cast<size_t>(k) >= zp.size())
            break;
        if (dins_rectangle(zp[static_cast<size_t>(k)], px, py))
            return "Z" + vb::hex2(k);
    }
    return codi;
}


std::string codi_joystick(std::string_view estat)
{
    // Only the first character counts, so a direction hides the buttons that follow it: "A1" gives
    // "J0A".
    if (!estat.empty() && std::string_view("ARDE1234").find(estat[0]) != std::string_view::npos)
        return "J0" + std::string(1, estat[0]);
    return tres_blancs;
}

std::string codi_so(int tecla)
{
    // Checked before the narrowing to char, where 321 would turn into 65, the letter "A".
    if (tecla < 0 || tecla > 255)
        return tres_blancs;
    const char c = static_cast<char>(tecla);
    if (c != 0 && std::string_view("123456789ABCDEF").find(c) != std::string_view::npos)
        return "V0" + std::string(1, c);
    return tres_blancs;
}

std::string codi_rfid(const Model& m, std::string_view targeta)
{
    const std::string& t = m.targetes_rfid;
    // The table is a run of "#card=number" entries. Searching with both marks keeps a card from
    // matching part of a longer one: "123" is not found in "#9123=5".
    const std::string clau = "#" + std::string(targeta) + "=";
    const size_t p = t.find(clau);
    if (p == std::string::npos)
        return "-1";
    const size_t inici = p + clau.size();
    const size_t fi = t.find('#', inici);
    const std::string numero = t.substr(inici, fi == std::string::npos ? std::string::npos : fi - inici);
    const std::string h = vb::hex(enter(vb::val(numero)));
    // Pads to two hex digits by keeping less of "I00": 12 is "C", so "I0" + "C" gives "I0C", and
    // 31 gives "I1F".
    return vb::left("I00", 3 - static_cast<int64_t>(h.size())) + h;
}


std::string codi_webcam(const Model& m, const AjustosWebcam& w, int x, int y, std::string_view codi,
                        const PixelsWebcam& pixels)
{
    const bool mrx = w.motor_webcam == "mrx";
    const bool zeb = w.motor_webcam == "zeb";
    if (!mrx && !zeb)
        return tres_blancs;
    // Moving pixels as a whole percentage of the full frame, whatever part of it was counted.
    auto percent = [](int32_t n) { return static_cast<int64_t>(std::floor(static_cast<double>(n) / 307200.0 * 100.0)); };
    bool val;
    // With "mrx" a marker at 0, 0 means none is seen, so WC1 and WC2 are opposites. With "zeb"
    // each has its own pixel count and limit, and both can be false at once.
    if (codi == "WC1")
        val = mrx ? x + y != 0 : percent(pixels.wc1) > 3;
    else if (codi == "WC2")
        val = mrx ? x + y == 0 : percent(pixels.wc2) < w.zeb_sensi - 1;
    else {
        const int64_t z = valor_hex(vb::right(codi, 2));
        // Tested before m.zones is indexed: a code may name a zone beyond those the model now has.
        if (z > m.n_zones())
            return tres_blancs;
        const Zona& zona = m.zones[static_cast<size_t>(z)];
        if (mrx) {
            const Rectangle r{zona.esquerra, zona.dalt, zona.dreta, zona.baix};
            val = x + y != 0 && dins_rectangle(r, x, y);
        } else {
            // A zone counts when it moves more than zeb_precis percent of the zone with the most
            // movement and also more than zeb_sensi. With a maximum of 40 and zeb_precis 50 it
            // needs more than 20. The second limit keeps slight movement from counting when the
            // whole picture is nearly still.
            const double mb = moviment_zona(w, w.zona_mes_moviment);
            const int16_t mz = moviment_zona(w, static_cast<int>(z));
            val = mz > mb * w.zeb_precis / 100.0 && mz > w.zeb_sensi;
        }
    }
    return val ? std::string(codi) : tres_blancs;
}


std::string codi_tecla_nom(std::string_view text, int mode)
{
    const std::string t = vb::trim(text);
    if (mode == 0) {
        // Names must match exactly, capitals included, after the blanks around the text are
        // trimmed.
        for (const auto& n : noms_tecles()) {
            const std::string nom = cp1252::de_utf8(n.nom);
            if (t == (n.traduit ? paraula(nom) : nom))
                return vb::str(n.numero);
        }
        for (const auto& g : grafies_extra)
            if (t == g.nom)
                return vb::str(g.numero);
        return {};
    }
    if (mode == 1) {
        for (const auto& n : noms_tecles()) {
            // The number is compared as decimal text, so "017" does not find 17. Rows without a
            // written name are passed over.
            if (!n.escrit || t != std::to_string(n.numero))
                continue;
            const std::string nom = cp1252::de_utf8(n.escrit);
            return n.escrit_traduit ? paraula(nom) : nom;
        }
        return {};
    }
    return {};
}

std::optional<std::string> convertir_accions(std::string_view text, int mode)
{
    // Only this mode can give nullopt; an unknown mode gives an empty string, which callers must
    // not take for a failure.
    if (mode == 0)
        return text_a_codis(text);
    if (mode == 1)
        return codis_a_text(text);
    return std::string();
}

std::string text_oem(std::string_view text) { return teclat::char_to_oem(text); }
