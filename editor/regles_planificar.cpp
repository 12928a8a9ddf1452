/*
 * Works out values for exercise items, their lists, their time boxes and their zones, and opens no
 * window itself. Item and line vectors are 1-based; element 0 is unused, except that zone 0 holds
 * the design screen itself. The time rules read the box texts into two rows, make each row
 * consistent through one shared template, then write the texts back with the numbers. The design
 * size worked out for a background is in the form that the zone rescaling takes. No state is kept
 * between calls, so the previous default action time has to be passed in.
 */
#include "editor/regles_planificar.h"

#include "core/llistes.h"
#include "core/model.h"
#include "core/reproduir.h"
#include "text/vbtext.h"

#include <algorithm>
#include <cmath>

namespace {

template <size_t N>
bool algun(const std::array<int16_t, N>& v, size_t fins)
{
    for (size_t i = 0; i < fins && i < N; ++i)
        if (v[i] != 0)
            return true;
    return false;
}

template <size_t N>
int16_t suma16(int16_t s, const std::array<int16_t, N>& v, size_t fins)
{
    // The cast back after each addition keeps the running sum in 16 bits: 32767 + 1 continues as
    // -32768.
    for (size_t i = 0; i < fins && i < N; ++i)
        s = static_cast<int16_t>(s + v[i]);
    return s;
}

// A line as the store takes it.
std::string linia_desada(const std::vector<std::string>& linies, int i, bool primera_tal_qual)
{
    // A line number past the end of the vector reads as an empty line, so n may exceed the lines
    // present.
    const std::string& l = static_cast<size_t>(i) < linies.size() ? linies[static_cast<size_t>(i)] : std::string();
    return i == 1 && primera_tal_qual ? l : vb::trim(l);
}

// The number at the start of a box's text (0 when there is none).
float numero(const std::string& text) { return static_cast<float>(vb::val(text)); }
std::string text_numero(float v) { return vb::num_single(v); }
float arrodonir(double v) { return static_cast<float>(std::nearbyint(v)); }

} // namespace

bool item_te_accions(const ItemExercici& it)
{
    return algun(it.opcions_teclat, 11) || algun(it.opcions_ratoli, 4) || algun(it.opcions_joystick, 8) ||
           algun(it.nivell_so, 3) || algun(it.veus, 15) || algun(it.opcions_webcam, 12) || !it.llista_codis.empty() ||
           !it.targetes.empty() || !it.serie.empty() || !it.zones_ratoli.empty() || !it.zones_webcam.empty() ||
           !it.zones_escaneig.empty();
}

bool item_afegible(const ItemExercici& it)
{
    int16_t s = 0;
    s = suma16(s, it.opcions_teclat, 11);
    s = suma16(s, it.opcions_ratoli, 4);
    s = suma16(s, it.opcions_joystick, 8);
    s = suma16(s, it.opcions_webcam, 12);
    s = suma16(s, it.veus, 15);
    // Only the first sound-level entry is added here, whereas item_te_accions looks at all three.
    s = static_cast<int16_t>(s + it.nivell_so[0]);
    s = static_cast<int16_t>(s + static_cast<int16_t>(it.targetes.size()));
    s = static_cast<int16_t>(s + static_cast<int16_t>(it.zones_escaneig.size()));
    return s != 0;
}

bool treure_item_sense_accions(std::vector<ItemExercici>& items, int n)
{
    const int n_items = static_cast<int>(items.size()) - 1;
    // The range tests come first because they guard the indexing: an empty vector gives n_items =
    // -1 and stops here. With fewer than two items nothing goes, so the last one stays.
    if (n < 1 || n > n_items || n_items < 2 || item_te_accions(items[static_cast<size_t>(n)]))
        return false;
    items.erase(items.begin() + n);
    return true;
}

std::string text_llista(const std::vector<std::string>& linies, int n, bool primera_tal_qual)
{
    if (n < 1)
        return {};
    std::string text = linia_desada(linies, 1, primera_tal_qual);
    for (int i = 2; i <= n; ++i)
        text += "|" + linia_desada(linies, i, primera_tal_qual);
    // Two lines "a" and " b " give the count 2, the byte 0xBB, then "a|b".
    return std::to_string(n) + "\xBB" + text;
}

