/*
 * Checks the three-character codes that stand for key, mouse, joystick, sound, card and webcam
 * actions. convertir_accions turns action text into codes in mode 0 and codes into text in mode 1,
 * and codi_tecla_nom does the like between key names and virtual key numbers; both follow the
 * shared idioma(), which the Idioma fixture puts back to Catalan. The other functions make a code
 * from a device event, except codi_webcam, which is asked about one code and answers with it or
 * with three spaces. The last test sends Qt key events through a real window to the same key
 * table.
 */
#include "core/codis.h"

#include "core/model.h"
#include "core/textos/textos.h"
#include "platform/teclat.h"
#include "text/cp1252.h"
#include "text/vbtext.h"
#include "support/espera_carrega.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <map>

namespace {

// One language's value for idioma() with its wording, so that a single table of cases can serve
// the three languages.
struct Llengua {
    std::string idioma;
    // The words an action text holds in this language, by the marks the cases below use.
    std::map<std::string, std::string> paraules;
};

// Spaces inside the words matter: the Catalan $SE ends in one and the others do not, so "{$SE 0
// 50}" has two spaces before the 0 in Catalan and one in Spanish.
std::vector<Llengua> llengues()
{
    return {
        {idioma_catala,
         {{"$CD", "Clic dret"}, {"$CE", "Clic esquerre"}, {"$AM", "Amunt"}, {"$AV", "Avall"}, {"$DR", "Dreta"},
          {"$ES", "Esquerra"}, {"$SE", "Soroll entre "}, {"$BO", "Botó"}, {"$JO", "Joystick"},
          {"$SP", "{ESPAI}"}, {"$VE", "Veu "}, {"$NE", "Zona_Escaneig "}, {"$CA", "{Cur.Amunt}"},
          {"$FW", "Fora web cam"}}},
        {idioma_espanyol,
         {{"$CD", "Clic derecho"}, {"$CE", "Clic izquierdo"}, {"$AM", "Arriba"}, {"$AV", "Abajo"},
          {"$DR", "Derecha"}, {"$ES", "Izquierda"}, {"$SE", "Ruido entre"}, {"$BO", "Botón"},
          {"$JO", "Joystick"}, {"$SP", "{ESPACIO}"}, {"$VE", "Voz "}, {"$NE", "Zona_Barrido "},
          {"$CA", "{Cur.Arriba}"}, {"$FW", "Fuera web cam"}}},
        {idioma_galego,
         {{"$CD", "Clic dereito"}, {"$CE", "Clic esquerdo"}, {"$AM", "Arriba"}, {"$AV", "Abaixo"},
          {"$DR", "Dereita"}, {"$ES", "Esquerda"}, {"$SE", "Ruído entre"}, {"$BO", "Botón"},
          {"$JO", "JOYSTICK"}, {"$SP", "{ESPAZO}"}, {"$VE", "Voz "}, {"$NE", "Zona_Barrido "},
          {"$CA", "{Cur.Arriba}"}, {"$FW", "Fóra web cam"}}},
    };
}

// Fills the marks in while the text is still UTF-8, like the words, and converts to Windows-1252
// last. The order of the marks does not matter: they have equal length and no word contains a
// mark.
std::string omplir(std::string t, const Llengua& l)
{
    for (const auto& [marca, paraula] : l.paraules)
        t = vb::replace(t, marca, paraula);
    return cp1252::de_utf8(t);
}

class Idioma : public ::testing::Test {
protected:
    // Runs even when an assertion ends the test early, so a language set inside a loop does not
    // leak into later tests.
    void TearDown() override { idioma() = idioma_catala; }
};

// Action text, its code string, and the text the code string gives back ("=" : the same text).
struct Cas {
    const char* text;
    const char* codis;
    const char* torna;
};

// Numbers are written in hexadecimal and read back as three decimal digits: zone 10 gives Z0A,
// then 010. A sound level is stored as one character, the level plus 126: 0 is byte 126 (~), 50 is
// 176 and 128 is 254; a single level L means 0 to L. Several spellings can share a code, so {CTRL}
// comes back as {AltGr}. A brace that is never closed becomes HFF, shown as "#", and the text
// after it is still read.
const Cas casos[] = {
    {"{$CD}{$CE}", "M01M02", "="},
    {"ab", "H1EH30", "AB"},
    {"AB", "H1EH30", "AB"},
    {"{Zona 10}", "Z0A", "{Zona 010}"},
    {"{WEB Amunt Esquerra}", "WAE", "="},
    {"{WEB Amunt Dreta}", "WAD", "="},
    {"{WEB Avall Dreta}", "WRD", "="},
    {"{WEB Avall Esquerra}", "WRE", "="},
    {"{WEB Clic web cam}", "WC1", "="},
    {"{WEB $FW}", "WC2", "="}, // the action dialog's caption in each language
    {"{WEB $AM}{WEB $AV}{WEB $DR}{WEB $ES}", "W0AW0RW0DW0E", "="},
    {"{Web Zona 12}", "W0C", "{Web Zona 012}"},
    {"{$SE 0 128}", "S~\xC3\xBE", "{$SE 0 128}"},
    {"{$SE 50}", "S~\xC2\xB0", "{$SE 0 50}"},
    {"{$SE5 10 }", "S\xC6\x92\xCB\x86", "{$SE 5 10}"},   // the dialog's spelling: bytes 131, 136
    {"{$JO $AM}{$JO $AV}{$JO $DR}{$JO $ES}", "J0AJ0RJ0DJ0E", "="},
    {"{$JO $BO 1}", "J01", "{$JO Boto 1}"},
    {"{$JO Boto 4}", "J04", "="},
    {"{$VE3}", "V03", "{$VE003}"},
    {"{$NE7}", "N07", "{$NE007}"},
    {"{RFID 26}", "I1A", "{RFID 026}"},
    {"{INS}", "H52", "="},
    {"{Ins}", "H52", "{INS}"},
    {"{CTRL}", "H1D", "{AltGr}"},
    {"{AltGr}", "H1D", "="},
    {"{Win Menú}", "H5D", "="},
    {"{ESPAI}", "H39", "$SP"},
    {"$SP", "H39", "="},
    {" ", "H39", "$SP"},
    {"$CA", "H48", "="},
    {"{F1}{F12}", "H3BH58", "="},
    {"#", "HFF", "="},
    {"a#b", "H1EHFFH30", "A#B"},
    {"ñç'¡º<-", "H27H2BH0CH0DH29H56H35", "ÑÇ'¡º<-"},
    {"{Imp.Pant}{no such key}", "H00H00", ""},
    {"x{ab", "H2DHFFH1EH30", "X#AB"},
    {"", "", ""},
};

} // namespace

