/*
 * Works on a model's zone table, where slot 0 is the design screen and numbering starts at 1.
 * Items refer to zones by number, so esborrar_zona and subdividir_zona take the highest number in
 * use, as calcula_zones_ultim gives it, and remove a slot only above it. A slot whose coordinates
 * add up to 0 counts as empty, and busca_zona hands it out again. The rest converts between zone
 * units and surface pixels and reads the subdivision counts.
 */
#include "dialogs/taula_zones.h"

#include "text/vbtext.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

int64_t suma(const Zona& z) { return static_cast<int64_t>(z.esquerra) + z.dalt + z.dreta + z.baix; }

// A zone order's zone: "ZFONS_" or "ZTEXT_" and three digits at the end; 0 for any other entry.
int zona_ordre(std::string_view entrada)
{
    if (entrada.size() < 9)
        return 0;
    const std::string paraula = vb::ucase(entrada.substr(0, 6));
    if (paraula != "ZFONS_" && paraula != "ZTEXT_")
        return 0;
    // The digits are read from the end: "ZTEXT_012" gives 0 * 100 + 1 * 10 + 2 = 12. The length
    // test above keeps them clear of the six-character prefix.
    const std::string_view xifres = entrada.substr(entrada.size() - 3);
    if (!std::all_of(xifres.begin(), xifres.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    return (xifres[0] - '0') * 100 + (xifres[1] - '0') * 10 + (xifres[2] - '0');
}

// Marks the zones of the zone orders in a list text or line (entries split by 187, lines by "|").
void marcar_ordres(std::string_view text, std::vector<bool>& usades)
{
    size_t inici = 0;
    // The loop goes one step past the text, so that the last entry is handled without a separator
    // after it.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\xBB' && text[i] != '|')
            continue;
        const int z = zona_ordre(text.substr(inici, i - inici));
        if (z > 0 && z < static_cast<int>(usades.size()))
            usades[static_cast<size_t>(z)] = true;
        inici = i + 1;
    }
}

// A group is three characters: the first is skipped and the other two are the zone in hex, so
// "x0Ax1F" marks 10 and 31. An incomplete group at the end is ignored.
void marcar_grups(std::string_view grups, std::vector<bool>& usades)
{
    for (size_t i = 0; i + 3 <= grups.size(); i += 3) {
        const std::string hex(grups.substr(i + 1, 2));
        char* fi = nullptr;
        const long z = std::strtol(hex.c_str(), &fi, 16);
        // strtol must have consumed both characters: with "1G" it stops after one and the group is
        // skipped.
        if (fi == hex.c_str() + 2 && z < static_cast<long>(usades.size()))
            usades[static_cast<size_t>(z)] = true;
    }
}

} // namespace

int16_t busca_zona(const Model& m)
{
    if (m.n_zones() <= 0)
        return 1;
    for (int i = 1; i <= m.n_zones(); ++i)
        if (suma(m.zones[static_cast<size_t>(i)]) == 0)
            return static_cast<int16_t>(i);
    return static_cast<int16_t>(std::min(m.n_zones() + 1, 32767));
}

int16_t calcula_zones_ultim(const Model& m, const ItemExercici& editat, const LiniesItem& linies)
{
    // Zone orders carry three digits, groups two hex digits.
    std::vector<bool> usades(1000, false);
    auto item = [&](const ItemExercici& it) {
        marcar_grups(it.zones_ratoli, usades);
        marcar_grups(it.zones_webcam, usades);
        marcar_grups(it.zones_escaneig, usades);
        marcar_ordres(it.estimuls, usades);
        marcar_ordres(it.reaccions_be, usades);
        marcar_ordres(it.reaccions_mal, usades);
    };
    // The edited item counts besides the stored ones, so a zone that just one of them names is
    // still in use.
    item(editat);
    for (int i = 1; i <= m.n_items(); ++i)
        item(m.items[static_cast<size_t>(i)]);
    for (const auto* editades : {&linies.estimuls, &linies.be, &linies.mal})
        for (const std::string& l : *editades)
            marcar_ordres(l, usades);
    marcar_ordres(m.consigna, usades);
    // Starts no higher than 999, the last index of usades, and passes over numbers beyond the
    // table's end. The result is 0 when a group names zone 0 and no higher zone is used.
    for (int k = std::min(m.n_zones(), 999); k >= 0; --k)
        if (usades[static_cast<size_t>(k)])
            return static_cast<int16_t>(k);
    return -1;
}

