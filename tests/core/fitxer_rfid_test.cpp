/*
 * Checks how a card table travels between the model and a card file, and what is left behind when
 * it can't. Saving takes the count and the "#"-delimited table from the model and writes a header,
 * the count and one entry per line; loading checks the same parts and fills the model again. Both
 * work with the modified flag, -1 for pending changes and 0 after a card file is saved or loaded.
 * The tests run in an Entorn, whose folder holds the file and whose recorded boxes show what the
 * user was told.
 */
#include "core/fitxer_rfid.h"

#include "core/exercici_prova.h"

#include <gtest/gtest.h>

using prova::Entorn;
using prova::escriure_fitxer;
using prova::llegir_fitxer;

TEST(FitxerRfid, TwoEntriesWriteExactLinesAndReadBack)
{
    Entorn e;
    Model& m = *e.m;
    m.n_targetes = 2;
    // One "#" opens the table, separates its entries and closes it. The file doesn't carry these
    // marks, so loading has to put them back.
    m.targetes_rfid = "#A1=1#B2=2#";
    m.targetes_modificades = -1;
    const std::string cami = e.exercicis + "/cartes.rfi";
    ASSERT_TRUE(desar_rfid(m, e.serveis, cami));
    EXPECT_EQ(llegir_fitxer(cami), "\"QUIBOLET_RFID8.2\"\r\n2\r\n\"A1=1\"\r\n\"B2=2\"\r\n");
    EXPECT_EQ(m.targetes_modificades, 0);
    EXPECT_EQ(targeta_rfid(m, 1), "A1=1");
    EXPECT_EQ(targeta_rfid(m, 2), "B2=2");
    EXPECT_EQ(targeta_rfid(m, 3), "");
    EXPECT_EQ(targeta_rfid(m, 0), "");

    // Emptied first, so the count and table expected below can only come from the file.
    m.n_targetes = 0;
    m.targetes_rfid.clear();
    m.targetes_modificades = -1;
    ASSERT_TRUE(llegir_rfid(m, e.serveis, cami));
    EXPECT_EQ(m.n_targetes, 2);
    EXPECT_EQ(m.targetes_rfid, "#A1=1#B2=2#");
    EXPECT_EQ(m.targetes_modificades, 0);
    // Unquoted lines read the same.
    escriure_fitxer(cami, "QUIBOLET_RFID8.2\r\n1\r\nC3=1\r\n");
    ASSERT_TRUE(llegir_rfid(m, e.serveis, cami));
    EXPECT_EQ(m.targetes_rfid, "#C3=1#");
}