TEST_F(Idioma, ActionTextsAndCodesInEveryLanguage)
{
    for (const Llengua& l : llengues()) {
        idioma() = l.idioma;
        for (const Cas& c : casos) {
            const std::string text = omplir(c.text, l);
            const std::string codis = cp1252::de_utf8(c.codis);
            // "=" is resolved after the marks are filled in, so it stands for the text in the
            // current language.
            const std::string torna = std::string(c.torna) == "=" ? text : omplir(c.torna, l);
            SCOPED_TRACE(l.idioma + ": " + cp1252::a_utf8(text));
            EXPECT_EQ(convertir_accions(text, 0), codis);
            EXPECT_EQ(convertir_accions(codis, 1), torna);
            // What mode 1 writes reads back as the same codes (unless the text form dropped them).
            if (!torna.empty()) {
                EXPECT_EQ(convertir_accions(torna, 0), codis);
            }
        }
        // The dialog's Catalan level text, and codes the text form cannot keep.
        EXPECT_EQ(convertir_accions("M01M02M03", 1), omplir("{$CD}{$CE}", l));
        // Codes that have no text are dropped without a placeholder, as M03 was above, so text
        // made from such codes cannot give them back.
        EXPECT_EQ(convertir_accions("H01", 1), ""); // Esc has no name in the key table
        EXPECT_EQ(convertir_accions("H00", 1), "");
        EXPECT_EQ(convertir_accions("H55", 1), "#");
        EXPECT_EQ(convertir_accions("I05", 1), "{RFID 005}");
    }
    idioma() = idioma_catala;
    // These are Windows-1252 bytes, not UTF-8: 5 + 126 is 0x83 and 10 + 126 is 0x88.
    EXPECT_EQ(convertir_accions("{Soroll entre 5 10 }", 0), "S\x83\x88");
    // The doubled space is the one that ends the Catalan words plus the separator before the
    // number.
    EXPECT_EQ(convertir_accions("S\x83\x88", 1), "{Soroll entre  5 10}");
    // Decoding subtracts 126 with no floor at zero: 0x7D is 125 and gives -1.
    EXPECT_EQ(convertir_accions("S\x7D\x7E", 1), "{Soroll entre -1 0}");
}

