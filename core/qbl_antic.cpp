/*
 * Reads exercise files of the older versions into the current Model. versio_de turns the heading
 * into an ordered Versio, the reader for that group checks it again, and llegir_versio takes the
 * items, the general data, the zones and the closing values, as far as the version has them. The
 * values carry no names, so a read that is added, dropped or moved shifts all that follow. Old
 * texts are brought to the present forms on the way. Action codes come last, because the sound
 * conversion still searches the old words.
 */
#include "core/qbl_antic.h"

#include "core/codis.h"
#include "core/fitxer_valors.h"
#include "core/llistes.h"
#include "core/model.h"
#include "core/textos/textos.h"
#include "text/vbtext.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// The versions in their order.
enum Versio { v1 = 1, v2, v3, v4, v4_1, v4_2, v5, v6, v6_1, v7, v7_1, v7_2 };

std::optional<Versio> versio_de(const std::string& capcalera)
{
    // The order must match Versio, since the place in this table plus one becomes the version:
    // "QUIBOLET5" at index 6 gives 7, which is v5. The headings are compared whole, with "_" in
    // the 4.x names and "." in the later ones.
    static const char* const noms[] = {"QUIBOLET1",   "QUIBOLET2", "QUIBOLET3", "QUIBOLET4",
                                       "QUIBOLET4_1", "QUIBOLET4_2", "QUIBOLET5", "QUIBOLET6",
                                       "QUIBOLET6.1", "QUIBOLET7", "QUIBOLET7.1", "QUIBOLET7.2"};
    for (int i = 0; i < 12; ++i)
        if (capcalera == noms[i])
            return static_cast<Versio>(i + 1);
    return std::nullopt;
}

// Values are taken as they come: a quoted "#..." is a value, not a comment. Past the end nothing changes.
void llegir(LectorValors& f, std::string& desti)
{
    if (auto v = f.seguent())
        desti = std::move(v->text);
}

template <typename T> void llegir(LectorValors& f, T& desti)
{
    if (!f.al_final())
        llegir_valor(f, desti, false);
}

// T→I, T→L, T→S: a text read as a decimal number ("" and non-numbers 0); out of range keeps the target.
void llegir_numero_text(LectorValors& f, int16_t& desti)
{
    if (auto v = f.seguent())
        if (auto n = vb::cint(vb::val(v->text)))
            desti = *n;
}

void llegir_numero_text(LectorValors& f, int32_t& desti)
{
    if (auto v = f.seguent())
        if (auto n = vb::clng(vb::val(v->text)))
            desti = *n;
}

void llegir_numero_text(LectorValors& f, float& desti)
{
    if (auto v = f.seguent()) {
        const double d = vb::val(v->text);
        // Checked before the cast, because converting a double beyond the range of float is
        // undefined in C++.
        if (std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max())
            desti = static_cast<float>(d);
    }
}

// An item list: versions 1 to 3 separated entries by blanks; later ones hold Catalan order keywords.
std::string llista(const std::string& t, Versio v)
{
    return completar_camins(v <= v3 ? substituir_separadors(t, 0) : traduir_ordres(t, 1));
}

bool te(Versio v, std::initializer_list<Versio> versions)
{
    for (Versio w : versions)
        if (v == w)
            return true;
    return false;
}

