/*
 * Checks the serial protocol of an RFID reader from raw bytes to displayed lines. A frame is 0x02,
 * an operation byte, a data length, the data, a checksum and 0x03. The assembler collects bytes in
 * a state object and hands out a frame once its length is reached, a separate check then judges
 * its checksum and markers, and the decoder turns operation and data into stored fields and text
 * lines. A tick clears partial frames that stop growing. Stored flags use -1 for set and 0 for
 * clear, and the stored byte arrays count from 1.
 */
#include "devices/trames_rfid.h"

#include <gtest/gtest.h>

using namespace rfid;

namespace {

// Takes ints so that values above 0x7F can be listed without a narrowing error. Appending one at a
// time also keeps zero bytes, at which a plain literal would end.
std::string bytes(std::initializer_list<int> b)
{
    std::string s;
    for (int x : b)
        s += static_cast<char>(x);
    return s;
}

// Feeds every byte; answers the complete frames in order.
std::vector<std::string> alimentar(EstatTrama& e, const std::string& entrada, bool text14 = false)
{
    // The state belongs to the caller, so an unfinished frame carries over from one call to the
    // next.
    std::vector<std::string> trames;
    for (char c : entrada)
        if (auto t = rebre_byte(e, c, text14))
            trames.push_back(*t);
    return trames;
}

} // namespace

TEST(HexRfid, HelpersAgree)
{
    std::string tots;
    for (int b = 0; b < 256; ++b)
        tots += static_cast<char>(b);
    const std::string hex = TextoAHex(tots);
    // Two digits for each of 256 bytes. The last four bytes start at digit 252 * 2 = 504.
    ASSERT_EQ(hex.size(), 512u);
    EXPECT_EQ(hex.substr(0, 8), "00010203");
    EXPECT_EQ(hex.substr(504), "FCFDFEFF");
    EXPECT_EQ(HexATexto(hex), tots);
    EXPECT_EQ(HexATexto("0a0B"), bytes({0x0A, 0x0B}));
    // An odd digit at the end makes a byte of its own: "41" is "A" and the lone "4" is 0x04.
    EXPECT_EQ(HexATexto("414"), "A\x04");
    // A pair is read up to its first character that is not a hex digit, so "1Z" gives 1.
    EXPECT_EQ(HexATexto("1Z"), bytes({0x01}));

    EXPECT_EQ(SumaHex("8000"), "80");
    // A sum that keeps its low byte: 0x90 + 0xFF + 0x02 = 0x191, leaving 91.
    EXPECT_EQ(SumaHex("90FF02"), "91");
    EXPECT_EQ(SumaHex(""), "00");
    // Two digits at most are read, and what follows them is ignored.
    EXPECT_EQ(HexAByte("A2xx"), 0xA2);
    EXPECT_EQ(HexAByte("7"), 7);
    EXPECT_EQ(ByteAHex(0x0F), "0F");
    EXPECT_EQ(HexDeByte(0xFE), "FE");
}

TEST(HexRfid, CommandFrames)
{
    EXPECT_EQ(TextoAHex(*trama_ordre(0x00, {})), "0200000003");
    // Start 02, operation 22, length 01, data 04, checksum 0x22 + 0x01 + 0x04 = 0x27, end 03.
    EXPECT_EQ(TextoAHex(*trama_ordre(0x22, bytes({0x04}))), "022201042703");
    // 31 data bytes is the longest command; at 32 no frame is built. The assembler has the same
    // limit for the length byte it receives.
    EXPECT_TRUE(trama_ordre(0x23, std::string(31, 'x')));
    EXPECT_FALSE(trama_ordre(0x23, std::string(32, 'x')));
}