TEST_F(Idioma, EveryKeyNameComesBackAsWritten)
{
    for (const Llengua& l : llengues()) {
        idioma() = l.idioma;
        // Virtual key numbers whose names must survive the trip in each language. Keys that share
        // a scan code with another cannot be listed; Pause is checked apart for that reason.
        for (int vk : {32, 45, 36, 33, 46, 35, 34, 9, 8, 18, 17, 144, 37, 38, 39, 40, 13, 16, 112, 113, 114, 115,
                       116, 117, 118, 119, 120, 121, 122, 123, 20, 92, 91, 93, 145}) {
            const std::string nom = codi_tecla_nom(std::to_string(vk), 1);
            // Stops at once on a missing name, since the conversions below would have nothing to
            // work on.
            ASSERT_FALSE(nom.empty()) << vk;
            // The number comes back in the form of Visual Basic's Str, with a leading space for
            // the sign: 32 is " 32".
            EXPECT_EQ(codi_tecla_nom(nom, 0), vb::str(vk)) << l.idioma << " " << vk;
            const auto codis = convertir_accions(nom, 0);
            // Going through the name and going straight from the virtual key must agree on the
            // scan code.
            EXPECT_EQ(*codis, codi_teclat(vk));
            EXPECT_EQ(convertir_accions(*codis, 1), nom) << l.idioma << " " << vk;
        }
        // Pause shares its scan code with Num Lock and comes back as that key.
        EXPECT_EQ(convertir_accions("{Pausa}", 0), "H45");
        EXPECT_EQ(convertir_accions("H45", 1), "{Bloq.Num}");
    }
}

TEST_F(Idioma, KeyNameTable)
{
    // Mode 0 goes from name to number and mode 1 from number to name; mode 2 gives nothing. " 0"
    // means a known name with no key number, while an empty result means an unknown name. Only
    // certain spellings are accepted: {Ctrl} and {CTRL} are, {ctrl} is not. Outer spaces are
    // ignored, but "017" is not taken for 17, so numbers are compared as text.
    struct Cas { const char* text; int mode; const char* resultat; } casos[] = {
        {"{Ctrl}", 0, " 17"},   {"{Altgr}", 0, " 17"}, {"{AltGr}", 0, " 17"}, {"{CTRL}", 0, " 17"},
        {"{Ins}", 0, " 45"},    {"{INS}", 0, " 45"},   {"{Tab}", 0, " 9"},    {"{TAB}", 0, " 9"},
        {"{Alt}", 0, " 18"},    {"{ALT}", 0, " 18"},   {"{Shift}", 0, " 16"}, {"{SHIFT}", 0, " 16"},
        {"  {F12}  ", 0, " 123"}, {"{Imp.Pant}", 0, " 0"}, {"{Win Menú}", 0, " 93"}, {"{ESPAI}", 0, " 32"},
        {"{ctrl}", 0, ""},      {"{Esc}", 0, ""},      {"", 0, ""},
        {"17", 1, "{AltGr}"},   {" 45 ", 1, "{INS}"},  {"16", 1, "{SHIFT}"},  {"93", 1, "{Win Menú}"},
        {"0", 1, ""},           {"27", 1, ""},         {"017", 1, ""},        {"17", 2, ""},
    };
    for (auto c : casos)
        EXPECT_EQ(codi_tecla_nom(cp1252::de_utf8(c.text), c.mode), cp1252::de_utf8(c.resultat)) << c.text;
    // Translated names are read in the user's language only; "{Win Menú}" is read as written.
    idioma() = idioma_espanyol;
    // The Spanish word for the space bar is now read and the Catalan one is not, although the
    // Catalan one worked above.
    EXPECT_EQ(codi_tecla_nom("{ESPACIO}", 0), " 32");
    EXPECT_EQ(codi_tecla_nom("{ESPAI}", 0), "");
    EXPECT_EQ(codi_tecla_nom("{Cur.Izqui}", 0), " 37");
    EXPECT_EQ(codi_tecla_nom("{Win Menú}"_cp, 0), " 93");
    EXPECT_EQ(codi_tecla_nom("36", 1), "{INICIO}");
}

