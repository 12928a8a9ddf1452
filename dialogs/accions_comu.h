#pragma once
// What the action dialog's pages share: texts to and from the widgets (Windows-1252 bytes), the layout's sizes
// in twips, the plain backgrounds and the keys that delete a list entry.
#include <QColor>
#include <QRect>
#include <QString>

#include <string>
#include <string_view>

class QAbstractButton;
class QGroupBox;
class QObject;
class QWidget;

// What the dialog is opened as: an item's actions, the card library, or the zone editor alone.
enum class ModeAccions { accions_item, biblioteca_rfid, crear_zones };

namespace accions_comu {

QString q(std::string_view bytes);
// A constant written in UTF-8 in the source, as the widget shows it.
QString qu(std::string_view utf8);
std::string b(const QString& s);
// A constant word in the current language.
std::string paraula(const char* clau_utf8);
void pintar_fons(QWidget* w, QColor color);
// Delete, the keypad's decimal point and backspace.
bool es_esborrar(int tecla);

// A check box whose caption is the button beside it (the button says what it stands for and switches it): the box
// keeps its caption for the tokens it gives but shows its tick box alone, the button just right of it, so that
// neither covers the other.
void caixa_al_costat(QAbstractButton* caixa, QWidget* boto);
// A frame's title drawn clear of the frame's left border, in the style the frame has; the style lives as long as
// `propietari`.
void sagnar_titol(QGroupBox* marc, QObject* propietari);

// "Sèrie" and "Llista" of the keyboard page as ticked, which decide what the option buttons of every page do. The
// dialog keeps the one value, up to date with the keyboard page's boxes, and the pages read it.
struct OpcionsSerie {
    bool serie = false;
    bool llista = false;
};

// The layout's twips as this screen's pixels.
struct Twips {
    double twips_px = 15;
    int px(int twips) const;
    QRect rect(int esquerra, int dalt, int ample, int alt) const;
};

} // namespace accions_comu
