/*
 * Puts a window's captions into the current language: it walks the registered controls, builds
 * each one's key from window name, control name and index, and writes back the text found,
 * converted from Windows-1252 to a QString.
 */
#include "core/textos/formulari.h"

#include "core/textos/textos.h"
#include "text/cp1252.h"

void traduir_formulari(const formularis::RegistreFormulari& registre)
{
    const std::string& llengua = idioma();
    // For an unknown language traduir() returns the key itself, so without this exit captions
    // would turn into raw keys such as "Form1|mn_inici ||c|".
    if (llengua != idioma_catala && llengua != "espa\xF1ol" && llengua != idioma_galego)
        return;
    const std::string finestra = registre.nom_finestra();
    for (const auto& control : registre.controls()) {
        // One control that fails is passed over; the others are still translated.
        try {
            QObject* objecte = control.objecte.data();
            const auto actual = formularis::caption(objecte);
            if (!actual || actual->isEmpty())
                continue;
            const std::string text = traduir(clau_control(finestra, control.nom, control.index));
            if (!text.empty())
                formularis::posar_caption(objecte, cp1252::a_qstring(text));
        } catch (...) {
        }
    }
}
