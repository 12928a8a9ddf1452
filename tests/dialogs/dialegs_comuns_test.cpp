// The common dialogs as the windows call them, on scripted dialogs.
#include "core/textos/avisos.h"
#include "core/textos/textos.h"
#include "dialogs/dialegs_comuns.h"
#include "platform/dialegs_qt.h"
#include "support/caixes_enregistrades.h"
#include "support/dialegs_guionats.h"
#include "support/modal.h"
#include "support/teclejar.h"
#include "text/cp1252.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace std::string_literals;

// Checks what the helpers ask of a dialog and what they make of its answer. Most tests use
// scripted dialogs, which take their replies from a queue in order and record each request; the
// last one types into real Qt file dialogs through hooks set before the blocking call. Here the
// expected text needs the s suffix, since a plain literal would be cut at its first NUL.
TEST(FiltreDialeg, BarresEsFanNul)
{
    EXPECT_EQ(filtre_dialeg("A|*.a|B|*.b"), "A\0*.a\0B\0*.b"s);
    EXPECT_EQ(filtre_dialeg(""), "");
}

// Colours travel as decimal text: "-1" means no preset and an empty text presets black (0). A
// cancelled dialog hands back the text it was given.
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

// An accepted font is written into the caller's variable and reported as the text "True"; the
// numbers for bold and italic become booleans for the dialog and come back as 0 when off.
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
    // The only reply was used up above, so this call counts as cancelled: "False", with the font
    // untouched.
    EXPECT_EQ(triar_font(d, nullptr, l), "False");
    EXPECT_EQ(l, abans);
}

// True means the caller must stop, because the user chose Cancel; false means it may go on. With
// modificat at 0 no box is shown at all.
TEST(AvisModificacions, NomesAmbCanvisIRespostes)
{
    idioma() = idioma_catala;
    Model m;
    CaixesEnregistrades caixes;
    Serveis serveis;
    serveis.caixes = &caixes;
    m.modificat = 0;
    EXPECT_FALSE(avis_modificacions(m, serveis));
    EXPECT_TRUE(caixes.mostrades.empty());
    m.modificat = -1;
    caixes.respostes = {Caixes::Resposta::cancel, Caixes::Resposta::ok};
    EXPECT_TRUE(avis_modificacions(m, serveis));  // Cancel
    EXPECT_FALSE(avis_modificacions(m, serveis)); // OK
    ASSERT_EQ(caixes.mostrades.size(), 2u);
    EXPECT_EQ(caixes.mostrades[0].titol, "Atencio");
    EXPECT_EQ(caixes.mostrades[0].text, missatge(30));
    EXPECT_EQ(caixes.mostrades[0].botons, Caixes::Botons::ok_cancel);
    EXPECT_EQ(caixes.mostrades[0].icona, Caixes::Icona::critica);
}

TEST(DialegsFitxer, FlagsICarpetaCreada)
{
    Serveis serveis;
    auto compartits = std::make_shared<DialegsGuionats>();
    serveis.dialegs = compartits;
    DialegsGuionats& d = *compartits;
    QTemporaryDir dir;
    const std::string nova = dir.path().toStdString() + "/nova/";
    // One reply per call: a path for opening, then an empty text, which stands for a cancelled
    // save.
    d.respostes_fitxer = {"/x/a.qbl", ""};
    EXPECT_EQ(obrir_fitxer_dialeg(serveis, nullptr, "/x", filtre_dialeg("Q|*.QBL"), "Obrir"), "/x/a.qbl");
    EXPECT_EQ(desar_fitxer_dialeg(serveis, "ex.qbl", nullptr, nova, "", "Desar"), "");
    ASSERT_EQ(d.fitxers.size(), 2u);
    EXPECT_TRUE(d.fitxers[0].ha_d_existir);
    EXPECT_EQ(d.fitxers[0].filtre, "Q\0*.QBL"s);
    EXPECT_TRUE(d.fitxers[1].desar);
    EXPECT_EQ(d.fitxers[1].nom, "ex.qbl");
    // The missing start folder is made even though the save was cancelled.
    EXPECT_TRUE(QDir(QString::fromStdString(nova)).exists());
}