float temps_llista(mci::Mci& mci, float temps, const std::vector<std::string>& linies, int n, bool primera_tal_qual)
{
    // Works in tenths: with temps 2.5 and one line of 3 seconds, 25 is compared with 30 and the
    // result is 3.
    float decimes = temps * 10;
    for (int i = 1; i <= n; ++i) {
        const std::optional<int16_t> d = durada_llista(mci, linia_desada(linies, i, primera_tal_qual));
        if (!d)
            continue;
        // Computed as int so that the range test sees the true product: 3276 seconds give 32760
        // and count, 3277 give 32770 and are passed over.
        const int v = *d * 10;
        if (v > 32767 || v < -32768)
            continue;
        decimes = std::max(decimes, static_cast<float>(v));
    }
    return decimes / 10;
}

namespace {

// One row of time boxes: the answer time, the stimulus time and the two reaction times.
struct TempsFila {
    float accio, estimul, be, mal;
};

// The boxes of a row: the defaults' and the item's.
struct CaixesFila {
    size_t accio, estimul, be, mal;
};
constexpr CaixesFila caixes_defecte{1, 2, 0, 6};
constexpr CaixesFila caixes_item{3, 5, 4, 7};

TempsFila llegir_fila(const std::array<std::string, 9>& text, CaixesFila c)
{
    return {numero(text[c.accio]), numero(text[c.estimul]), numero(text[c.be]), numero(text[c.mal])};
}

void escriure_fila(std::array<std::string, 9>& text, CaixesFila c, const TempsFila& t)
{
    text[c.accio] = text_numero(t.accio);
    text[c.estimul] = text_numero(t.estimul);
    text[c.be] = text_numero(t.be);
    text[c.mal] = text_numero(t.mal);
}

// When the longer reaction and the stimulus do not fit in the answer time, `fer_lloc` makes room by the box that
// changed (it may change the answer time, the stimulus time or the reaction time it is given), and both reactions
// are then cut to that reaction time.
template <typename F>
void encaixar(TempsFila& t, F fer_lloc)
{
    // Both reactions are tested through the longer one. If fer_lloc leaves r alone, the cuts below
    // change nothing, since neither reaction exceeds it.
    float r = std::max(t.be, t.mal);
    if (r + t.estimul > t.accio) {
        fer_lloc(t, r);
        if (r < t.mal)
            t.mal = r;
        if (r < t.be)
            t.be = r;
    }
}

} // namespace

TempsCaixes regles_temps(int index, const std::array<std::string, 9>& caixes, float accio_defecte)
{
    TempsCaixes t;
    t.text = caixes;
    // 1-5: the defaults.
    if (numero(t.text[1]) < 1)
        t.text[1] = "1";
    TempsFila d = llegir_fila(t.text, caixes_defecte);
    // After a reaction or stimulus box the action time grows: reaction 5 and stimulus 3 in an
    // action of 6 make it 8. After the action box the stimulus shrinks in proportion and the
    // reactions take the rest: action 10 to 5 with stimulus 4 gives stimulus 2 and reaction 3.
    encaixar(d, [&](TempsFila& f, float& R) {
        if (index == 0 || index == 2 || index == 6) {
            f.accio = R + f.estimul;
        } else if (index == 1) {
            // No kept action time to scale from: the stimulus time stays as it is.
            if (accio_defecte != 0)
                f.estimul = arrodonir(static_cast<double>(f.accio) * f.estimul / accio_defecte);
            R = f.accio - f.estimul;
            // Keeps at least 1 for the reaction: action 10 to 2 with stimulus 9 rounds the
            // stimulus to 2 and leaves 0, so they become 1 and 1.
            if (R < 1) {
                f.estimul = f.accio - 1;
                R = 1;
            }
        }
    });
    // The row is written back even when nothing had to move, so a box without a number ends up
    // showing the text for 0.
    escriure_fila(t.text, caixes_defecte, d);
    t.be_defecte = d.be;
    t.mal_defecte = d.mal;
    t.accio_defecte = d.accio;
    t.estimul_defecte = d.estimul;
    t.reaccio_defecte = std::max(d.be, d.mal);
    t.consigna = vb::cint_sat(vb::val(t.text[8]));
    // 7-10: the item's times.
    TempsFila it = llegir_fila(t.text, caixes_item);
    encaixar(it, [&](TempsFila& f, float& r) {
        if (index == 4 || index == 5) {
            // Both boxes alike: a stimulus time never goes below 0; the action time then takes the reaction's.
            f.estimul = f.accio - r;
            // Action 5 with reaction 7 would need a stimulus of -2; the stimulus becomes 0 and the
            // action 7.
            if (f.estimul < 0) {
                f.estimul = 0;
                f.accio = r;
            }
        } else if (index == 7) {
            r = f.accio - f.estimul;
            // Action 5 with stimulus 5 leaves no room, so the action becomes 6 and the reaction 1.
            if (r < 1) {
                f.accio = f.estimul + 1;
                r = 1;
            }
        }
    });
    escriure_fila(t.text, caixes_item, it);
    t.accio = it.accio;
    t.estimul = it.estimul;
    t.be = it.be;
    t.mal = it.mal;
    return t;
}