// Fills one freshly cleared item, so a field the version lacks keeps its zero or empty value. The
// order of the reads is the order in the file, and the version tests say which values are there at
// all.
void llegir_item(Model& m, LectorValors& f, ItemExercici& it, Versio v)
{
    // Version 1 has four keyboard options, version 2 has ten and version 3 on has eleven.
    for (std::size_t k = 0; k <= 3; ++k)
        llegir(f, it.opcions_teclat[k]);
    if (v >= v2)
        for (std::size_t k = 4; k <= 9; ++k)
            llegir(f, it.opcions_teclat[k]);
    if (v >= v3)
        llegir(f, it.opcions_teclat[10]);
    if (v == v4_2 || v >= v5) {
        for (std::size_t k = 0; k <= 7; ++k)
            llegir(f, it.opcions_joystick[k]);
        // As in the current files, the place of veus(0), which nothing uses, holds slot F.
        llegir(f, it.veus[15]);
        for (std::size_t k = 1; k <= 14; ++k)
            llegir(f, it.veus[k]);
    }
    // These counts are stored as text from here on, unlike the keyboard and joystick options
    // above, hence the other reading function.
    if (v >= v5)
        for (auto& n : it.nivell_so)
            llegir_numero_text(f, n);
    if (v >= v7)
        for (std::size_t k = 0; k <= 11; ++k)
            llegir_numero_text(f, it.opcions_webcam[k]);
    for (std::size_t k = 0; k <= 2; ++k)
        llegir(f, it.opcions_ratoli[k]);
    if (v >= v5) {
        llegir(f, it.opcions_ratoli[3]);
        llegir(f, it.zones_ratoli);
    }
    if (v >= v7)
        llegir(f, it.zones_webcam);
    llegir(f, it.temps_be);
    if (v >= v7)
        llegir(f, it.temps_mal);
    llegir(f, it.reaccions_be);
    it.reaccions_be = llista(it.reaccions_be, v);
    if (v >= v3) {
        llegir(f, it.reaccions_mal);
        // A list needs its count, the separator and at least one character of content. Anything
        // shorter is kept as read, without conversion.
        if (it.reaccions_mal.size() >= 3)
            it.reaccions_mal = llista(it.reaccions_mal, v);
    }
    // Up to version 4.2 this still holds the old wording; llegir_versio converts it once the whole
    // file is read.
    llegir(f, it.llista_codis);
    if (v >= v3)
        llegir(f, it.serie);
    if (v >= v2) {
        llegir(f, it.temps_accio);
        llegir(f, it.durada_estimul);
        llegir(f, it.estimuls);
        if (it.estimuls.size() >= 3)
            it.estimuls = llista(it.estimuls, v);
    }
    // The same sound-level test as in marcar_us_item, for the versions that have those options. It
    // only raises the flag.
    if (v >= v5 && (it.nivell_so[0] == 1 || vb::instr(it.llista_codis, "S") > 0 || vb::instr(it.serie, "S") > 0))
        m.estat_nivell_so = -1;
}

void llegir_zones(Model& m, const FinestraExercici& finestra, LectorValors& f, Versio v)
{
    int16_t n_zones = 0;
    llegir_numero_text(f, n_zones);
    // Copied before the zones are replaced, to serve as the screen when the window reports no
    // desktop.
    const Zona anterior = m.zones.empty() ? Zona{} : m.zones[0];
    // A negative count leaves the zones as they were, and the loop below then reads none.
    if (n_zones >= 0)
        m.zones.assign(static_cast<std::size_t>(n_zones) + 1, Zona{});
    Zona& z0 = m.zones[0];
    const std::optional<Rectangle> pantalla = finestra.escriptori();
    const Rectangle s = pantalla.value_or(Rectangle{anterior.esquerra, anterior.dalt, anterior.dreta, anterior.baix});
    z0.esquerra = s.esquerra;
    z0.dalt = s.dalt;
    z0.dreta = s.dreta;
    z0.baix = s.baix;

    // The screen the exercise was drawn on. It is kept apart from zone 0, which already holds the
    // present screen, because llegir_zona_antiga scales from one to the other.
    Rectangle disseny;
    llegir_numero_text(f, disseny.esquerra);
    llegir_numero_text(f, disseny.dalt);
    llegir_numero_text(f, disseny.dreta);
    llegir_numero_text(f, disseny.baix);
    if (v >= v7_1) {
        // The value is not used, but it has to be taken so that the first zone starts at the right
        // place.
        std::string descartat;
        llegir(f, descartat);
    }
    for (int z = 1; z <= n_zones && z <= m.n_zones(); ++z) {
        llegir_zona_antiga(m, z, f, disseny);
        if (v >= v7_1) {
            std::string& imatge = m.zones[static_cast<std::size_t>(z)].imatge;
            llegir(f, imatge);
            imatge = completar_camins(imatge);
        }
    }
}