TEST(FitxerRfid, HeadersCountsAndShortFiles)
{
    // `missatge` is the number of the message expected, 0 meaning the load succeeds; `n` and
    // `taula` are the model's state afterwards. Where loading fails, that is still the "#OLD=1#"
    // entry: with a count of 3 and two entries, the two that could be read must not reach the
    // model.
    struct Cas {
        std::string contingut;
        int missatge;
        int16_t n;
        std::string taula;
    } casos[] = {
        {"\"QUIBOLET_RFID9\"\r\n1\r\n\"X=1\"\r\n", 46, 1, "#OLD=1#"},
        {"\"QUIBOLET8.2\"\r\n1\r\n\"X=1\"\r\n", 45, 1, "#OLD=1#"},
        {"", 45, 1, "#OLD=1#"},
        {"\"QUIBOLET_RFID8.2\"\r\n0\r\n", 0, 0, ""},
        {"\"QUIBOLET_RFID8.2\"\r\n3\r\n\"X=1\"\r\n\"Y=2\"\r\n", 45, 1, "#OLD=1#"}, // shorter than its count
        {"\"QUIBOLET_RFID8.2\"\r\n1\r\n\"X#=1\"\r\n", 45, 1, "#OLD=1#"},
        {"\"QUIBOLET_RFID8.2\"\r\n99999\r\n", 45, 1, "#OLD=1#"},
        {"\"QUIBOLET_RFID8.2\",\"1\",\"# not a comment=1\"", 45, 1, "#OLD=1#"},
        {"\"QUIBOLET_RFID8.2\",\"1\",\" not a comment=1\"", 0, 1, "# not a comment=1#"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.contingut);
        Entorn e;
        e.m->n_targetes = 1;
        e.m->targetes_rfid = "#OLD=1#";
        e.m->targetes_modificades = -1;
        const std::string cami = e.exercicis + "/c.rfi";
        escriure_fitxer(cami, c.contingut);
        EXPECT_EQ(llegir_rfid(*e.m, e.serveis, cami), c.missatge == 0);
        EXPECT_EQ(e.m->n_targetes, c.n);
        EXPECT_EQ(e.m->targetes_rfid, c.taula);
        if (c.missatge) {
            ASSERT_EQ(e.caixes->textos().size(), 1u);
            EXPECT_EQ(e.caixes->textos()[0], missatge(c.missatge) + "\r" + cami);
            // A refused file leaves the flag alone, or unsaved changes would pass for saved ones.
            EXPECT_EQ(e.m->targetes_modificades, -1);
        } else {
            EXPECT_TRUE(e.caixes->textos().empty());
        }
    }
    // A missing file changes nothing and shows nothing: the caller goes on.
    Entorn e;
    e.m->targetes_rfid = "#OLD=1#";
    e.m->n_targetes = 1;
    EXPECT_FALSE(llegir_rfid(*e.m, e.serveis, e.exercicis + "/cap.rfi"));
    EXPECT_EQ(e.m->targetes_rfid, "#OLD=1#");
    EXPECT_TRUE(e.caixes->textos().empty());
}

TEST(FitxerRfid, ModifiedFlagClearsOnlyForCardFiles)
{
    struct Cas {
        const char* nom;
        int16_t despres;
    } casos[] = {{"rfi.tmp", -1}, {"x.RFI", 0}, {"x.rfi", 0}, {"x.Rfi", 0}};
    // The extension decides, in any letter case: "rfi.tmp" is written successfully too, but the
    // table still counts as modified.
    for (const auto& c : casos) {
        Entorn e;
        e.m->n_targetes = 1;
        e.m->targetes_rfid = "#A=1#";
        e.m->targetes_modificades = -1;
        ASSERT_TRUE(desar_rfid(*e.m, e.serveis, e.exercicis + "/" + c.nom));
        EXPECT_EQ(e.m->targetes_modificades, c.despres) << c.nom;
    }
}

TEST(FitxerRfid, InvalidTablesAreNotWritten)
{
    struct Cas {
        int16_t n;
        std::string taula;
    } casos[] = {
        {3, "#A=1#B=2#"},  // fewer entries than the count
        {1, "A=1"},        // no "#"
        {1, "#A=B=1#"},    // a code with "="
        {1, "#A\"B=1#"},   // a quote would end the value early
        {1, "#=1#"},       // no code
        {1, "#A1#"},       // no number
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.taula);
        Entorn e;
        const std::string cami = e.exercicis + "/c.rfi";
        // This content must outlive the refused save, so that an invalid table doesn't cost the
        // user the earlier file.
        escriure_fitxer(cami, "antic");
        e.m->n_targetes = c.n;
        e.m->targetes_rfid = c.taula;
        e.m->targetes_modificades = -1;
        EXPECT_FALSE(desar_rfid(*e.m, e.serveis, cami));
        EXPECT_EQ(llegir_fitxer(cami), "antic");
        EXPECT_EQ(e.m->targetes_modificades, -1);
        EXPECT_EQ(e.caixes->textos().size(), 1u);
    }
    // A code can't hold the table's own marks, "#" and "=", nor be empty.
    EXPECT_TRUE(codi_targeta_valid("04A1B2"));
    EXPECT_FALSE(codi_targeta_valid("04#1"));
    EXPECT_FALSE(codi_targeta_valid("04=1"));
    EXPECT_FALSE(codi_targeta_valid(""));
}
