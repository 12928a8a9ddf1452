/*
 * Checks how the program's texts follow the current language, which most tests choose by assigning
 * to the shared reference idioma() before a call. Three layers are covered: finding a text by its
 * exact key, swapping the keywords of a list text between the Catalan form held in files and the
 * user's form, and filling a real window's captions from a registry of its controls. Keys and
 * texts pass through the lookup as Windows-1252 bytes, so accented letters are written as hex
 * escapes, and a_qstring converts them where a widget's caption is compared.
 */
#include "idioma_prova.h"
#include "core/textos/formulari.h"
#include "core/textos/textos.h"
#include "core/textos/textos_taula.h"
#include "text/cp1252.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

class Textos : public IdiomaRestaurat {};
// The order matches the ca, es and gl columns of the lookup cases, because one index picks both
// the language and the expected text.
const std::string llengues[] = {"catala", espanyol, "galego"};

TEST_F(Textos, TraduirLooksTheWholeKeyUpExactly)
{
    // Three empty texts mark a key that gives nothing, so a single blank or capital matters:
    // "Soroll entre " has a text and "Soroll entre" has none. The literal with \xED is split
    // because a hex escape would otherwise take the following d as one more digit.
    struct Cas {
        std::string clau;
        std::string ca, es, gl;
    } casos[] = {
        {"Clic dret", "Clic dret", "Clic derecho", "Clic dereito"},
        {"{ENTER}", "", "", ""},
        {"VEU", "Veu", "Voz", "VOZ"},
        {"Veu", "", "", ""},
        {"Web", "WEB", "WEB", "WEB"},
        {"web", "WEB", "WEB", "WEB"},
        {"Web_Zona", "WEB", "WEB", "WEB"},
        {"Soroll entre ", "Soroll entre ", "Ruido entre", "Ru\xED" "do entre"},
        {"Soroll entre", "", "", ""},
        {"Soroll_entre", "Soroll_entre", "Ruidol_entre", "Ruidol_entre"},
        {"S\xE8rie", "S\xE8rie", "S\xE9rie", "S\xE9rie"},
        {"S\xC3\xA8rie", "", "", ""}, // a UTF-8 key is another key
        {"Fitxers quibolet|*.qbl|Altres fitxers|*.*", "Fitxers quibolet|*.qbl|Altres fitxers|*.*",
         "Archivos quibolet|*.qbl|Otros archivos|*.*", "Arquivos quibolet|*.qbl|Outros arquivos|*.*"},
        {"Form1|mn_velocitat | 3|c|", "Incial 100", "Incial 100", "Iniciais 100"},
        {"Form1|mn_nafuro | 2|c|", " &Millorar Patrons", "&Mejorar los Patrones", "&Mellorar os Patr\xF3ns"},
        {"Form1|mn_velocitat |3|c|", "", "", ""},
        {"", "", "", ""},
    };
    for (const auto& c : casos) {
        const std::string esperat[] = {c.ca, c.es, c.gl};
        for (int l = 0; l < 3; ++l) {
            idioma() = llengues[l];
            EXPECT_EQ(traduir(c.clau), esperat[l]) << c.clau << " / " << l;
        }
        // The loop leaves idioma() at Galician, so correct Catalan and Spanish texts here show
        // that these functions do not depend on the current language.
        EXPECT_EQ(textos_catala(c.clau), c.ca);
        EXPECT_EQ(textos_espanyol(c.clau), c.es);
        EXPECT_EQ(textos_galego(c.clau), c.gl);
        // The capital makes this another name than "catala". A known language gives an empty text
        // for a missing key such as "Veu", while an unknown one hands "Veu" back.
        idioma() = "Catala";
        EXPECT_EQ(traduir(c.clau), c.clau) << "an unknown language gives the key itself";
    }
}