// Called after the items are read, because converting the sound list marks slots in them. Versions
// before 5 end partway through, and the fields they lack keep what the model held.
void llegir_general(Model& m, DispositiusExercici& d, LectorValors& f, Versio v)
{
    llegir(f, m.color_fons);
    llegir(f, m.lletra_exercici.nom);
    retallar_nom_lletra(m.lletra_exercici);
    llegir(f, m.lletra_exercici.mida);
    llegir(f, m.lletra_exercici.negreta);
    llegir(f, m.lletra_exercici.cursiva);
    if (v >= v4)
        llegir(f, m.lletra_exercici.color);
    llegir(f, m.modus_finestra);
    llegir(f, m.llista_sons);
    if (v >= v4)
        m.llista_sons = substituir_separadors(m.llista_sons, 3);
    // These versions have a sound list but no slots in their items; from 4.2 on llegir_item reads
    // the slots itself. The call has to come before the action texts are turned into codes, as it
    // looks for the old words in them.
    if (te(v, {v3, v4, v4_1}) && !m.llista_sons.empty())
        convertir_sons_antics(m);
    llegir(f, m.fitxer_patrons);
    if (v >= v4 && !m.fitxer_patrons.empty()) {
        // The path is completed first, so the devices open the same file name that the model
        // keeps.
        m.fitxer_patrons = completar_camins(m.fitxer_patrons);
        d.obrir_patrons(m.fitxer_patrons);
    }
    llegir(f, m.reservat_llarg);
    llegir(f, m.reservat_enter);
    if (v >= v4)
        llegir(f, m.decimes_reconeixement);
    if (v >= v4_1) {
        llegir(f, m.consigna);
        if (!m.consigna.empty()) {
            // Versions 4.1 and 4.2 store a full list with its count, so it can be converted
            // directly.
            if (v <= v4_2) {
                m.consigna = completar_camins(traduir_ordres(m.consigna, 1));
            } else {
                // One line without its count: the count is put back for the list routines and taken off again.
                const std::string l =
                    completar_camins(traduir_ordres("1" + std::string(1, separador_element) + m.consigna, 1));
                // Drops the "1" and the separator, one character each.
                m.consigna = l.size() >= 2 ? l.substr(2) : std::string();
            }
        }
        llegir_numero_text(f, m.temps_total);
    }
    if (v < v5)
        return;
    llegir_numero_text(f, m.modificar_tots_estimul);
    llegir_numero_text(f, m.modificar_tots_be);
    llegir_numero_text(f, m.modificar_tots_mal);
    // With the versions in order this means 6.1 and later; plain 6 does not have these defaults.
    if (v == v6_1 || v >= v7) {
        llegir_numero_text(f, m.temps_accio_defecte);
        llegir_numero_text(f, m.durada_estimul_defecte);
        llegir_numero_text(f, m.temps_be_defecte);
        if (v >= v7)
            llegir_numero_text(f, m.temps_mal_defecte);
        if (auto s = f.seguent())
            m.sequencial = forma_decimal(s->text);
    }
    llegir(f, m.fitxer_fons);
    m.fitxer_fons = completar_camins(m.fitxer_fons);
    if (v >= v6) {
        llegir(f, m.so_fons);
        m.so_fons = completar_camins(m.so_fons);
        llegir(f, m.modificar_tots_temps);
    }
}

void llegir_versio(Model& m, const FinestraExercici& finestra, DispositiusExercici& d, LectorValors& f, Versio v)
{
    // Starts from the present count: a file that ends here resets as many items as the model
    // already had.
    int16_t n_items = static_cast<int16_t>(m.n_items());
    if (!f.al_final()) {
        llegir_compte(f, n_items, false);
        // A damaged count stops the reading before the items are replaced.
        if (f.malmes())
            return;
    }
    if (n_items >= 0)
        m.items.assign(static_cast<std::size_t>(n_items) + 1, ItemExercici{});
    for (int i = 1; i <= n_items && i <= m.n_items(); ++i)
        llegir_item(m, f, m.items[static_cast<std::size_t>(i)], v);

    if (v >= v3)
        llegir_general(m, d, f, v);

    if (v >= v5) {
        llegir_zones(m, finestra, f, v);
        std::string seguent;
        if (auto s = f.seguent()) {
            seguent = s->text;
            // A file name gives no number and gets its path completed, as does a "0"; other
            // numbers, such as "1" and "2", are stored untouched.
            const auto numero = valor_numeric(seguent);
            // "1" and "2" name the next exercise in the folder or a random one, not a file.
            if (!seguent.empty() && (!numero || *numero == 0))
                seguent = completar_camins(seguent);
            m.exercici_seguent = seguent;
        }
        if (v == v7_2) {
            // An empty value clears the sound, while a value missing at the end of the file keeps
            // the one in the model.
            for (std::string* so : {&m.so_be, &m.so_mal})
                if (auto s = f.seguent())
                    *so = s->text.empty() ? std::string() : completar_camins(s->text);
        }
    }

    // The option is stored only from version 6 on, so older files get the default here and not a
    // leftover of the previous exercise.
    if (v <= v5)
        m.modificar_tots_temps = 1;
    // Runs last: convertir_sons_antics has by now finished with the old words.
    if (v <= v4_2) {
        for (int i = 1; i <= m.n_items(); ++i) {
            ItemExercici& it = m.items[static_cast<std::size_t>(i)];
            // A text that cannot be turned into codes keeps what it was.
            if (auto c = convertir_accions(it.llista_codis, 0))
                it.llista_codis = *c;
            if (auto c = convertir_accions(it.serie, 0))
                it.serie = *c;
        }
    }
}