bool esborrar_zona(Model& m, int k, int ultima_zona_usada)
{
    if (k < 1 || k > m.n_zones() || k <= ultima_zona_usada)
        return false;
    // The zones above k change number, which breaks no reference because nothing uses a number
    // above ultima_zona_usada. With 4 as the last one used, deleting 5 turns 6 into 5.
    m.zones.erase(m.zones.begin() + k);
    return true;
}

void zona_pantalla_sencera(Model& m) { m.zones.push_back(m.zones[0]); }

void subdividir_zona(Model& m, int k, int columnes, int files, int ultima_zona_usada)
{
    if (k < 1 || k > m.n_zones() || columnes < 1 || files < 1)
        return;
    Zona& z = m.zones[static_cast<size_t>(k)];
    // Copied before the slot is emptied: the cells are worked out from these values, and z must
    // not be used after the erase or a resize.
    const int32_t esquerra = z.esquerra, dalt = z.dalt, dreta = z.dreta, baix = z.baix;
    z.esquerra = z.dalt = z.dreta = z.baix = 0;
    if (k > ultima_zona_usada)
        m.zones.erase(m.zones.begin() + k);
    // The cells' arithmetic is 16-bit, as the frame's.
    const int16_t w = vb::cint_sat(std::trunc(static_cast<double>(dreta - esquerra) / columnes));
    // Truncated, so a height of 480 in 7 rows gives 68: the cells end at 476 and 4 units stay
    // uncovered.
    const int16_t h = vb::cint_sat(std::trunc(static_cast<double>(baix - dalt) / files));
    for (int j = 0; j < files; ++j) {
        const int16_t dalt_c = vb::cint_sat(dalt + static_cast<double>(h) * j);
        for (int c = 0; c < columnes; ++c) {
            const int16_t esquerra_c = vb::cint_sat(esquerra + static_cast<double>(w) * c);
            const int g = busca_zona(m);
            // The cells stored so far stay in the table.
            if (g > zona_maxima)
                return;
            if (g > m.n_zones())
                m.zones.resize(static_cast<size_t>(g) + 1);
            // Taken after the resize, which may move the table's elements.
            Zona& cel_la = m.zones[static_cast<size_t>(g)];
            cel_la.esquerra = esquerra_c;
            cel_la.dalt = dalt_c;
            cel_la.dreta = vb::cint_sat(static_cast<double>(esquerra_c) + w);
            cel_la.baix = vb::cint_sat(static_cast<double>(dalt_c) + h);
        }
    }
}

bool zona_dibuixada_valida(const Zona& z) { return z.baix - z.dalt >= 5 && z.dreta - z.esquerra >= 5; }

QPointF EscalaZones::a_pixels(double x, double y) const
{
    if (dreta_disseny <= 0 || baix_disseny <= 0)
        return {x, y};
    return {x * amplada / dreta_disseny, y * alcada / baix_disseny};
}

QPointF EscalaZones::a_unitats(QPointF p) const
{
    // This direction divides by the surface's size, so a surface without width or height gives the
    // point back too.
    if (dreta_disseny <= 0 || baix_disseny <= 0 || amplada <= 0 || alcada <= 0)
        return p;
    return {p.x() * dreta_disseny / amplada, p.y() * baix_disseny / alcada};
}

QRect EscalaZones::rect_pixels(int32_t esquerra, int32_t dalt, int32_t dreta, int32_t baix) const
{
    // A QRect made from two corners includes both, hence the 1 taken off: at one pixel per unit, 0
    // to 100 covers pixels 0 to 99, and zones that share an edge do not overlap.
    const QPointF a = a_pixels(esquerra, dalt), b = a_pixels(dreta, baix);
    return QRect(QPoint(static_cast<int>(std::lround(a.x())), static_cast<int>(std::lround(a.y()))),
                 QPoint(static_cast<int>(std::lround(b.x())) - 1, static_cast<int>(std::lround(b.y())) - 1));
}

Qt::CursorShape forma_punter(int forma)
{
    switch (forma) {
    case 5: return Qt::SizeAllCursor;
    case 6: return Qt::SizeBDiagCursor;
    case 7: return Qt::SizeVerCursor;
    case 8: return Qt::SizeFDiagCursor;
    case 9: return Qt::SizeHorCursor;
    default: return Qt::ArrowCursor;
    }
}

std::optional<int> recompte_de_text(std::string_view text, int maxim)
{
    // A text that does not convert leaves n empty. A count outside the range is refused, not
    // clamped.
    const auto n = vb::cint(vb::val(text));
    if (n && *n >= 1 && *n <= maxim)
        return *n;
    return std::nullopt;
}