TEST(ComprovarTrama, Table)
{
    struct Cas {
        const char* nom;
        std::string trama;
        // 0 is a good frame, 1 one under the five-byte minimum, 2 one whose contents do not agree.
        uint8_t esperat;
    };
    const std::string bona = bytes({0x02, 0x80, 0x00, 0x80, 0x03});
    // Each bad row breaks one thing. The two length rows carry a matching checksum, such as 0x80 +
    // 0x01 = 0x81, so the length alone condemns them. The UID rows come from the frame builder, so
    // they differ just in the first data byte: with seven data bytes 0xA8 passes and 0x08 fails,
    // while with five any value does.
    const Cas casos[] = {
        {"test link answer", bona, 0},
        {"with data", *trama_ordre(0xA2, std::string(16, '\x33')), 0},
        {"four bytes", bona.substr(0, 4), 1},
        {"empty", "", 1},
        {"bad checksum", bytes({0x02, 0x80, 0x00, 0x81, 0x03}), 2},
        {"bad end byte", bytes({0x02, 0x80, 0x00, 0x80, 0x04}), 2},
        {"bad start byte", bytes({0x05, 0x80, 0x00, 0x80, 0x03}), 2},
        {"length byte too big", bytes({0x02, 0x80, 0x01, 0x81, 0x03}), 2},
        {"length byte too small", bytes({0x02, 0x80, 0x00, 0x01, 0x81, 0x03}), 2},
        {"UID with ATQA, mark present", *trama_ordre(0x90, bytes({0xA8, 0x44, 0, 1, 2, 3, 4})), 0},
        {"UID with ATQA, mark missing", *trama_ordre(0x90, bytes({0x08, 0x44, 0, 1, 2, 3, 4})), 2},
        {"UID without ATQA, any first byte", *trama_ordre(0x90, bytes({0x08, 1, 2, 3, 4})), 0},
    };
    for (const Cas& c : casos)
        EXPECT_EQ(comprovar_trama(c.trama), c.esperat) << c.nom;
}

TEST(RebreByte, AssemblesFramesAndStaysInStep)
{
    const std::string targeta = *trama_ordre(0x90, bytes({0xA8, 0x44, 0x00, 0x04, 0xC1, 0x5E, 0x22}));
    const std::string test_link = bytes({0x02, 0x80, 0x00, 0x80, 0x03});
    struct Cas {
        const char* nom;
        std::string entrada;
        std::vector<std::string> trames;
        std::string resta; // what waits in the frame buffer afterwards
    };
    // In the row with a doubled STX, the second 0x02 is first taken as the operation and 0x80 as
    // the length, which is too long; the search then resumes at that second 0x02. In the row with
    // length 31, the 33 letters are 31 data bytes, checksum and end byte. It comes out as a frame
    // although those last two are wrong, because assembling goes by length and comprovar_trama
    // does the judging.
    const Cas casos[] = {
        {"one frame", test_link, {test_link}, ""},
        {"two frames back to back", test_link + targeta, {test_link, targeta}, ""},
        {"garbage before STX is dropped at the STX", "xyz" + test_link, {test_link}, ""},
        {"idle garbage is kept up to one frame", std::string(100, 'x'), {}, std::string(max_trama, 'x')},
        {"a length byte of 32 or more abandons the frame", bytes({0x02, 0x77, 0xFF}) + targeta, {targeta}, ""},
        {"the abandoned frame's own bytes may hold the next STX", bytes({0x02}) + test_link, {test_link}, ""},
        {"a length byte of 31 is a frame", bytes({0x02, 0x77, 0x1F}) + std::string(33, 'a'),
         {bytes({0x02, 0x77, 0x1F}) + std::string(33, 'a')},
         ""},
        {"an incomplete frame waits", test_link.substr(0, 3), {}, test_link.substr(0, 3)},
    };
    for (const Cas& c : casos) {
        EstatTrama e;
        EXPECT_EQ(alimentar(e, c.entrada), c.trames) << c.nom;
        EXPECT_EQ(e.trama_rebuda, c.resta) << c.nom;
    }
}