TEST_F(Idioma, ConversionFailuresAndOtherModes)
{
    // A level limit whose character would fall outside the code page cannot be encoded.
    EXPECT_EQ(convertir_accions("{Soroll entre 0 200}", 0), std::nullopt);
    EXPECT_EQ(convertir_accions("{Soroll entre -127 5}", 0), std::nullopt);
    // The extremes that still fit: -126 becomes byte 0 and 129 becomes 255. The length must be
    // given, because the text would otherwise end at the zero byte.
    EXPECT_EQ(convertir_accions("{Soroll entre -126 129}", 0), std::string("S\x00\xFF", 3));
    EXPECT_EQ(convertir_accions("ab", 2), "");
    // A number above 255 keeps its last two hex digits.
    EXPECT_EQ(convertir_accions("{Zona 300}", 0), "Z2C");
    // Text that is not a number counts as 0.
    EXPECT_EQ(convertir_accions("{Veu abc}", 0), "V00");
    // Short or odd groups never read past the end.
    EXPECT_EQ(convertir_accions("S\x80", 1), "");
    // A lone Z is still taken as a zone, with its missing number read as 0; the other cut-off
    // groups give nothing.
    EXPECT_EQ(convertir_accions("H1E" "Z", 1), "A{Zona 000}");
    // Groups of the right length but with an unknown number, direction or letter are dropped one
    // by one.
    EXPECT_EQ(convertir_accions("M04J0XQ01", 1), "");
    EXPECT_EQ(convertir_accions("H", 1), "");
}

TEST(Codis, DeviceCodes)
{
    EXPECT_EQ(codi_teclat('A'), "H1E");
    EXPECT_EQ(codi_teclat(teclat::VK_UP), "H48");
    EXPECT_EQ(codi_teclat(0), "H00");
    // A key number outside the table gives the same code as no key, so callers always get three
    // characters.
    EXPECT_EQ(codi_teclat(-1), "H00");

    EXPECT_EQ(codi_joystick("A"), "J0A");
    // Only the first character of a direction counts, so D12 is read as D.
    EXPECT_EQ(codi_joystick("D12"), "J0D");
    EXPECT_EQ(codi_joystick("3"), "J03");
    // Three spaces mean "no code" and keep the width of a real one.
    EXPECT_EQ(codi_joystick("5"), "   ");
    EXPECT_EQ(codi_joystick(""), "   ");

    EXPECT_EQ(codi_so('A'), "V0A");
    // The recognised sounds are 1 and capital A to F among those tried; 0, G and lower case give
    // no code.
    EXPECT_EQ(codi_so('a'), "   ");
    EXPECT_EQ(codi_so('1'), "V01");
    EXPECT_EQ(codi_so('F'), "V0F");
    EXPECT_EQ(codi_so('0'), "   ");
    EXPECT_EQ(codi_so('G'), "   ");
    // The value is not cut to a byte first, or this would pass for an A.
    EXPECT_EQ(codi_so(256 + 'A'), "   ");
    EXPECT_EQ(codi_so(-1), "   ");
}

TEST(Codis, CardCodes)
{
    Model m;
    // The list has the form #card=number#card=number#, with the number in decimal.
    m.targetes_rfid = "#0A1B2C=5#FFEE=26#77=256#";
    EXPECT_EQ(codi_rfid(m, "0A1B2C"), "I05");
    EXPECT_EQ(codi_rfid(m, "FFEE"), "I1A");
    EXPECT_EQ(codi_rfid(m, "77"), "100");
    // 1B2C is the tail of a stored card, so a plain substring search would find it wrongly.
    EXPECT_EQ(codi_rfid(m, "1B2C"), "-1"); // only whole codes
    EXPECT_EQ(codi_rfid(m, "ABCD"), "-1");
    m.targetes_rfid = "#AB=7";                  // no closing "#"
    EXPECT_EQ(codi_rfid(m, "AB"), "I07");
    m.targetes_rfid.clear();
    EXPECT_EQ(codi_rfid(m, "AB"), "-1");
}

