#pragma once
// Texts placed on zones: the zone's label styled with the exercise font, filled with the zone text broken into
// lines, and placed at the top, middle, foot or a random place of the zone.
#include "core/model.h"
#include "core/serveis.h"
#include "platform/mesura_pantalla.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class QLabel;
class QWidget;

// A text's width in twips.
using MesuraText = std::function<int32_t(std::string_view)>;

// Breaks `text` with CR (character 13 alone) so that each line is narrower than `limit` twips: after the longest
// beginning that fits and ends in one of " ,.:;", or, when there is none, after the longest beginning that fits
// (one character at least). A text no wider than the limit comes back unchanged.
std::string ajustar_text(std::string_view text, const MesuraText& amplada, int32_t limit);

// Measures with the window's font, its name and size set to the exercise font's (its bold and italic kept).
MesuraText mesura_finestra(const QWidget& finestra, const TipusLletra& lletra);
std::string ajustar_text(const Model& m, std::string_view text, const QWidget& finestra, int32_t limit);

// A caption with CR line breaks as a label shows it.
QString text_etiqueta(std::string_view caption);

// A window that has a label per zone (the main window, the zone editor).
class EtiquetesZona {
public:
    virtual ~EtiquetesZona() = default;
    // The label of zone n, or nullptr when it has none.
    virtual QLabel* e_zona(int16_t n) = 0;
};

// Whether placing a zone text gives the same label each time for the same zone, rectangle, font and colours:
// every position but the random one.
bool text_zona_fix(const std::string& text);

// Styles the label of zone `zona` and places the zone's text on `rectangle` (the player passes the zone as scaled
// to its window, the zone editor the design zone). Measures on `mesura` (the main window). A zone number out of
// range, or a window without that label, changes nothing.
void situar_text_zona(const Model& m, EtiquetesZona& finestra, int16_t zona, const Rectangle& rectangle,
                      const QWidget& mesura);
