// The common dialogs as the windows call them, on scripted dialogs.
#include "core/textos/textos.h"
#include "dialogs/dialegs_comuns.h"
#include "support/caixes_enregistrades.h"
#include "support/dialegs_guionats.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace std::string_literals;

TEST(FiltreDialeg, BarresEsFanNul)
{
    EXPECT_EQ(filtre_dialeg("A|*.a|B|*.b"), "A\0*.a\0B\0*.b"s);
    EXPECT_EQ(filtre_dialeg(""), "");
}

TEST(TriarColor, PresetCancelIRetorn)
{
    DialegsGuionats d;
    d.respostes_color = {std::nullopt, 255u, 0x123456u};
    EXPECT_EQ(triar_color(d, nullptr, "-1"), "-1"); // no preset; cancelled
    EXPECT_EQ(triar_color(d, nullptr, ""), "255");  // black preset; red chosen
    EXPECT_EQ(triar_color(d, nullptr, "255"), std::to_string(0x123456));
    ASSERT_EQ(d.colors_inicials.size(), 3u);
    EXPECT_FALSE(d.colors_inicials[0]);
    EXPECT_EQ(d.colors_inicials[1], std::optional<uint32_t>(0u));
    EXPECT_EQ(d.colors_inicials[2], std::optional<uint32_t>(255u));
}

TEST(TriarFont, ValorsDAnadaITornada)
{
    DialegsGuionats d;
    TipusLletra l{"Arial", 24, 65535, -1, -1};
    d.respostes_lletra = {LletraDialeg{"Times New Roman", 12, false, false, 0x0000FF}};
    EXPECT_EQ(triar_font(d, nullptr, l), "True");
    ASSERT_EQ(d.lletres_inicials.size(), 1u);
    // Italic -1 (the program's own "on") reaches the dialog as on.
    EXPECT_EQ(d.lletres_inicials[0], (LletraDialeg{"Arial", 24, true, true, 65535}));
    EXPECT_EQ(l, (TipusLletra{"Times New Roman", 12, 255, 0, 0}));

    const TipusLletra abans = l;
    EXPECT_EQ(triar_font(d, nullptr, l), "False");
    EXPECT_EQ(l, abans);
}

TEST(AvisModificacions, NomesAmbCanvisIRespostes)
{
    idioma() = idioma_catala;
    Model m;
    CaixesEnregistrades caixes;
    m.serveis.caixes = &caixes;
    m.modificat = 0;
    EXPECT_FALSE(avis_modificacions(m));
    EXPECT_TRUE(caixes.mostrades.empty());
    m.modificat = -1;
    caixes.respostes = {Caixes::Resposta::cancel, Caixes::Resposta::ok};
    EXPECT_TRUE(avis_modificacions(m));  // Cancel
    EXPECT_FALSE(avis_modificacions(m)); // OK
    ASSERT_EQ(caixes.mostrades.size(), 2u);
    EXPECT_EQ(caixes.mostrades[0].titol, "Atencio");
    EXPECT_EQ(caixes.mostrades[0].text, missatge(30));
    EXPECT_EQ(caixes.mostrades[0].botons, Caixes::Botons::ok_cancel);
    EXPECT_EQ(caixes.mostrades[0].icona, Caixes::Icona::critica);
}

TEST(DialegsFitxer, FlagsICarpetaCreada)
{
    DialegsGuionats d;
    QTemporaryDir dir;
    const std::string nova = dir.path().toStdString() + "/nova/";
    d.respostes_fitxer = {"/x/a.qbl", ""};
    EXPECT_EQ(obrir_fitxer_dialeg(d, nullptr, "/x", filtre_dialeg("Q|*.QBL"), "Obrir"), "/x/a.qbl");
    EXPECT_EQ(desar_fitxer_dialeg(d, "ex.qbl", nullptr, nova, "", "Desar"), "");
    ASSERT_EQ(d.fitxers.size(), 2u);
    EXPECT_TRUE(d.fitxers[0].ha_d_existir);
    EXPECT_EQ(d.fitxers[0].filtre, "Q\0*.QBL"s);
    EXPECT_TRUE(d.fitxers[1].desar);
    EXPECT_EQ(d.fitxers[1].nom, "ex.qbl");
    EXPECT_TRUE(QDir(QString::fromStdString(nova)).exists());
}