TEST(Codis, MouseCodesAndOverlappingZones)
{
    Model m;
    m.zones.resize(6);
    // Corners are left, top, right, bottom. Entry 0 is the whole design screen and does not count
    // as a zone: the clicks at 50, 50 lie inside it and still give a button code. Zones 3 and 4
    // are empty.
    std::vector<Rectangle> zp = {{0, 0, 800, 600}, {500, 500, 600, 600}, {100, 100, 300, 300},
                                 {0, 0, 0, 0},     {0, 0, 0, 0},         {200, 200, 400, 400}};
    // The numbers cross over: button 1 gives M02, the left click in the action texts, and button 2
    // gives M01, the right click.
    EXPECT_EQ(codi_ratoli(m, zp, 1, 50, 50), "M02");
    EXPECT_EQ(codi_ratoli(m, zp, 2, 50, 50), "M01");
    EXPECT_EQ(codi_ratoli(m, zp, 3, 50, 50), "M03");
    EXPECT_EQ(codi_ratoli(m, zp, 0, 50, 50), "   ");
    EXPECT_EQ(codi_ratoli(m, zp, 1, 250, 250), "Z02"); // zones 2 and 5 overlap there: the first wins
    EXPECT_EQ(codi_ratoli(m, zp, 1, 350, 350), "Z05");
    // Half-open: left and top inside, right and bottom outside; the point rounded half to even.
    EXPECT_EQ(codi_ratoli(m, zp, 1, 100, 100), "Z02");
    EXPECT_EQ(codi_ratoli(m, zp, 1, 300, 150), "M02");
    EXPECT_EQ(codi_ratoli(m, zp, 1, 299.5f, 150), "M02"); // 300
    EXPECT_EQ(codi_ratoli(m, zp, 1, 99.5f, 150), "Z02");  // 100
    EXPECT_EQ(codi_ratoli(m, zp, 1, 98.5f, 150), "M02");  // 98
    EXPECT_EQ(codi_ratoli(m, zp, 1, 398.5f, 350), "Z05"); // 398
    EXPECT_EQ(codi_ratoli(m, zp, 1, 399.5f, 350), "M02"); // 400
    // A stale screen-zone list shorter than the zones is never read past its end.
    zp.resize(3);
    // This point gave Z05 above; the zone still exists in the model but its screen rectangle is
    // gone, so the plain click code is returned.
    EXPECT_EQ(codi_ratoli(m, zp, 1, 350, 350), "M02");
}

