#pragma once
// Captions shown whole in every language. The windows drawn from their classic layout place each control at a
// fixed size, made for one language's texts; a translated caption may need more. The width a caption needs is
// taken from the font metrics of the text it shows now, and a pass over a window widens what falls short.
#include <QString>

#include <vector>

class QWidget;

namespace encabir {

// The width the control needs to show its caption whole (labels, buttons, check and option boxes, group box
// titles, the text and entries of a box one types in); 0 for a control that shows none (empty, a picture, or
// not a caption control).
int amplada_necessaria(const QWidget* w);

// The captions under `arrel` that their control cuts, in hidden panels too (not the controls hidden themselves).
std::vector<const QWidget*> retallats(const QWidget* arrel);

// Widens every cut caption under `arrel` to what its text needs, and every frame placed by hand to what its
// layout needs: it grows away from the side its text keeps to (a right-aligned label grows to the left),
// siblings it would then cover on its row move along, and nothing leaves its parent; a window (or the surface a
// scroll area shows) grows instead.
// A control with the property `propi` set fits its text itself and is left alone.
void eixamplar(QWidget* arrel);
inline constexpr const char* propi = "encabeix_el_seu_text";
// A check or option box whose caption the button beside it shows: it needs the room of its box alone.
inline constexpr const char* nomes_caixa = "encabeix_nomes_la_caixa";

// A short description of a cut caption for a test's message: object name, text, width and width needed.
QString descripcio(const QWidget* w);

} // namespace encabir