TEST_F(Textos, TheFragmentsHoldEveryKeyOnce)
{
    using namespace textos_detall;
    // One set spans the fragments, so a key repeated in two different fragments is caught as well
    // as one repeated inside a fragment.
    std::set<std::string> claus;
    int form1 = 0, altres = 0, plans = 0;
    for (auto fragment : {textos_general, textos_form1, textos_planificar, textos_accions, textos_finestra2,
                          textos_mdll_calib, textos_rec_graf, textos_inici, textos_paraules, textos_avisos}) {
        for (const FilaText& f : fragment()) {
            // The rows hold UTF-8 and the lookup works on Windows-1252, so key and text are both
            // converted before comparing; an unconverted accented key would not be found.
            const std::string clau = cp1252::de_utf8(f.clau);
            EXPECT_TRUE(claus.insert(clau).second) << "repeated key " << f.clau;
            EXPECT_EQ(textos_catala(clau), cp1252::de_utf8(f.ca)) << f.clau;
            EXPECT_FALSE(std::string(f.es).empty()) << f.clau;
            EXPECT_FALSE(std::string(f.gl).empty()) << f.clau;
            if (fragment == textos_avisos)
                continue; // the program's own messages, beyond the carried-over table
            // This test has to come before the suffix test, since the main window's keys also end
            // in "|c|", as "Form1|mn_disc | 4|c|" does.
            if (clau.starts_with("Form1|"))
                ++form1;
            else if (clau.ends_with("|c|"))
                ++altres;
            else
                ++plans;
        }
    }
    // These two counts are exact: adding or removing a plain text or a Form1 caption means
    // changing the number here. The count for the other windows is only a lower bound.
    EXPECT_EQ(plans, 62);
    EXPECT_EQ(form1, 46);
    EXPECT_GE(altres, 22); // the other windows' captions join as the windows do
    EXPECT_EQ(textos_catala("planificar|tots_mal ||c|"), "Modificar Totes ");
    EXPECT_EQ(textos_catala("ACCIONS|joy | 7|c|"), "Bot\xF3 4");
    EXPECT_EQ(textos_catala("inici|Command1 | 0|c|"), "Crear Nou Exercici");
}

TEST_F(Textos, ControlKeysHaveTheirBlanksAndIndex)
{
    // A blank follows the control's name, and another precedes the index. An index of -1 leaves
    // the index part empty, while 0 is a real index and is written. The lookup is exact, so
    // "Form1|mn_velocitat |3|c|", lacking one blank, finds nothing.
    EXPECT_EQ(clau_control("Form1", "mn_disc", 4), "Form1|mn_disc | 4|c|");
    EXPECT_EQ(clau_control("Form1", "mn_inici", -1), "Form1|mn_inici ||c|");
    EXPECT_EQ(clau_control("ACCIONS", "Command1", 35), "ACCIONS|Command1 | 35|c|");
}

// A list text with every swapped keyword at an entry start, as files hold them.
std::string llista_catala()
{
    // \xBB and "|" both start a new entry. The literals are broken after \xBB and \xC7 because the
    // letters A to F that may follow would be read as part of the escape.
    return "9\xBB" "CAP\xC7" "ALERA_Hola\xBB" "CENTRAT_x|PEU_y\xBB" "ATZAR_z|COLOR_255\xBB" "FONT_Arial"
           "\xBB" "CFONT_0|GFONS_fons.bmp\xBB" "ESPERA_10|TANCAR_\xBB" "CTFONS_3|ZFONS_a.bmp:001\xBB" "ITEM_2";
}