TEST(Codis, WebcamCodesAgainstAFakeTracker)
{
    Model m;
    AjustosWebcam w;
    w.motor_webcam = "zeb";
    w.handle_zeb = 7;
    w.zeb_sensi = 5;
    w.zeb_precis = 50;
    // 4 % of the whole 640 x 480 frame is 12288 pixels: "more than 3 %" starts there. Each code reads its own
    // count.
    EXPECT_EQ(codi_webcam(m, w, 0, 0, "WC1", {12288, 0, 0}), "WC1");
    EXPECT_EQ(codi_webcam(m, w, 0, 0, "WC1", {0, 12288, 12288}), "   ");
    EXPECT_EQ(codi_webcam(m, w, 0, 0, "WC2", {0, 12288, 0}), "   "); // 4 is not below zeb_sensi - 1
    EXPECT_EQ(codi_webcam(m, w, 0, 0, "WC1", {12287, 0, 0}), "   ");
    // WC2 is the opposite test: the percentage must be below zeb_sensi - 1, here 4, so 3 passes.
    EXPECT_EQ(codi_webcam(m, w, 0, 0, "WC2", {0, 12287, 0}), "WC2");

    // Zones: more than zeb_precis % of the busiest zone, and more than zeb_sensi.
    m.zones.resize(12); // 11 zones
    w.moviment_zones.assign(12, 0);
    w.moviment_zones[3] = 40;
    w.zona_mes_moviment = 3;
    // The busiest zone has 40 and 50 % of that is 20: 21 passes, while 20 does not because the
    // limit itself is excluded.
    w.moviment_zones[1] = 21;
    w.moviment_zones[2] = 20;
    EXPECT_EQ(codi_webcam(m, w, 0, 0, "W01"), "W01");
    EXPECT_EQ(codi_webcam(m, w, 0, 0, "W02"), "   ");
    EXPECT_EQ(codi_webcam(m, w, 0, 0, "W03"), "W03");
    // Now the second condition decides: 21 is still above half of 40 but not above a sensitivity
    // of 21, and 22 is.
    w.zeb_sensi = 21;
    EXPECT_EQ(codi_webcam(m, w, 0, 0, "W01"), "   ");
    w.moviment_zones[1] = 22;
    EXPECT_EQ(codi_webcam(m, w, 0, 0, "W01"), "W01");
    // Zone 10 is also the "up" direction's code; zone 12 does not exist with 11 zones.
    w.moviment_zones[10] = 90;
    EXPECT_EQ(codi_webcam(m, w, 0, 0, "W0A"), "W0A");
    w.moviment_zones[11] = 100;
    EXPECT_EQ(codi_webcam(m, w, 0, 0, "W0C"), "   ");
    // A stale busiest-zone number is not read.
    w.zona_mes_moviment = 40;
    // Index 40 lies past the 12 counts held. Zone 11 has a movement of 100 and must still be
    // reported.
    EXPECT_EQ(codi_webcam(m, w, 0, 0, "W0B"), "W0B");

    w.motor_webcam = "";
    EXPECT_EQ(codi_webcam(m, w, 0, 0, "W0B"), "   ");
    EXPECT_EQ(codi_webcam(m, w, 0, 0, "WC2"), "   ");
}

TEST(Codis, WebcamCodesWithTheMarker)
{
    Model m;
    AjustosWebcam w;
    w.motor_webcam = "mrx";
    m.zones.resize(3);
    // Sets a zone's edges in the order left, top, right, bottom, the same order as the screen
    // rectangles of the mouse test.
    auto posar = [&](size_t z, int32_t l, int32_t t, int32_t r, int32_t b) {
        m.zones[z].esquerra = l, m.zones[z].dalt = t, m.zones[z].dreta = r, m.zones[z].baix = b;
    };
    posar(0, 0, 0, 1024, 768);
    posar(1, 100, 100, 200, 200);
    posar(2, 150, 150, 300, 300);
    // With this engine the two numbers are the marker's position, and 0, 0 means that no marker is
    // seen: WC2 answers to that and WC1 to a marker being present.
    EXPECT_EQ(codi_webcam(m, w, 0, 0, "WC2"), "WC2");
    EXPECT_EQ(codi_webcam(m, w, 0, 0, "WC1"), "   ");
    EXPECT_EQ(codi_webcam(m, w, 5, 0, "WC1"), "WC1");
    EXPECT_EQ(codi_webcam(m, w, 5, 0, "WC2"), "   ");
    EXPECT_EQ(codi_webcam(m, w, 100, 100, "W01"), "W01");
    EXPECT_EQ(codi_webcam(m, w, 199, 199, "W01"), "W01");
    // The right edge is outside, so x = 200 leaves zone 1 although it is inside zone 2. The code
    // asked for names the zone, so overlapping zones do not compete as they do for the mouse.
    EXPECT_EQ(codi_webcam(m, w, 200, 150, "W01"), "   ");
    EXPECT_EQ(codi_webcam(m, w, 200, 150, "W02"), "W02");
    // Diagonal directions read zone 0, the design screen: any marker on it.
    EXPECT_EQ(codi_webcam(m, w, 700, 500, "WRD"), "WRD");
    EXPECT_EQ(codi_webcam(m, w, 700, 500, "W0R"), "W0R");
    EXPECT_EQ(codi_webcam(m, w, 2000, 500, "WRE"), "   ");
    // The point 0, 0 is geometrically inside zone 0, but "no marker" takes precedence.
    EXPECT_EQ(codi_webcam(m, w, 0, 0, "WRE"), "   ");
    // Three entries mean zones 1 and 2, so W03 names a zone that does not exist.
    EXPECT_EQ(codi_webcam(m, w, 150, 150, "W03"), "   ");
}