TEST(RebreByte, TextFramesOfTheSecondType)
{
    // Fourteen bytes: STX, ten characters, two more and the end byte. The literal is split after
    // \x02 so the digits are not swallowed by the escape.
    const std::string trama = "\x02" "0123456789" "\r\n\x03";
    ASSERT_EQ(trama.size(), 14u);
    EstatTrama e;
    // Garbage first; an STX inside a text frame is just a character of it.
    auto trames = alimentar(e, "zz" + trama + "\x02" "ABCDE\x02GHIJ" "xy\x03", true);
    // The second frame has "xy" where the first has CR and LF and still counts, so those two
    // positions are not compared. The code is the ten characters after the STX.
    ASSERT_EQ(trames.size(), 2u);
    EXPECT_EQ(codi_text14(trames[0]), "0123456789");
    EXPECT_EQ(codi_text14(trames[1]), "ABCDE\x02GHIJ");
    // The character after a complete frame starts the next only when it is an STX.
    trames = alimentar(e, "Q" + trama, true);
    ASSERT_EQ(trames.size(), 1u);
    EXPECT_EQ(codi_text14(trames[0]), "0123456789");
}

TEST(TicTrama, DropsAStubAfterFiveTicks)
{
    EstatTrama e;
    // The header promises seven data bytes that do not come, so without the tick the state would
    // wait and swallow the next frame as its data.
    alimentar(e, bytes({0x02, 0x90, 0x07}));
    for (int k = 1; k <= 4; ++k)
        EXPECT_FALSE(tic_trama(e)) << k;
    // The fifth tick gives back the dropped bytes, and the buffer and the counter start afresh.
    EXPECT_EQ(tic_trama(e), bytes({0x02, 0x90, 0x07}));
    EXPECT_TRUE(e.trama_rebuda.empty());
    EXPECT_EQ(e.compte_recepcio, 0);
    // The next frame is read whole.
    const auto t = alimentar(e, bytes({0x02, 0x80, 0x00, 0x80, 0x03}));
    EXPECT_EQ(t.size(), 1u);
    // Idle noise goes at the next tick.
    alimentar(e, "noise");
    // Bytes that do not begin with an STX cannot grow into a frame, so they go at the first tick
    // instead of the fifth. An empty buffer then gives nothing.
    EXPECT_EQ(tic_trama(e), "noise");
    EXPECT_FALSE(tic_trama(e));
}

namespace {

// Gathers the three results of one decoding: the return code, the display lines and the stored
// fields.
struct Decodificat {
    uint8_t resultat;
    std::vector<std::string> linies;
    RespostesLector r;
};

Decodificat decodificar(uint8_t op, const std::string& dades, const std::string& codi = "CODI")
{
    // Starts from fresh fields each time, so a flag found set was set by this answer alone. Tests
    // of what carries over must call the decoder directly.
    Decodificat d;
    d.resultat = DecodificaRespuesta(op, dades, d.r, codi, d.linies);
    return d;
}

} // namespace