// Reads only when the heading belongs to the caller's group. Any other heading takes no value and
// leaves the model alone, so llegir_qbl_v4 does nothing with "QUIBOLET7".
void llegir_si(Model& m, const FinestraExercici& finestra, DispositiusExercici& d, LectorValors& f,
               const std::string& capcalera, std::initializer_list<Versio> versions)
{
    if (auto v = versio_de(capcalera); v && te(*v, versions))
        llegir_versio(m, finestra, d, f, *v);
}

} // namespace

void llegir_qbl_v1(Model& m, const FinestraExercici& finestra, DispositiusExercici& d, LectorValors& f,
                   const std::string& c)
{
    llegir_si(m, finestra, d, f, c, {v1});
}

void llegir_qbl_v2(Model& m, const FinestraExercici& finestra, DispositiusExercici& d, LectorValors& f,
                   const std::string& c)
{
    llegir_si(m, finestra, d, f, c, {v2});
}

void llegir_qbl_v3(Model& m, const FinestraExercici& finestra, DispositiusExercici& d, LectorValors& f,
                   const std::string& c)
{
    llegir_si(m, finestra, d, f, c, {v3});
}

void llegir_qbl_v4(Model& m, const FinestraExercici& finestra, DispositiusExercici& d, LectorValors& f,
                   const std::string& c)
{
    llegir_si(m, finestra, d, f, c, {v4, v4_1, v4_2});
}

void llegir_qbl_v5_6(Model& m, const FinestraExercici& finestra, DispositiusExercici& d, LectorValors& f,
                     const std::string& c)
{
    llegir_si(m, finestra, d, f, c, {v5, v6, v6_1});
}

void llegir_qbl_v7(Model& m, const FinestraExercici& finestra, DispositiusExercici& d, LectorValors& f,
                   const std::string& c)
{
    llegir_si(m, finestra, d, f, c, {v7, v7_1, v7_2});
}

// Picks the reader by comparing places in Versio, so a new version has to be put in its right
// order there. An unknown heading returns with nothing read.
void llegir_qbl_antic(Model& m, const FinestraExercici& finestra, DispositiusExercici& d, LectorValors& f,
                      const std::string& capcalera)
{
    auto v = versio_de(capcalera);
    if (!v)
        return;
    if (*v == v1)
        llegir_qbl_v1(m, finestra, d, f, capcalera);
    else if (*v == v2)
        llegir_qbl_v2(m, finestra, d, f, capcalera);
    else if (*v == v3)
        llegir_qbl_v3(m, finestra, d, f, capcalera);
    else if (*v <= v4_2)
        llegir_qbl_v4(m, finestra, d, f, capcalera);
    else if (*v <= v6_1)
        llegir_qbl_v5_6(m, finestra, d, f, capcalera);
    else
        llegir_qbl_v7(m, finestra, d, f, capcalera);
}

