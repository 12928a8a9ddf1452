// S19 files read and checked whole, the skip rule, the request bodies and the reference text.
#include "rfid/s19.h"

#include "support/fitxers_s19.h"

#include <gtest/gtest.h>


using namespace rfid;
using namespace s19_prova;

namespace {

TEST(S19, EsLlegeixEnterIDiuPerQueRefusa)
{
    // This is the valid record that the other cases build on or damage. Its sum is 05+20+00+01+02
    // = 28, whose complement D7 ends the "bad hex" line below.
    const std::string bo = s1(0x2000, "0102");
    // The header record sits at 1900, the first address of the module's memory, and carries 4 + 5
    // + 4 = 13 bytes.
    const std::string capcalera = s1(0x1900, "00313033" + bytes_hex(5, 0) + "4D4F44FF");
    struct Cas {
        const char* nom;
        std::string text;
        int linia; // 0 with a valid file
        const char* motiu;
    };
    std::string suma_dolenta = bo;
    // Swapping the last digit for a different one makes the sum wrong whatever its right value is.
    suma_dolenta.back() = suma_dolenta.back() == '0' ? '1' : '0';
    // 1800 lies below the module's memory. A record there would be passed over if it were sound,
    // so this one shows that the checks come before the skip rule.
    std::string suma_dolenta_fora = s1(0x1800, "01");
    suma_dolenta_fora.back() = suma_dolenta_fora.back() == '0' ? '1' : '0';
    const Cas casos[] = {
        {"valid, CR LF, S0 S9 and a blank line",
         registre('0', 0, "484452") + "\r\n" + bo + "\r\n\r\n" + registre('9', 0, "") + "\r\n", 0, ""},
        {"lower-case record letter", "s" + bo.substr(1), 1, "Tipo de registro no admitido"},
        {"bad checksum", bo + "\n" + suma_dolenta + "\n", 2, "Suma de control incorrecta"},
        {"short line", bo + "\n" + bo.substr(0, bo.size() - 2) + "\n", 2, "La longitud no coincide con la del registro"},
        {"long line", bo + "00\n", 1, "La longitud no coincide con la del registro"},
        {"count below 3", "S1020000\n", 1, "Registro demasiado corto"},
        {"type only", "S1\n", 1, "Registro demasiado corto"},
        {"bad hex", "S1052000G102D7\n", 1, "Cifra hexadecimal incorrecta"},
        {"S2 record", registre('2', 0x1234, "00") + "\n", 1, "Tipo de registro no admitido"},
        {"text line", bo + "\nhola\n", 2, "Tipo de registro no admitido"},
        {"29 data bytes", s1(0x2000, bytes_hex(29, 0)), 1, "Registro demasiado largo"},
        {"28 data bytes", s1(0x2000, bytes_hex(28, 0)), 0, ""},
        {"only records outside the module", s1(0x1800, "01") + "\n" + s1(0xFFFE, "1900"), 0,
         "Ningún registro está en la memoria del módulo (1900..8DFE)"},
        {"bad checksum outside the module", bo + "\n" + suma_dolenta_fora + "\n", 2,
         "Suma de control incorrecta"},
        {"29 data bytes outside the module", bo + "\n" + s1(0xF000, bytes_hex(29, 0)), 2, "Registro demasiado largo"},
        {"only a record reaching 8DFF", s1(0x8DF0, bytes_hex(16, 0)), 0,
         "Ningún registro está en la memoria del módulo (1900..8DFE)"},
        {"last byte at 8DFE", s1(0x8DEF, bytes_hex(16, 0)), 0, ""},
        {"no data records", registre('0', 0, "48") + "\n" + registre('9', 0, ""), 0, "El fichero no contiene datos"},
        {"empty", "", 0, "El fichero no contiene datos"},
        {"header", capcalera + "\n" + bo, 0, ""},
    };
    for (const Cas& c : casos) {
        const LecturaS19 l = llegir_s19(c.text);
        // An empty reason marks a file that must be accepted. Its line is not compared.
        if (*c.motiu == '\0') {
            EXPECT_TRUE(l.modul.has_value()) << c.nom << ": " << l.error.motiu;
        } else {
            EXPECT_FALSE(l.modul.has_value()) << c.nom;
            EXPECT_EQ(l.error.linia, c.linia) << c.nom;
            EXPECT_EQ(l.error.motiu, c.motiu) << c.nom;
        }
    }
    // Line feeds alone would give "El fichero no contiene datos", so this message shows that the
    // size is checked first.
    EXPECT_EQ(llegir_s19(std::string(max_bytes_s19 + 1, '\n')).error.motiu, "El fichero es demasiado grande");

    // A compiler's output: records outside the module's memory (a loader below it, vectors at the top) are
    // passed over and counted; what lies inside is kept in file order.
    struct Fora {
        const char* nom;
        std::string text;
        std::vector<std::string> adreces;
        int fora;
    };
    // A record is kept or passed over whole, by its first and last byte. Two bytes from 18FF reach
    // 1900 but start below it, and 16 bytes from 8DF1 end at 8E00, so both count as outside. Each
    // file needs at least one record inside, or the reading fails.
    const Fora fores[] = {
        {"loader at 1800", s1(0x1800, "01") + "\n" + bo, {"2000"}, 1},
        {"starts at 18FF", s1(0x18FF, "0102") + "\n" + bo, {"2000"}, 1},
        {"ends past 8DFF", s1(0x8DF1, bytes_hex(16, 0)) + "\n" + bo, {"2000"}, 1},
        {"vectors", bo + "\n" + s1(0xFFF0, bytes_hex(16, 0)) + "\n" + s1(0xFFFE, "1900"), {"2000"}, 2},
        {"first byte at 1900", s1(0x1900, "01") + "\n" + bo, {"1900", "2000"}, 0},
        {"last byte at 8DFE", s1(0x8DEF, bytes_hex(16, 0)), {"8DEF"}, 0},
        // Starts inside the memory but its last byte, 8DFF, is beyond what is written: passed over, so counted.
        {"last byte at 8DFF", s1(0x8DF0, bytes_hex(16, 0)) + "\n" + bo, {"2000"}, 1},
        {"all passed over", s1(0x1800, "01") + "\n" + s1(0x8DF0, bytes_hex(16, 0)) + "\n" + bo + "\n" +
             s1(0xFFF0, bytes_hex(16, 0)), {"2000"}, 3},
    };
    for (const Fora& c : fores) {
        const LecturaS19 l = llegir_s19(c.text);
        ASSERT_TRUE(l.modul) << c.nom << ": " << l.error.motiu;
        // Only the addresses are compared, in order, so a record moved or kept by mistake shows up
        // as well as a missing one.
        std::vector<std::string> adreces;
        for (const RegistreS19& r : l.modul->registres)
            adreces.push_back(r.adreca);
        EXPECT_EQ(adreces, c.adreces) << c.nom;
        EXPECT_EQ(l.modul->fora_memoria, c.fora) << c.nom;
    }

    // The hex digits of the data may be lower case and come back in capitals, unlike the record
    // letter, which is refused in lower case.
    const LecturaS19 l = llegir_s19(capcalera + "\n" + s1(0x2abc, "0a0b"));
    ASSERT_TRUE(l.modul);
    EXPECT_EQ(l.modul->capcalera, "00313033" + bytes_hex(5, 0) + "4D4F44FF");
    ASSERT_EQ(l.modul->registres.size(), 2u);
    EXPECT_EQ(l.modul->registres[1], (RegistreS19{"2ABC", 0x2ABC, "0A0B", 2}));
}

TEST(S19, EscripturaIVerificacioSaltenElsMateixosRegistres)
{
    struct Cas {
        int adreca;
        std::string dades;
        bool saltat;
    };
    // Two rules skip a record: it starts at 1900, or all its bytes are FF. One byte other than FF,
    // first or last, is enough for it to be written.
    const Cas casos[] = {
        {0x1900, "01", true},                                     // the header goes on its own
        {0x1901, "01", false},
        {0x8DEF, bytes_hex(16, 0), false},                        // ends at 8DFE
        {0x3000, std::string(32, 'F'), true},                     // erased memory holds it already
        {0x3000, std::string(32, 'F') + "00", false},             // FF first, data after: written
        {0x3000, std::string(56, 'F'), true},
        {0x3000, "FE" + std::string(30, 'F'), false},
    };
    for (const Cas& c : casos) {
        const LecturaS19 l = llegir_s19(s1(c.adreca, c.dades));
        ASSERT_TRUE(l.modul) << c.adreca << ": " << l.error.motiu;
        // The address and data are printed on failure because several cases share the address
        // 3000.
        EXPECT_EQ(s19_saltat(l.modul->registres.at(0)), c.saltat) << std::hex << c.adreca << " " << c.dades;
    }
    // An all-FF header is no header.
    EXPECT_EQ(llegir_s19(s1(0x1900, std::string(32, 'F'))).modul->capcalera, "");
}

TEST(S19, CossosDePeticioIRespostes)
{
    // The four commands are told apart by their first byte: 40 erases, 41 writes, 42 verifies and
    // 43 reads.
    EXPECT_EQ(cos_esborrar_flash2(), "40021900");
    // LL = n + 3 and NN = n, in hex.
    EXPECT_EQ(cos_escriure_flash2("2000", bytes_hex(16, 0)), "411320001" "0" + bytes_hex(16, 0));
    // With 28 data bytes NN is 1C and LL is 1F, which is 31. This is the longest record that the
    // file reader lets through.
    EXPECT_EQ(cos_verificar_flash2("1900", bytes_hex(28, 0)), "421F19001C" + bytes_hex(28, 0));
    EXPECT_EQ(cos_llegir_flash2("1910"), "43021910");
    EXPECT_TRUE(resposta_flash2_bona("C101F0"));
    EXPECT_FALSE(resposta_flash2_bona("C101F1"));
    EXPECT_FALSE(resposta_flash2_bona(""));
    // The byte after C3 must match the data that follows: 10 announces 16 bytes. With 11
    // announced, or only 15 bytes present, the result is empty, not a partial block.
    EXPECT_EQ(dades_lectura_flash2("C310" + bytes_hex(16, 0)), bytes_hex(16, 0));
    EXPECT_EQ(dades_lectura_flash2("C311" + bytes_hex(16, 0)), "");
    EXPECT_EQ(dades_lectura_flash2("C310" + bytes_hex(15, 0)), "");
    EXPECT_EQ(estat_pregunta("40021900"), "[40021900]");
    EXPECT_EQ(estat_resposta("C001F0", 0), "[C001F0] OK");
    // The error number is padded to two places here, unlike in the lines that linia_resultat
    // makes.
    EXPECT_EQ(estat_resposta("", 1), "[] ERROR( 1)");
}

TEST(S19, Referencia)
{
    const std::string nom = "4D4F44FF" + std::string(36, '0');
    // The digits 31 30 33 are the characters 1, 0 and 3 of the version. The name starts at byte 9,
    // after the five filler bytes, and FF ends it: 4D 4F 44 gives MOD. A header of 8 bytes stops
    // before the name and gives the dashes.
    EXPECT_EQ(referencia_modul("00313033" + bytes_hex(5, 0) + nom + std::string(12, '0')), "MOD v1.0.3");
    EXPECT_EQ(referencia_modul("00313033" + bytes_hex(5, 0) + "FF" + std::string(50, '0')), "-----");
    EXPECT_EQ(referencia_modul(std::string(16, '0')), "-----");
    EXPECT_EQ(referencia_modul(""), "-----");
}

} // namespace