TEST(DecodificaRespuesta, LinesOfEveryAnswer)
{
    struct Cas {
        uint8_t op;
        std::string dades;
        std::vector<std::string> linies;
        // 0 for a known operation, even when its data has the wrong length and gives no line; 4
        // for an unknown one.
        uint8_t resultat = 0;
    };
    // Two bytes, right for the answers that list their data and one too many for those with a
    // single status byte, such as 0x91 and 0xAA.
    const std::string d2 = bytes({0x01, 0xAB});
    // Some operations share a line, such as 0x86 and 0xBC. Configuration byte 0x11 is shown as
    // 0x** to keep its value off the display, while byte 0x01 is shown in full.
    const Cas casos[] = {
        {0x80, "", {">>> AnsTestLink"}},
        {0x81, "", {">>> AnsStartUp"}},
        {0x82, d2, {">>> FW Version: 0x01 0xAB"}},
        {0x82, bytes({0x01}), {}}, // too short: nothing read past its data
        {0x83, bytes({1, 2, 3, 4, 5, 6}), {">>> AnsReadCFG: 0x01 0x020x030x040x050x06"}},
        {0x83, bytes({1, 2, 3}), {}},
        {0x84, "", {">>> AnsWriteCfg"}},
        {0x85, "", {">>> AnsShutDown"}},
        {0x86, "", {">>> AnsDOutTemp"}},
        {0xBC, "", {">>> AnsDOutTemp"}},
        {0x87, "", {">>> AnsDOutPerm"}},
        {0xBD, "", {">>> AnsDOutPerm"}},
        {0x88, "", {">>> AnsFactoryCfg"}},
        {0xB8, "", {">>> AnsFactoryCfg"}},
        {0x89, d2, {">>> AnsReadAutoCFG:  0x01 0xAB"}},
        {0x8A, d2, {">>> AnsWriteAutoCFG:  0x01 0xAB"}},
        {0x8F, bytes({0x3C}), {">>> AnsSecureAutoCFG: 3C"}},
        {0x8F, "", {}},
        {0xB9, "", {">>> AnsApply"}},
        {0xBA, bytes({0x01, 0x07}), {">>> AnsReadCFGByte:  0x01 0x07"}},
        {0xBA, bytes({0x11, 0x5A}), {">>> AnsReadCFGByte:  0x11 0x**"}},
        {0xBA, bytes({0x11}), {}},
        {0xBB, d2, {">>> AnsWriteCFGByte:  0x01 0xAB"}},
        {0xBE, "", {">>> AnsReleTemp"}},
        {0xBF, "", {">>> AnsRelePerm"}},
        {0x91, bytes({0x08}), {">>> AnsSelect: 0x08"}},
        {0x91, d2, {}},
        {0x92, bytes({0x00}), {">>> AnsHalt: 0x00"}},
        {0x93, "", {">>> AnsWakeUp"}},
        {0x93, d2, {">>> AnsWakeUp:  0x01 0xAB"}},
        {0x95, d2, {">>> AnsGetATQA:  0x01 0xAB"}},
        {0xA0, bytes({0x00}), {">>> AnsWriteKeyE2P: 0x00"}},
        {0xA1, bytes({0x01}), {">>> AnsLogin: 0x01"}},
        {0xA1, "", {}},
        {0xA2, bytes({0x01}), {">>> AnsRead:  0x01"}},
        {0xA3, bytes({0x00}), {">>> AnsWrite: 0x00"}},
        {0xA4, bytes({0x00}), {">>> AnsIncrement: 0x00"}},
        {0xA5, bytes({0x02}), {">>> AnsDecrement: 0x02"}},
        {0xA6, bytes({0x00}), {">>> AnsBackup: 0x00"}},
        {0xA8, bytes({0x00}), {">>> AnsWriteRead: 0x00"}},
        {0xA9, bytes({0x00}), {">>> AnsBackupRead: 0x00"}},
        {0xAA, bytes({0x00}), {">>> AnsRestore: 0x00"}},
        {0xAA, d2, {}},
        {0xFE, "", {">>> FrameError"}},
        {0xA7, bytes({0x00}), {}, 4},
        {0x00, "", {}, 4},
        {0xFF, d2, {}, 4},
    };
    for (const Cas& c : casos) {
        const Decodificat d = decodificar(c.op, c.dades);
        EXPECT_EQ(d.linies, c.linies) << "op " << ByteAHex(c.op) << " len " << c.dades.size();
        EXPECT_EQ(d.resultat, c.resultat) << "op " << ByteAHex(c.op);
    }
}