namespace {
// A window whose key handler makes codes as the player's does.
class FinestraTecles : public QWidget {
public:
    // One code per key press, in order of arrival.
    std::vector<std::string> codis;

protected:
    // The event is turned into a virtual key and then into a scan code. Releases are not handled,
    // so a full click adds a single entry.
    void keyPressEvent(QKeyEvent* e) override { codis.push_back(codi_teclat(teclat::de_qt(*e).vk)); }
};
} // namespace

TEST(Codis, QtKeyEventsOnARealWindow)
{
    FinestraTecles w;
    w.show();
    // Waits until the window is really shown, and gives up here because the key events below need
    // it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w, prova::espera_ms(5000)));
    // Codes name a key's position, not its character: "a" and "A" share H1E, and "1" and "!" share
    // H02. "#" gives H04, the 3 key, where AltGr types it on a Spanish layout.
    struct Cas { int key; Qt::KeyboardModifiers mods; const char* text; const char* codi; } casos[] = {
        {Qt::Key_A, Qt::NoModifier, "a", "H1E"},
        {Qt::Key_A, Qt::ShiftModifier, "A", "H1E"},
        {Qt::Key_B, Qt::NoModifier, "b", "H30"},
        {Qt::Key_1, Qt::NoModifier, "1", "H02"},
        {Qt::Key_0, Qt::NoModifier, "0", "H0B"},
        {Qt::Key_F1, Qt::NoModifier, "", "H3B"},
        {Qt::Key_F10, Qt::NoModifier, "", "H44"},
        {Qt::Key_F11, Qt::NoModifier, "", "H57"},
        {Qt::Key_5, Qt::KeypadModifier, "5", "H4C"},
        {Qt::Key_Plus, Qt::KeypadModifier, "+", "H4E"},
        {Qt::Key_Enter, Qt::KeypadModifier, "\r", "H1C"},
        {Qt::Key_Up, Qt::NoModifier, "", "H48"},
        {Qt::Key_Down, Qt::NoModifier, "", "H50"},
        {Qt::Key_Left, Qt::NoModifier, "", "H4B"},
        {Qt::Key_Right, Qt::NoModifier, "", "H4D"},
        {Qt::Key_Ntilde, Qt::NoModifier, "ñ", "H27"},
        {Qt::Key_Ccedilla, Qt::NoModifier, "ç", "H2B"},
        {Qt::Key_exclamdown, Qt::NoModifier, "¡", "H0D"},
        {Qt::Key_Apostrophe, Qt::NoModifier, "'", "H0C"},
        {Qt::Key_masculine, Qt::NoModifier, "º", "H29"},
        {Qt::Key_Minus, Qt::NoModifier, "-", "H35"},
        {Qt::Key_Less, Qt::NoModifier, "<", "H56"},
        {Qt::Key_Exclam, Qt::ShiftModifier, "!", "H02"},
        {Qt::Key_NumberSign, Qt::GroupSwitchModifier, "#", "H04"},
        {Qt::Key_Shift, Qt::ShiftModifier, "", "H2A"},
        {Qt::Key_Space, Qt::NoModifier, " ", "H39"},
    };
    for (const auto& c : casos) {
        QKeyEvent e(QEvent::KeyPress, c.key, c.mods, QString::fromUtf8(c.text));
        EXPECT_EQ(e.nativeScanCode(), 0u); // the offscreen platform gives none: the tables do the work
        // Emptied for each case, so that exactly one code can be demanded before it is read.
        w.codis.clear();
        QApplication::sendEvent(&w, &e);
        ASSERT_EQ(w.codis.size(), 1u) << c.text;
        EXPECT_EQ(w.codis[0], c.codi) << c.text << " " << std::hex << c.key;
    }
    // Through the platform's own key event delivery too.
    w.codis.clear();
    // A click is a press and a release, yet three clicks must give three codes.
    QTest::keyClick(&w, Qt::Key_A);
    QTest::keyClick(&w, Qt::Key_F5);
    QTest::keyClick(&w, Qt::Key_Shift);
    EXPECT_EQ(w.codis, (std::vector<std::string>{"H1E", "H3F", "H2A"}));
}