std::optional<QSize> mida_disseny(std::string_view fitxer_fons, QSize pantalla,
                                  const std::function<std::optional<QSize>(std::string_view)>& mida_imatge)
{
    const std::string opcions = part_fitxer(fitxer_fons, 1);
    const int SW = pantalla.width(), SH = pantalla.height();
    if (opcions == "P100")
        return QSize(SW, SH);
    if (!opcions.empty() && opcions[0] == 'P') {
        // "P50" on a 1920 x 1080 screen gives 960 x 540. A "P" without a number counts as 0 and is
        // raised to 1 %.
        double n = std::nearbyint(vb::val(std::string_view(opcions).substr(1)));
        if (n < 1)
            n = 1;
        return QSize(static_cast<int>(std::nearbyint(static_cast<float>(n * SW / 100))),
                     static_cast<int>(std::nearbyint(static_cast<float>(n * SH / 100))));
    }
    if (!opcions.empty())
        return QSize(SW, SH);
    const std::string fitxer = part_fitxer(fitxer_fons, 0);
    if (fitxer.empty() || !mida_imatge)
        return std::nullopt;
    const std::optional<QSize> mida = mida_imatge(fitxer);
    if (!mida || mida->width() <= 0 || mida->height() <= 0)
        return std::nullopt;
    // The smaller ratio keeps the proportions and fits both sides, enlarging small pictures too:
    // 800 x 800 on 1920 x 1080 gives k = 1.35 and 1080 x 1080.
    const float k = std::min(static_cast<float>(SW) / static_cast<float>(mida->width()),
                             static_cast<float>(SH) / static_cast<float>(mida->height()));
    return QSize(static_cast<int>(std::nearbyint(k * static_cast<float>(mida->width()))),
                 static_cast<int>(std::nearbyint(k * static_cast<float>(mida->height()))));
}

void reescalar_zones(std::vector<Zona>& zones, QSize nova)
{
    if (zones.empty())
        zones.resize(1);
    Zona& z0 = zones[0];
    const int W = nova.width(), H = nova.height();
    if (W == z0.dreta && H == z0.baix)
        return;
    if (z0.dreta > 0 && z0.baix > 0 && W > 0 && H > 0) {
        // Old size over new, so coordinates are divided by it: going from 800 to 400 wide gives 2,
        // and a zone from 100 to 300 lands on 50 to 150.
        const float rx = static_cast<float>(z0.dreta) / static_cast<float>(W);
        const float ry = static_cast<float>(z0.baix) / static_cast<float>(H);
        auto r = [](float v) { return static_cast<int32_t>(std::nearbyint(v)); };
        for (size_t i = 1; i < zones.size(); ++i) {
            Zona& z = zones[i];
            // The copy is needed because the top and left are overwritten before the old height
            // and width are taken.
            const Zona vella = z;
            z.dalt = r(static_cast<float>(vella.dalt - z0.dalt) / ry);
            z.esquerra = r(static_cast<float>(vella.esquerra - z0.esquerra) / rx);
            // The scaled height is added to the already rounded top, so the far edge follows the
            // near one.
            z.baix = r(static_cast<float>(vella.baix - vella.dalt) / ry + static_cast<float>(z.dalt));
            z.dreta = r(static_cast<float>(vella.dreta - vella.esquerra) / rx + static_cast<float>(z.esquerra));
        }
    }
    // Zone 0 changes only after the loop, which still subtracts its old origin from every zone.
    z0.esquerra = 0;
    z0.dalt = 0;
    z0.dreta = W;
    z0.baix = H;
}