TEST(DecodificaRespuesta, StoredFields)
{
    EXPECT_EQ(decodificar(0x80, "").r.rebut_test_link, -1);
    EXPECT_EQ(decodificar(0x81, "").r.rebut_startup, -1);
    EXPECT_EQ(decodificar(0x8F, bytes({1})).r.index_cfg_resposta, 254);
    EXPECT_EQ(decodificar(0xFE, "").r.index_cfg_resposta, 254);
    // The value that the display line masks is still stored as received.
    const auto cfg = decodificar(0xBA, bytes({0x11, 0x5A})).r;
    EXPECT_EQ(cfg.index_cfg_resposta, 0x11);
    EXPECT_EQ(cfg.valor_cfg_resposta, 0x5A);
    const auto sel = decodificar(0x91, bytes({0x08})).r;
    EXPECT_EQ(sel.rebut_select, -1);
    EXPECT_EQ(sel.estat_select, 0x08);
    // An answer of the wrong length leaves the flag clear.
    EXPECT_EQ(decodificar(0x91, bytes({1, 2})).r.rebut_select, 0);
    // Status answers set their flag only with status 0; the counting ones keep their byte.
    for (uint8_t op : {0x92, 0xA0, 0xA1, 0xA3, 0xA6}) {
        // Picks the field that belongs to the operation; the default case stands for 0xA6, the
        // last in the list.
        auto flag = [op](const RespostesLector& r) {
            switch (op) {
            case 0x92: return r.rebut_halt;
            case 0xA0: return r.rebut_write_key;
            case 0xA1: return r.rebut_login;
            case 0xA3: return r.rebut_write;
            default: return r.rebut_backup;
            }
        };
        EXPECT_EQ(flag(decodificar(op, bytes({0})).r), -1) << int(op);
        EXPECT_EQ(flag(decodificar(op, bytes({1})).r), 0) << int(op);
    }
    // Here a byte of 5 still sets the flag, unlike the status answers above, where anything but 0
    // leaves it clear.
    const auto inc = decodificar(0xA4, bytes({5})).r;
    EXPECT_EQ(inc.rebut_increment, -1);
    EXPECT_EQ(inc.estat_increment, 5);
    const auto dec = decodificar(0xA5, bytes({6})).r;
    EXPECT_EQ(dec.rebut_decrement, -1);
    EXPECT_EQ(dec.estat_decrement, 6);
    const auto wr = decodificar(0xA8, bytes({7})).r;
    EXPECT_EQ(wr.rebut_write_read, -1);
    EXPECT_EQ(wr.estat_write_read, 7);
    const auto br = decodificar(0xA9, bytes({8})).r;
    EXPECT_EQ(br.rebut_backup_read, -1);
    EXPECT_EQ(br.estat_backup_read, 8);
    const auto rs = decodificar(0xAA, bytes({9})).r;
    EXPECT_EQ(rs.rebut_restore, -1);
    EXPECT_EQ(rs.estat_restore, 9);

    // A block read goes by its length byte: 16 bytes are a block.
    std::string bloc;
    // Sixteen different values, 0xF0 to 0xFF, so a shifted copy would show. All are above 0x7F,
    // which also exposes a sign-extended char.
    for (int i = 0; i < 16; ++i)
        bloc += static_cast<char>(0xF0 + i);
    const auto lectura = decodificar(0xA2, bloc);
    EXPECT_EQ(lectura.r.rebut_read, -1);
    // The block is stored from element 1: 0xF0 in element 1, 0xFF in element 16.
    for (std::size_t i = 1; i <= 16; ++i)
        EXPECT_EQ(lectura.r.dades_bloc[i], 0xF0 + i - 1);
    ASSERT_EQ(lectura.linies.size(), 1u);
    EXPECT_EQ(lectura.linies[0].rfind(">>> AnsRead:  0xF0 0xF1", 0), 0u);
    // One byte short of a block is not taken as a read.
    EXPECT_EQ(decodificar(0xA2, bloc.substr(0, 15)).r.rebut_read, 0);
}