TEST_F(Textos, TraduirOrdresSwapsKeywordsAtEntryStartsOnly)
{
    // Each row is checked in both directions, so both columns must be exact. A keyword counts as a
    // whole: in Spanish FONT_ becomes FUENTE_ while CFONT_ stays, and in Galician they become
    // FONTE_ and CFUENTE_.
    struct Cas {
        std::string llengua;
        std::string catala; // as in files
        std::string usuari; // as in memory
    } casos[] = {
        {espanyol, "FONT_Arial\xBB" "CFONT_255", "FUENTE_Arial\xBB" "CFONT_255"},
        {"galego", "FONT_Arial\xBB" "CFONT_255", "FONTE_Arial\xBB" "CFUENTE_255"},
        {"galego", "PEU_a|PEU_b\xBBPEU_c", "P\xC9_a|P\xC9_b\xBBP\xC9_c"},
        {espanyol, llista_catala(),
         "9\xBB" "CABECERA_Hola\xBB" "CENTRADO_x|PIE_y\xBB" "AZAR_z|COLOR_255\xBB" "FUENTE_Arial"
         "\xBB" "CFONT_0|GFONS_fons.bmp\xBB" "ESPERA_10|CERRAR_\xBB" "CTFONS_3|ZFONS_a.bmp:001\xBB" "ITEM_2"},
        {"galego", llista_catala(),
         "9\xBB" "CABECEIRA_Hola\xBB" "CENTRADO_x|P\xC9_y\xBB" "AZAR_z|COR_255\xBB" "FONTE_Arial"
         "\xBB" "CFUENTE_0|GFONDO_fons.bmp\xBB" "ESPERAR_10|PECHAR_\xBB" "CTFONS_3|ZFONS_a.bmp:001\xBB" "ITEM_2"},
        // Not at an entry start, lower case, without "_", or the same in every language: left alone.
        {espanyol, "a/FONT_x.bmp\xBB" "font_Arial\xBB" "FONT\xBB xFONT_", "a/FONT_x.bmp\xBB" "font_Arial\xBB" "FONT\xBB xFONT_"},
        {"galego", "CONTROL ON_1|CONTROL OFF_2\xBBZTEXT_3_hola", "CONTROL ON_1|CONTROL OFF_2\xBBZTEXT_3_hola"},
        {"galego", "", ""},
    };
    for (const auto& c : casos) {
        idioma() = c.llengua;
        // The second argument gives the direction: 1 goes from the file's Catalan to the user's
        // language, 0 goes back.
        EXPECT_EQ(traduir_ordres(c.catala, 1), c.usuari) << c.catala;
        EXPECT_EQ(traduir_ordres(c.usuari, 0), c.catala) << c.usuari;
        EXPECT_EQ(traduir_ordres(traduir_ordres(c.catala, 1), 0), c.catala) << c.catala;
    }
}

TEST_F(Textos, TraduirOrdresLeavesCatalanAndUnknownLanguagesAlone)
{
    // The tail adds a Spanish and a Galician keyword at entry starts. If one of these languages
    // were taken for Spanish, direction 0 would turn FUENTE_x into FONT_x and the comparison would
    // fail.
    const std::string text = llista_catala() + "|FUENTE_x\xBB" "CFUENTE_y";
    for (const std::string llengua : {"catala", "Catala", "", "espa\xC3\xB1ol"}) {
        idioma() = llengua;
        EXPECT_EQ(traduir_ordres(text, 0), text) << llengua;
        EXPECT_EQ(traduir_ordres(text, 1), text) << llengua;
    }
}

TEST_F(Textos, ChangingLanguageReKeysAListText)
{
    // The same three entries in each language. From Spanish to Galician all three keywords change,
    // CFONT_ included, although Spanish shares that one with Catalan.
    const std::string es = "FUENTE_Arial\xBB" "CFONT_255|CERRAR_";
    const std::string gl = "FONTE_Arial\xBB" "CFUENTE_255|PECHAR_";
    const std::string ca = "FONT_Arial\xBB" "CFONT_255|TANCAR_";
    EXPECT_EQ(canviar_idioma_text(es, espanyol, "galego"), gl);
    EXPECT_EQ(canviar_idioma_text(gl, "galego", espanyol), es);
    EXPECT_EQ(canviar_idioma_text(gl, "galego", "catala"), ca);
    EXPECT_EQ(canviar_idioma_text(ca, "catala", espanyol), es);
    EXPECT_EQ(canviar_idioma_text(ca, "catala", "catala"), ca);
    idioma() = "galego"; // the current language plays no part
    EXPECT_EQ(canviar_idioma_text(es, espanyol, espanyol), es);
}

// A main window as the program builds it: objectName is the form's name, captions are the design's.
struct FinestraProva {
    QMainWindow finestra;
    // Built from the window's address and declared after it, so the registry is also destroyed
    // before the window.
    formularis::RegistreFormulari registre{&finestra};
    // The window owns the controls through Qt's parent links; these pointers only let the tests
    // reach them, and nothing here deletes them.
    QMenu* opcions;
    QAction* informe0;
    QAction* informe1;
    QLabel* label_par;
    QGroupBox* guanyador;
    QPushButton* buit;
    QPushButton* sense_clau;
    QLineEdit* text;

