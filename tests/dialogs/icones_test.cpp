// Order-list icons: the classification tables in the three languages, the cells, and the raised cell of a grid.
#include "core/textos/textos.h"
#include "dialogs/icones.h"
#include "text/cp1252.h"

#include <QLabel>
#include <gtest/gtest.h>

// Checks how order-list entries and action descriptions map to a type and a palette name, and what
// a label or a grid of frames looks like afterwards. The first two tests run tables of text
// through the classifiers under a chosen language; the last two work on real Qt widgets. The
// language lives in one shared setting reached through idioma(), so it must be set before a
// classification or a message lookup.
TEST(IconaFitxer, TaulaEnTresLlengues)
{
    struct Cas {
        std::string idioma;
        std::string entrada;
        ClasseIcona esperat;
    };
    const std::string serie = "±";
    // The drive letter puts a colon ahead of the one before P050, so "C:\\a\\b.gif:P050" only
    // gives GRAF if the path is not cut at its first colon. Keywords depend on the language:
    // ESPERAR_20 is ESPERAR in Galician but plain TEXT in Catalan. Unmatched text falls back to
    // TEXT, while an empty entry gives an empty type and palette.
    const std::vector<Cas> casos = {
        {"catala", "C:\\a\\b.gif:P050", {"GRAF", "MOD_dib"}},
        {"catala", "/ex/foto.JpG", {"GRAF", "MOD_dib"}},
        {"catala", "x.wmf", {"GRAF", "MOD_dib"}},
        {"catala", "ex2.QBL", {"QBL", "MOD_QBL"}},
        {"catala", "so.mp3:T023", {"SO", "MOD_So"}},
        {"catala", "a.mid", {"SO", "MOD_So"}},
        {"catala", "v.avi", {"ANIM", "MOD_ANIM"}},
        {"catala", "s.scr", {"ANIM", "MOD_ANIM"}},
        {"catala", "f.swf", {"FLASH", "MOD_flahS"}},
        {"catala", "p.bat", {"EXE", "MOD_EXE"}},
        {"catala", "p.cmd", {"EXE", "MOD_EXE"}},
        {"catala", "ESPERA_20", {"ESPERA", "MOD_ESP"}},
        {"galego", "ESPERAR_20", {"ESPERAR", "MOD_ESP"}},
        {"catala", "ESPERAR_20", {"TEXT", "MOD_text"}},
        {"catala", "Control ON_001", {"Control ON", "MOD_CONTROL"}},
        {"catala", "Control OFF_001", {"Control OFF", "MOD_CONTROL"}},
        {"catala", "COLOR_255", {"Color", "MOD_COLOR"}},
        {"catala", "CTFONS_0", {"CTFONS", "MOD_CTFONS"}},
        {"catala", "ZFONS_3", {"ZFONS", "MOD_GF"}},
        {"catala", "ITEM_3", {"ITEM", "MOD_QBL"}},
        {"catala", "ZTEXT_1", {"ZTEXT", "MOD_text"}},
        {"catala", "TANCAR_", {"TANCAR", "MOD_TANC"}},
        {"español", "CERRAR_", {"CERRAR", "MOD_TANC"}},
        {"español", "FUENTE_Arial", {"FUENTE", "MOD_FONT"}},
        {"galego", "GFONDO_x", {"GFONDO", "MOD_GF"}},
        {"galego", "CFUENTE_255", {"CFUENTE", "MOD_CFONT"}},
        {"catala", "Següent_", {"Següent", "MOD_seg"}},
        {"español", "Anterior_", {"Anterior", "MOD_ant"}},
        {"catala", serie, {"separar_serie", "mod_serie"}},
        {"catala", "Capçalera_Hola", {"TEXT", "MOD_text"}},
        {"catala", "Hola", {"TEXT", "MOD_text"}},
        {"catala", "", {"", ""}},
    };
    for (const auto& c : casos) {
        idioma() = c.idioma == "español" ? idioma_espanyol : c.idioma;
        // The type can hold accented letters, as in "Següent", so it needs the same cp1252
        // conversion as the input; the palette names here are plain ASCII.
        ClasseIcona esperat{cp1252::de_utf8(c.esperat.tipus), c.esperat.paleta};
        EXPECT_EQ(classificar_fitxer(cp1252::de_utf8(c.entrada)), esperat) << c.idioma << " " << c.entrada;
    }
    // Galician colour: message 10 compared upper-cased.
    idioma() = idioma_galego;
    // Must be read after the switch to Galician, because the expected type is the message in the
    // current language.
    const std::string cor = missatge(10);
    // Only the input is upper-cased; the type comes back spelled as the message itself.
    EXPECT_EQ(classificar_fitxer(cp1252::majuscules(cor) + "_255"), (ClasseIcona{cor, "MOD_COLOR"}));
    idioma() = idioma_catala;
}