// A name typed into the real file dialog that the exercise files cannot keep: the box names the character, the
// dialog comes back, and only a name that can be kept is handed on. Nothing is made under a '?' name.
TEST(DialegsFitxer, NomForaDeWindows1252EsRefusaIElDialegTorna)
{
    idioma() = idioma_catala;
    QTemporaryDir dir;
    Serveis serveis;
    serveis.dialegs = std::make_shared<DialegsQt>();
    CaixesEnregistrades caixes;
    serveis.caixes = &caixes;
    // The character expected in the message is the first one of the name that Windows-1252 lacks,
    // here a capital and a small epsilon.
    struct Cas {
        bool desar;
        QString nom;
        const char* caracter;
    } casos[] = {
        {true, QStringLiteral("Ελλάδα.qbl"), "U+0395"},
        {false, QStringLiteral("ελληνικά.qbl"), "U+03B5"},
    };
    for (const Cas& c : casos) {
        // Both files must exist, or the opening dialog would turn the name down itself and the
        // refusal under test would never be reached.
        QFile(dir.filePath(c.nom)).open(QIODevice::WriteOnly);
        QFile(dir.filePath(QStringLiteral("bo.qbl"))).open(QIODevice::WriteOnly);
        caixes.mostrades.clear();
        int dialegs = 0;
        // The user types a name and presses Enter, as many times as the dialog comes up.
        std::function<void(QFileDialog*)> escriure_nom = [&](QFileDialog* d) {
            ++dialegs;
            auto* caixa = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(caixa, nullptr);
            caixa->setFocus();
            caixa->selectAll();
            teclejar(caixa, dialegs == 1 ? c.nom : QStringLiteral("bo.qbl"));
            QTest::keyClick(caixa, Qt::Key_Return);
            // Set again for the dialog that follows the refusal. The second round types the good
            // name and sets no further hook, so none is left waiting.
            if (dialegs == 1)
                en_modal<QFileDialog>(escriure_nom);
        };
        en_modal<QFileDialog>(escriure_nom);
        const std::string carpeta = cp1252::de_qstring(dir.path());
        const std::string triat = c.desar ? desar_fitxer_dialeg(serveis, "", nullptr, carpeta, "", "Desar")
                                          : obrir_fitxer_dialeg(serveis, nullptr, carpeta, "", "Obrir");
        // One dialog for the refused name and one for the accepted name.
        EXPECT_EQ(dialegs, 2) << c.nom.toStdString();
        EXPECT_EQ(triat, carpeta + "/bo.qbl");
        ASSERT_EQ(caixes.mostrades.size(), 1u);
        EXPECT_NE(caixes.mostrades[0].text.find(c.caracter), std::string::npos) << caixes.mostrades[0].text;
        EXPECT_EQ(caixes.mostrades[0].icona, Caixes::Icona::critica);
        EXPECT_EQ(caixes.mostrades[0].text.find('?'), std::string::npos);
    }
    // Cancelling after a refusal gives nothing, and the refusal speaks each of the three languages.
    std::set<std::string> textos;
    for (const std::string& llengua : {idioma_catala, idioma_espanyol, idioma_galego}) {
        idioma() = llengua;
        caixes.mostrades.clear();
        // Types a bad name once, then leaves a different hook that cancels the dialog when it
        // returns.
        std::function<void(QFileDialog*)> un_cop = [&](QFileDialog* d) {
            auto* caixa = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(caixa, nullptr);
            caixa->setFocus();
            teclejar(caixa, QStringLiteral("Ωμέγα"));
            QTest::keyClick(caixa, Qt::Key_Return);
            en_modal<QFileDialog>([](QFileDialog* d2) { d2->reject(); });
        };
        en_modal<QFileDialog>(un_cop);
        EXPECT_EQ(desar_fitxer_dialeg(serveis, "", nullptr, cp1252::de_qstring(dir.path()), "", "Desar"), "");
        ASSERT_EQ(caixes.mostrades.size(), 1u);
        EXPECT_NE(caixes.mostrades[0].text.find("U+03A9"), std::string::npos);
        EXPECT_NE(caixes.mostrades[0].text.find("Windows-1252"), std::string::npos);
        textos.insert(caixes.mostrades[0].text);
    }
    // A set drops duplicates, so three entries prove that no two languages share the same message.
    EXPECT_EQ(textos.size(), 3u);
    // The language is global state, so the loop's last value must not leak into later tests.
    idioma() = idioma_catala;
}