    FinestraProva()
    {
        // The object name is the first part of the caption keys, so it must be set before
        // translating; renaming the window cuts the controls off from the Form1 texts.
        finestra.setObjectName(QStringLiteral("Form1"));
        opcions = finestra.menuBar()->addMenu(QStringLiteral("opcions"));
        informe0 = opcions->addAction(QStringLiteral("Veure Infome"));
        informe1 = opcions->addAction(QStringLiteral("Mostrar informe"));
        auto* central = new QWidget(&finestra);
        finestra.setCentralWidget(central);
        label_par = new QLabel(QStringLiteral("Label1"), central);
        guanyador = new QGroupBox(QStringLiteral("g"), central);
        buit = new QPushButton(central);
        sense_clau = new QPushButton(QStringLiteral("Disseny"), central);
        text = new QLineEdit(QStringLiteral("Infome"), central);
        registre.afegir("mn_opcions", opcions);
        // Two actions share one name and differ by index, which leads to the separate keys
        // "Form1|mn_informe | 0|c|" and "Form1|mn_informe | 1|c|".
        registre.afegir("mn_informe", 0, informe0);
        registre.afegir("mn_informe", 1, informe1);
        registre.afegir("Label_par", label_par);
        registre.afegir("guanyador1", guanyador);
        registre.afegir("mn_FI", buit);          // a key with a text, but the caption is empty
        registre.afegir("sense_clau", sense_clau);
        registre.afegir("mn_d", text);           // a text box is no caption, even when listed
        finestra.show();
    }
};

TEST_F(Textos, TraduirFormulariSetsTheCaptionsOfARealWindow)
{
    FinestraProva f;
    idioma() = "catala";
    traduir_formulari(f.registre);
    EXPECT_EQ(f.informe0->text(), QStringLiteral("Veure Informe"));
    EXPECT_EQ(f.label_par->text(), QStringLiteral("hola"));
    EXPECT_EQ(f.opcions->title(), QStringLiteral("Opcions"));
    EXPECT_EQ(f.guanyador->title(), QStringLiteral("guanyador"));
    EXPECT_EQ(f.informe1->text(), cp1252::a_qstring("Mostrar informe autom\xE0ticament"));
    EXPECT_TRUE(f.buit->text().isEmpty());
    // A control whose key has no text keeps its design caption; using the lookup's empty answer
    // would blank the button.
    EXPECT_EQ(f.sense_clau->text(), QStringLiteral("Disseny"));
    EXPECT_EQ(f.text->text(), QStringLiteral("Infome"));

    idioma() = espanyol;
    // The same window is translated again. That works because the key comes from the names of the
    // form and the control, not from the caption now showing.
    traduir_formulari(f.registre);
    EXPECT_EQ(f.informe0->text(), QStringLiteral("Ver Informe"));
    EXPECT_EQ(f.informe1->text(), cp1252::a_qstring("Mostrar informe autom\xE1ticamente"));
    EXPECT_EQ(f.guanyador->title(), QStringLiteral("ganador"));
    idioma() = "galego";
    traduir_formulari(f.registre);
    EXPECT_EQ(f.label_par->text(), QStringLiteral("Ola"));
    EXPECT_EQ(f.guanyador->title(), cp1252::a_qstring("ga\xF1" "ador"));
    EXPECT_TRUE(f.buit->text().isEmpty());
    EXPECT_EQ(f.text->text(), QStringLiteral("Infome"));
}

TEST_F(Textos, TraduirFormulariWithAnUnknownLanguageOrAGoneControlChangesNothingElse)
{
    FinestraProva f;
    idioma() = "Catala";
    // For an unknown language the lookup returns the key itself, which must not end up as a
    // caption, so the design captions stay.
    traduir_formulari(f.registre);
    EXPECT_EQ(f.informe0->text(), QStringLiteral("Veure Infome"));
    EXPECT_EQ(f.label_par->text(), QStringLiteral("Label1"));

    // Deleting the label also takes it out of its Qt parent, so the window does not delete it a
    // second time. The registry still lists it when the next translation runs.
    delete f.label_par; // a control destroyed since it was listed is passed over
    idioma() = "catala";
    traduir_formulari(f.registre);
    EXPECT_EQ(f.informe0->text(), QStringLiteral("Veure Informe"));

    // Another window's keys do not apply here.
    f.finestra.setObjectName(QStringLiteral("planificar"));
    // The caption stays in Catalan although the language is now Spanish, because the keys are
    // sought under the new window name.
    idioma() = espanyol;
    traduir_formulari(f.registre);
    EXPECT_EQ(f.informe0->text(), QStringLiteral("Veure Informe"));
}

} // namespace