TEST(DecodificaRespuesta, UidByLength)
{
    struct Cas {
        // The data length alone decides the type and whether an ATQA is present: 5, 8 and 11 are
        // bare UIDs, and 7, 10 and 13 the same with two ATQA bytes.
        std::size_t len;
        int16_t tipus;
        bool atqa;
        std::vector<uint8_t> uid; // uid(1..)
    };
    // Data bytes are 0xA3, 0x44, 0x00, then 0x10, 0x11, ... (0xA3 - 0xA0 = 3 is the first UID byte with an ATQA).
    const Cas casos[] = {
        {2, 0, false, {0xA3, 0x44}},
        {5, 1, false, {0xA3, 0x44, 0x00, 0x10, 0x11}},
        {7, 1, true, {0x03, 0x10, 0x11, 0x12, 0x13}},
        {8, 2, false, {0xA3, 0x44, 0x00, 0x10, 0x11, 0x12, 0x13, 0x14}},
        {10, 2, true, {0x03, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16}},
        {11, 3, false, {0xA3, 0x44, 0x00, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17}},
        {13, 3, true, {0x03, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19}},
    };
    // Thirteen bytes, the longest case; the others take their start. With 7, the data A3 44 00 10
    // 11 12 13 splits into ATQA 44 00 and UID 03 10 11 12 13.
    std::string tot = bytes({0xA3, 0x44, 0x00});
    for (int i = 0; i < 10; ++i)
        tot += static_cast<char>(0x10 + i);
    for (const Cas& c : casos) {
        const std::string dades = tot.substr(0, c.len);
        const auto d = decodificar(0x90, dades, "02900" "CODE");
        EXPECT_EQ(d.resultat, 0);
        EXPECT_EQ(d.r.rebut_uid, -1) << c.len;
        EXPECT_EQ(d.r.tipus_uid, c.tipus) << c.len;
        EXPECT_EQ(d.r.rebut_atqa, c.atqa ? -1 : 0) << c.len;
        if (c.atqa) {
            EXPECT_EQ(d.r.atqa[1], 0x44);
            EXPECT_EQ(d.r.atqa[2], 0x00);
        }
        for (std::size_t i = 0; i < c.uid.size(); ++i)
            EXPECT_EQ(d.r.uid[i + 1], c.uid[i]) << c.len << " uid " << i + 1;
        // Elements past the UID must stay 0, so a short UID shows no stray bytes.
        for (std::size_t i = c.uid.size() + 1; i < d.r.uid.size(); ++i)
            EXPECT_EQ(d.r.uid[i], 0) << c.len << " uid " << i;
        ASSERT_EQ(d.linies.size(), 2u) << c.len;
        // The line lists the data as received: the first byte appears as 0xA3, not as the 0x03
        // stored in the UID. Each byte brings its own leading space, hence two after the colon.
        EXPECT_EQ(d.linies[0], ">>> AnsGetUID: " + [&] {
            std::string s;
            for (char b : dades)
                s += " 0x" + ByteAHex(static_cast<uint8_t>(b));
            return s;
        }());
        EXPECT_EQ(d.linies[1], "02900CODE");
    }

    // Four bytes fit none of the UID lengths. The raw data and the code are still listed, but
    // nothing is stored.
    const auto corrupte = decodificar(0x90, bytes({1, 2, 3, 4}), "CARD");
    EXPECT_EQ(corrupte.linies,
              (std::vector<std::string>{">>> AnsGetUID: Corrupt UID", ">>> AnsGetUID:  0x01 0x02 0x03 0x04", "CARD"}));
    EXPECT_EQ(corrupte.r.rebut_uid, 0);
    EXPECT_EQ(corrupte.r.uid, (std::array<uint8_t, 12>{}));

    // Every UID answer clears the ATQA flag first; the arithmetic of the first byte is modulo 256.
    RespostesLector r;
    std::vector<std::string> linies;
    DecodificaRespuesta(0x90, bytes({0x05, 1, 2, 3, 4, 5, 6}), r, "", linies);
    // 0x05 - 0xA0 is -155, and adding 256 gives 101, which is 0x65.
    EXPECT_EQ(r.uid[1], 0x65);
    EXPECT_EQ(r.rebut_atqa, -1);
    DecodificaRespuesta(0x90, bytes({1, 2}), r, "", linies);
    // Two bytes carry no ATQA, so the flag left set by the first answer must be clear again.
    EXPECT_EQ(r.rebut_atqa, 0);
}