// Replaces the old sound words by slot digits and marks the slot in the items whose action text
// contains the word. "obre,tanca" becomes "1,2", and an item naming "tanca" gets veus[2] = 1. The
// tenth word becomes "A".
void convertir_sons_antics(Model& m)
{
    std::string paraules = m.llista_sons;
    std::string nova;
    int k = 0;
    while (!paraules.empty()) {
        ++k;
        const std::size_t coma = paraules.find(',');
        const std::string paraula = paraules.substr(0, coma);
        paraules = coma == std::string::npos ? std::string() : paraules.substr(coma + 1);
        // veus has 15 slots: a 16th word has nowhere to go.
        if (k > 15)
            break;
        // An empty word still uses up its number, so the words after it keep their slots: "a,,c"
        // gives "1,2,3".
        nova += "," + vb::hex(k);
        // Searching for an empty text succeeds in every string, so without this the slot would be
        // marked in all items.
        if (paraula.empty())
            continue;
        for (int i = 1; i <= m.n_items(); ++i) {
            ItemExercici& it = m.items[static_cast<std::size_t>(i)];
            if (it.llista_codis.find(paraula) != std::string::npos)
                it.veus[static_cast<std::size_t>(k)] = 1;
        }
    }
    m.llista_sons = nova.empty() ? std::string() : nova.substr(1);
}

// Takes the smaller of the two ratios, so a scaled zone keeps its proportions: from 800 x 600 to
// 1600 x 900 the ratios are 2 and 1.5, and 1.5 is used. Right and bottom edges stand for width and
// height.
double escala_pantalla(const Rectangle& pantalla, const Rectangle& disseny)
{
    if (disseny.dreta == 0 || disseny.baix == 0)
        return 1;
    const double horitzontal = static_cast<double>(pantalla.dreta) / disseny.dreta;
    const double vertical = static_cast<double>(pantalla.baix) / disseny.baix;
    return vertical < horitzontal ? vertical : horitzontal;
}

// Positions scale separately on each axis, sizes by the one factor from escala_pantalla. From 800
// x 600 to 1600 x 900, a zone from 100 to 300 across starts at 1600 * 100 / 800 = 200, is 200 *
// 1.5 = 300 wide and so ends at 500.
void llegir_zona_antiga(Model& m, int z, LectorValors& f, const Rectangle& d)
{
    if (z < 0 || z > m.n_zones())
        return;
    Zona& zona = m.zones[static_cast<std::size_t>(z)];
    // All four edges are read before anything can return, so the next zone starts at its own
    // values even when this one is not scaled.
    llegir(f, zona.esquerra);
    llegir(f, zona.dalt);
    llegir(f, zona.dreta);
    llegir(f, zona.baix);
    if (d.dreta == 0 || d.baix == 0)
        return; // no design screen to scale from: the zone stays as drawn
    const Zona& s = m.zones[0];
    const double e = escala_pantalla(Rectangle{s.esquerra, s.dalt, s.dreta, s.baix}, d);
    auto llarg = [](double v) -> std::optional<int32_t> { return vb::clng(v); };
    // Multiplies in 64 bits so that a product beyond 32 bits can be noticed: 1600 * 2000000 is
    // over the limit and gives nullopt.
    auto producte = [](int64_t a, int64_t b) -> std::optional<int64_t> {
        const int64_t p = a * b;
        if (p < std::numeric_limits<int32_t>::min() || p > std::numeric_limits<int32_t>::max())
            return std::nullopt;
        return p;
    };
    // Any step that overflows ends the rescale of this zone.
    const auto ample = llarg((static_cast<double>(zona.dreta) - zona.esquerra) * e);
    // Width and height are taken while the edges are still the drawn ones; after the left or top
    // edge is replaced the differences would be wrong.
    const auto alt = ample ? llarg((static_cast<double>(zona.baix) - zona.dalt) * e) : std::nullopt;
    if (!ample || !alt)
        return;
    const auto pe = producte(s.dreta, zona.esquerra);
    const auto esquerra = pe ? llarg(static_cast<double>(*pe) / d.dreta) : std::nullopt;
    if (!esquerra)
        return;
    zona.esquerra = *esquerra;
    const auto pd = producte(s.baix, zona.dalt);
    const auto dalt = pd ? llarg(static_cast<double>(*pd) / d.baix) : std::nullopt;
    if (!dalt)
        return;
    zona.dalt = *dalt;
    // Built from the new left edge and the scaled width, not by scaling the old right edge, which
    // would stretch the zone by the ratio of its axis.
    const auto dreta = llarg(static_cast<double>(zona.esquerra) + *ample);
    if (!dreta)
        return;
    zona.dreta = *dreta;
    if (const auto baix = llarg(static_cast<double>(zona.dalt) + *alt))
        zona.baix = *baix;
}
