// The reader window's decisions, without a window.
#include "rfid/ordres_lector.h"

#include <gtest/gtest.h>

using namespace rfid;

namespace {

// The text must have exactly the given length and hold only digits and capital A to F. Lower case
// is refused, the last case is 31 digits against 32, and an empty text passes for length 0.
TEST(OrdresLector, EsHexValido)
{
    struct Cas {
        const char* text;
        std::size_t llargada;
        bool valid;
    };
    const Cas casos[] = {
        {"3A7D91C4E26B", 12, true}, {"3a7D91C4E26B", 12, false}, {"3A7D91C4E26", 12, false},
        {"0000000A", 8, true},      {"0000000a", 8, false},      {"1", 8, false},
        {"00000G01", 8, false},     {"", 0, true},               {"000102030405060708090A0B0C0D0E0", 32, false},
    };
    for (const Cas& c : casos)
        EXPECT_EQ(EsHexValido(c.text, c.llargada), c.valid) << c.text;
}

TEST(OrdresLector, CaixesDeNumero)
{
    struct Cas {
        const char* text;
        std::optional<uint8_t> byte;
    };
    // Reading stops at the first character that is not a digit, so "12x" gives 12 and "abc" gives
    // 0. A number outside 0..255 gives nullopt, not a cut-down byte: &H100 must not turn into 0.
    const Cas casos[] = {{"&H08", 8}, {"&HFF", 255}, {"255", 255}, {"256", std::nullopt}, {"999", std::nullopt},
                         {"abc", 0},  {"", 0},       {"12x", 12},  {"-1", std::nullopt},  {"&H100", std::nullopt}};
    for (const Cas& c : casos)
        EXPECT_EQ(byte_de_caixa(c.text), c.byte) << c.text;
    EXPECT_EQ(port_de_caixa("7"), 7);
    EXPECT_EQ(port_de_caixa("abc"), 0);
    EXPECT_EQ(port_de_caixa("70000"), std::nullopt);
    EXPECT_EQ(ajustos_port("  19200"), "19200,n,8,1");
}

TEST(OrdresLector, DadesDeValorLsbPrimer)
{
    // The destination is added as a last byte only when it differs from the source block: 8 to 8
    // gives five bytes, 8 to 9 gives six.
    EXPECT_EQ(dades_valor(8, "00000001", 8), std::string("\x08\x01\x00\x00\x00", 5));
    EXPECT_EQ(dades_valor(8, "12345678", 9), std::string("\x08\x78\x56\x34\x12\x09", 6));
    EXPECT_EQ(dades_valor(8, "0000000a", 8), std::nullopt);
    // "1" read pair by pair would be 0x01000000: refused, as for an increment.
    EXPECT_EQ(dades_valor(8, "1", 8), std::nullopt);
}

TEST(OrdresLector, Linies)
{
    EXPECT_EQ(linia_resultat("OpenPortCOM:", 0), "OpenPortCOM: OK");
    EXPECT_EQ(linia_resultat("OpenPortTCP", 2), "OpenPortTCP ERROR(2)");
    EXPECT_EQ(linia_resultat("ClosePort:", 255), "ClosePort: ERROR(255)");
    // Two spaces follow the colon: the label ends in one and each byte brings its own before it.
    EXPECT_EQ(linia_bytes("UID: ", std::string("\x04\xC1\x5E\x22", 4)), "UID:  04 C1 5E 22");
    EXPECT_EQ(linia_bytes("ATQA: ", std::string("\x44\x00", 2)), "ATQA:  44 00");
}

TEST(OrdresLector, EstatDelsBotons)
{
    // nullopt is not the same as false: it means that the state decides nothing for that button,
    // as for an unknown name.
    EXPECT_EQ(boto_actiu("cmdOpenCom", 0), true);
    EXPECT_EQ(boto_actiu("cmdOpenCom", 2), false);
    EXPECT_EQ(boto_actiu("cmdScanCom", 1), false);
    EXPECT_EQ(boto_actiu("cWriteKey", 0), false);
    EXPECT_EQ(boto_actiu("cWriteKey", 1), true);
    EXPECT_EQ(boto_actiu("cmdClear", 0), std::nullopt);
    EXPECT_EQ(boto_actiu("cmdClear", 2), true);
    EXPECT_EQ(boto_actiu("altre", 1), std::nullopt);
}

} // namespace