TEST(IconaAccio, LiniesDeLEditorEnTresLlengues)
{
    struct Cas {
        std::string idioma;
        std::string descripcio;
        std::string tipus;
    };
    // "Zona 3" ends as TECLAT, the fallback that "Qualsevol cosa" also gets, whereas
    // "Zona_Escaneig 003" is SCAN. An empty description has an empty type, not the fallback.
    const std::vector<Cas> casos = {
        {"catala", "Teclat A", "TECLAT"},
        {"catala", "A", "TECLAT"},
        {"catala", "Llista Tecles", "TECLAT"},
        {"catala", " Clic esquerre", "RATOLI"}, // a mouse line whose first word's key text is empty
        {"catala", "Clic dret", "RATOLI"},
        {"catala", "Zona 3", "TECLAT"}, // "Zona" has no keyed text, so it never matches
        {"catala", "web 3", "WEB"},
        {"catala", "WEB Zona 2", "WEB"},
        {"catala", "Zona_Escaneig 003", "SCAN"},
        {"español", "Zona_Barrido 003", "SCAN"},
        {"catala", "RFID 12", "RFID"},
        {"catala", "Joystick Amunt", "JOYSTICK"},
        {"español", "Abajo 1", "JOYSTICK"},
        {"galego", "Botón 2", "JOYSTICK"},
        {"catala", "Veu 05", "VEU"},
        {"español", "Voz 05", "VEU"},
        {"catala", "Soroll entre 2 5", "VEU"},
        {"español", "Ruido entre 2 5", "VEU"},
        {"catala", "Qualsevol cosa", "TECLAT"},
        {"catala", "", ""},
    };
    for (const auto& c : casos) {
        idioma() = c.idioma == "español" ? idioma_espanyol : c.idioma;
        EXPECT_EQ(classificar_accio(cp1252::de_utf8(c.descripcio)).tipus, c.tipus) << c.idioma << " " << c.descripcio;
    }
    // These entries take the message text itself as their type, so input and expectation are both
    // rebuilt for each language.
    for (const std::string& llengua : {idioma_catala, idioma_espanyol, idioma_galego}) {
        idioma() = llengua;
        EXPECT_EQ(classificar_accio(missatge(59) + "_"), (ClasseIcona{missatge(59), "MOD_seg"}));
        EXPECT_EQ(classificar_accio(missatge(60) + "_"), (ClasseIcona{missatge(60), "MOD_ant"}));
    }
    idioma() = idioma_catala;
}

// One label is reused throughout, so the order matters: it is filled, emptied by an empty name,
// then filled again by an action.
TEST(IconaCella, PosaINetejaLaImatge)
{
    idioma() = idioma_catala;
    QLabel cel_la;
    cel_la.resize(32, 32);
    // Hidden first, so that the isHidden check below proves icona_fitxer shows the cell.
    cel_la.setVisible(false);
    EXPECT_EQ(icona_fitxer("a.gif", &cel_la), "GRAF");
    EXPECT_FALSE(cel_la.pixmap().isNull());
    EXPECT_EQ(cel_la.property("paleta").toString(), QStringLiteral("MOD_dib"));
    EXPECT_FALSE(cel_la.isHidden());
    EXPECT_EQ(cel_la.frameShadow(), QFrame::Plain);
    EXPECT_EQ(icona_fitxer("", &cel_la), "");
    EXPECT_TRUE(cel_la.pixmap().isNull());
    EXPECT_EQ(icona_accio("Veu 05", &cel_la), "VEU");
    EXPECT_FALSE(cel_la.pixmap().isNull());
    for (const char* nom : {"mod_teclat", "MOD_SCAN", "MOD_CONTROL", "mod_serie"})
        EXPECT_FALSE(imatge_paleta(nom).isNull()) << nom;
}

TEST(RessaltarControl, GraellaAmbForats)
{
    // Slots 29 and 30 stay null, so the call must cope with gaps. These are borrowed pointers;
    // propis owns the labels.
    std::vector<QFrame*> cel_les(38, nullptr);
    std::vector<std::unique_ptr<QLabel>> propis;
    for (int i = 0; i <= 37; ++i) {
        if (i >= 29 && i <= 30)
            continue;
        propis.push_back(std::make_unique<QLabel>());
        cel_les[static_cast<size_t>(i)] = propis.back().get();
        // Every cell starts raised, so a Plain shadow later can only come from the call.
        cel_les[static_cast<size_t>(i)]->setFrameStyle(QFrame::Panel | QFrame::Raised);
    }
    int cancel_lats = 0;
    // The callback must have run exactly once by the time the call returns.
    ressaltar_control(cel_les, 3, [&] { ++cancel_lats; });
    EXPECT_EQ(cancel_lats, 1);
    for (int i = 1; i <= 37; ++i)
        if (cel_les[static_cast<size_t>(i)]) {
            EXPECT_EQ(cel_les[static_cast<size_t>(i)]->frameShadow(), i == 3 ? QFrame::Raised : QFrame::Plain) << i;
        }
    EXPECT_EQ(cel_les[0]->frameShadow(), QFrame::Raised); // cell 0 untouched
}
