#include "dialogs/accions_comu.h"

#include "core/textos/textos.h"
#include "platform/teclat.h"
#include "text/cp1252.h"

#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace accions_comu {

QString q(std::string_view bytes) { return cp1252::a_qstring(bytes); }
QString qu(std::string_view utf8) { return cp1252::a_qstring(cp1252::de_utf8(utf8)); }
std::string b(const QString& s) { return cp1252::de_qstring(s); }
std::string paraula(const char* clau_utf8) { return traduir(cp1252::de_utf8(clau_utf8)); }

void pintar_fons(QWidget* w, QColor color)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, color);
    w->setPalette(p);
}

bool es_esborrar(int tecla)
{
    constexpr int tecles[] = {teclat::VK_DELETE, teclat::VK_DECIMAL, teclat::VK_BACK};
    return std::find(std::begin(tecles), std::end(tecles), tecla) != std::end(tecles);
}

int Twips::px(int twips) const { return static_cast<int>(std::lround(twips / twips_px)); }

QRect Twips::rect(int esquerra, int dalt, int ample, int alt) const
{
    return {px(esquerra), px(dalt), px(ample), px(alt)};
}

} // namespace accions_comu
