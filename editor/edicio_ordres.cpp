/*
 * Edits the item's order lists as text lines and keeps the grid tables of four rows by seven cells
 * in step with them. A keyword gives the list number, the first visible line plus the row gives
 * the line, and the row's first shown entry plus the column gives the entry. Inserting and
 * deleting split a line, change one entry, join it again and adjust the row's count and paging.
 * Cell texts are refilled separately from those numbers, so the row's count and paging must be
 * right before a refill. Deleting also corrects the item's times from measured line lengths.
 */
#include "editor/edicio_ordres.h"

#include "core/llistes.h"
#include "core/model.h"
#include "core/reproduir.h"
#include "core/textos/textos.h"
#include "text/vbtext.h"
#include "editor/llista_accions.h"

#include <algorithm>
#include <optional>

namespace {

const std::string separador(1, separador_element);

// The entries of a line; a separator at the very end adds no entry, as comptar_elements counts them.
std::vector<std::string> entrades(std::string_view linia)
{
    // An empty line gives one empty entry, so the result is never empty; "a", separator, "b",
    // separator gives just a and b.
    std::vector<std::string> v;
    size_t inici = 0;
    for (;;) {
        const size_t p = linia.find(separador_element, inici);
        if (p == std::string_view::npos) {
            if (inici < linia.size() || v.empty())
                v.emplace_back(linia.substr(inici));
            return v;
        }
        v.emplace_back(linia.substr(inici, p - inici));
        inici = p + 1;
    }
}

// Joins with separators between entries only, so a separator that closed the original line is not
// written back.
std::string unir(const std::vector<std::string>& v)
{
    std::string r;
    for (size_t i = 0; i < v.size(); ++i) {
        if (i)
            r += separador_element;
        r += v[i];
    }
    return r;
}

// Row 0 must not pass: in the grid tables it holds the values of the whole list, not those of a
// row.
bool fila_valida(int fila) { return fila >= 1 && fila <= 4; }

} // namespace

// The match is exact, case included. Most operations stop on 0, but ord_omplir_fila and the two
// paging steps go on with list 0, which has its own slots in the tables.
int tipus_llista(std::string_view paraula)
{
    if (paraula == "ESTIMULS")
        return llista_estimuls;
    if (paraula == "SI_BE")
        return llista_be;
    if (paraula == "SI_MAL")
        return llista_mal;
    if (paraula == "ACCIO")
        return llista_accio;
    if (paraula == "CONSIGNA")
        return llista_consigna;
    return 0;
}

std::string paraula_llista(int llista)
{
    // Indexed by list number, so the order must follow the llista_ constants; slot 0 is filler.
    static const char* const paraules[] = {"", "ESTIMULS", "SI_BE", "SI_MAL", "ACCIO", "CONSIGNA"};
    return llista >= 1 && llista <= 5 ? paraules[llista] : "";
}

std::string marca_anterior() { return missatge(60) + "_"; }
std::string marca_seguent() { return missatge(59) + "_"; }
// Markers are recognised by their text alone, so an entry with exactly that text counts as a
// marker too.
bool es_marca(std::string_view text) { return !text.empty() && (text == marca_anterior() || text == marca_seguent()); }

int numero_cel_la(int index) { return index > 30 ? index - 30 : index; }
int fila_cel_la(int n) { return (n - 1) / 7 + 1; }
// Multiples of 7 need their own case because the remainder is 0: cell 14 is row 2, column 7.
int columna_cel_la(int n) { return n % 7 == 0 ? 7 : n % 7; }

bool sense_forat(const GraellaOrdres& g, int llista, int fila, int columna, bool primera_plena)
{
    if (!fila_valida(fila) || columna < 1 || columna > 7)
        return false;
    if (fila == 1 && columna == 1)
        return true;
    // Row 1 has already returned, so the row above is at least row 1 here.
    if (columna == 1) {
        if (primera_plena ? !g.cel_la(llista, fila - 1, 1).empty() : g.nombre_entrades(llista, fila - 1) > 0)
            return true;
        return false;
    }
    return !g.cel_la(llista, fila, columna - 1).empty();
}

bool pot_deixar_anar(const GraellaOrdres& g, int llista, int desti, int origen)
{
    const int a = std::min(desti, origen), b = std::max(desti, origen);
    if (a < 1 || b > 28 || fila_cel_la(a) != fila_cel_la(b))
        return false;
    const int r = fila_cel_la(a);
    const std::string& A = g.cel_la(llista, r, columna_cel_la(a));
    const std::string& B = g.cel_la(llista, r, columna_cel_la(b));
    // Equal texts also cover a cell dropped on itself and two empty cells.
    if (es_marca(A) || es_marca(B) || A == B || B.empty())
        return false;
    if (!A.empty())
        return true;
    // The cell before a cell of column 1 is the first cell of the row above; cell 1 has none.
    if (a == 1)
        return false;
    // The step back is by cell number: a = 9 looks at cell 8, and a = 8 looks at cell 7, which is
    // row 1, column 7.
    const int abans = a - 1;
    return !g.cel_la(llista, fila_cel_la(abans), columna_cel_la(abans)).empty();
}

std::string text_pas_serie(std::string_view text)
{
    // Only the first character is tested; the last one is dropped unseen, so a run of 5 characters
    // gives the middle 3. A lone mark gives an empty text.
    if (!text.empty() && text.front() == separador_text)
        return std::string(text.substr(1, text.size() >= 2 ? text.size() - 2 : 0));
    return "{" + std::string(text) + "}";
}

int pagina_accio(std::string_view tipus)
{
    static const struct {
        const char* tipus;
        int pagina;
    } taula[] = {{"RATOLI", 0}, {"TECLAT", 1}, {"WEB", 6}, {"JOYSTICK", 2}, {"VEU", 3}, {"SCAN", 7}, {"RFID", 8}};
    for (const auto& t : taula)
        if (tipus == t.tipus)
            return t.pagina;
    return -1;
}

// The model keeps ordres_graella as [cell][row][list] and ordres_estat as [kind - 2][row][list].
std::string& GraellaOrdres::cel_la(int l, int r, int c)
{
    // A negative index becomes a huge size_t in the cast, so at() throws for it as it does for one
    // that is too large.
    return e_.ordres_graella.at(static_cast<size_t>(c)).at(static_cast<size_t>(r)).at(static_cast<size_t>(l));
}
const std::string& GraellaOrdres::cel_la(int l, int r, int c) const
{
    return e_.ordres_graella.at(static_cast<size_t>(c)).at(static_cast<size_t>(r)).at(static_cast<size_t>(l));
}
// Row 0 of each plane holds the list's own value: first line in plane 0, line count in plane 1.
// Rows 1 to 4 of the same planes hold each row's first entry and entry count, so
// primera_entrada(l, 0) would be this same element.
int16_t& GraellaOrdres::primera_linia(int l) { return e_.ordres_estat[0].at(0).at(static_cast<size_t>(l)); }
int16_t& GraellaOrdres::nombre_linies(int l) { return e_.ordres_estat[1].at(0).at(static_cast<size_t>(l)); }
int16_t& GraellaOrdres::primera_entrada(int l, int r)
{
    return e_.ordres_estat[0].at(static_cast<size_t>(r)).at(static_cast<size_t>(l));
}
int16_t& GraellaOrdres::nombre_entrades(int l, int r)
{
    return e_.ordres_estat[1].at(static_cast<size_t>(r)).at(static_cast<size_t>(l));
}
int16_t GraellaOrdres::primera_linia(int l) const { return e_.ordres_estat[0].at(0).at(static_cast<size_t>(l)); }
int16_t GraellaOrdres::nombre_linies(int l) const { return e_.ordres_estat[1].at(0).at(static_cast<size_t>(l)); }
int16_t GraellaOrdres::primera_entrada(int l, int r) const
{
    return e_.ordres_estat[0].at(static_cast<size_t>(r)).at(static_cast<size_t>(l));
}
int16_t GraellaOrdres::nombre_entrades(int l, int r) const
{
    return e_.ordres_estat[1].at(static_cast<size_t>(r)).at(static_cast<size_t>(l));
}

void GraellaOrdres::netejar()
{
    e_.ordres_graella = {};
    e_.ordres_estat = {};
}

// The three arguments are kept as references and must outlive this object.
EdicioOrdres::EdicioOrdres(Model& m, mci::Mci& mci, ItemExercici& item) : m_(m), mci_(mci), item_(item) {}

// Label order differs from list order: list 2 has label 3, and list 4 has label 2.
int EdicioOrdres::etiqueta_llista(int llista)
{
    switch (llista) {
    case llista_estimuls: return 1;
    case llista_accio: return 2;
    case llista_be: return 3;
    case llista_mal: return 4;
    default: return 0;
    }
}

std::vector<std::string>* EdicioOrdres::linies(int llista)
{
    switch (llista) {
    case llista_estimuls: return &linies_.estimuls;
    case llista_be: return &linies_.be;
    case llista_mal: return &linies_.mal;
    case llista_accio: return &estat_.linies_accions;
    default: return nullptr;
    }
}

const std::vector<std::string>* EdicioOrdres::linies(int llista) const
{
    // The cast is harmless because the other overload only picks an address, and the result is
    // handed back as const.
    return const_cast<EdicioOrdres*>(this)->linies(llista);
}

// A non-null result also tells the callers that linies() has a vector for the list, which they
// then use without a check.
int16_t* EdicioOrdres::n_desades(int llista)
{
    switch (llista) {
    case llista_estimuls: return &linies_.n_estimuls;
    case llista_be: return &linies_.n_be;
    case llista_mal: return &linies_.n_mal;
    default: return nullptr;
    }
}

std::string EdicioOrdres::linia_fila(int llista, int fila) const
{
    if (llista == llista_consigna)
        return m_.consigna;
    const auto* v = linies(llista);
    if (!v || !fila_valida(fila))
        return {};
    const int ln = g_.primera_linia(llista) + fila - 1;
    if (ln < 1 || ln >= static_cast<int>(v->size()))
        return {};
    return (*v)[static_cast<size_t>(ln)];
}

void EdicioOrdres::ord_afagir(int fila, int columna, std::string_view tipus, std::string& contingut)
{
    const int l = tipus_llista(tipus);
    if (l == 0 || !fila_valida(fila) || columna < 1 || columna > 7)
        return;
    // C and F refer to the table elements themselves, so the assignments below change the row's
    // count and paging directly.
    int16_t& C = g_.nombre_entrades(l, fila);
    int16_t& F = g_.primera_entrada(l, fila);
    const int ln = g_.primera_linia(l) + fila - 1;
    auto* v = linies(l);
    if (l == llista_accio && (!v || ln < 1 || ln >= static_cast<int>(v->size())))
        return; // the action list is sized by its rebuild; nothing is written past its end

    std::string actual;
    if (C != 0) {
        actual = linia_fila(l, fila);
        if (l != llista_consigna && !actual.empty())
            posar_et_inf(etiqueta_llista(l), "x");
    } else {
        // A row without entries starts a line. A row on an existing empty line keeps the lines behind it.
        const int nou_n = g_.primera_linia(l) + fila;
        g_.nombre_linies(l) = static_cast<int16_t>(std::max<int>(g_.nombre_linies(l), nou_n));
        F = 1;
        if (int16_t* n = n_desades(l)) {
            if (v->size() < static_cast<size_t>(g_.nombre_linies(l)) + 1)
                v->resize(static_cast<size_t>(g_.nombre_linies(l)) + 1);
            *n = static_cast<int16_t>(std::max<int>(*n, nou_n - 1));
        }
    }

    std::string nova;
    if (actual.empty()) {
        nova = contingut;
        C = 1;
        F = 1;
    } else {
        auto e = entrades(actual);
        // The position counts in the whole line: with F = 2, column 3 gives 4, so the text goes in
        // front of the fourth entry.
        const int pos = F + columna - 1;
        if (pos >= 1 && pos <= static_cast<int>(e.size()))
            e.insert(e.begin() + (pos - 1), contingut);
        else
            e.push_back(contingut);
        nova = unir(e);
        contingut.clear();
        C = static_cast<int16_t>(C + 1);
        // C already includes the new entry. From column 5 on, F = 1 moves to 2, while F = 2 goes
        // to 3 and the next test brings it back to 2. In columns 3 and 4 only that next test
        // applies, so F = 3 becomes 2. Columns 1 and 2 leave F alone.
        if (C > 6 && columna >= 5)
            F = static_cast<int16_t>(F + 1);
        if (C > 6 && columna > 2 && F > 2)
            F = static_cast<int16_t>(F - 1);
    }

    // The lists and the instruction are saved with the exercise; the action list only describes the item.
    if (l != llista_accio)
        m_.modificat = -1;
    if (l == llista_consigna) {
        m_.consigna = nova;
    } else if (ln >= 1) {
        if (static_cast<size_t>(ln) >= v->size())
            v->resize(static_cast<size_t>(ln) + 1);
        (*v)[static_cast<size_t>(ln)] = nova;
    }
}

int EdicioOrdres::ord_esborrar(int fila, int n, std::string_view tipus, const std::optional<std::string>& abans)
{
    const int l = tipus_llista(tipus);
    if (l == 0 || !fila_valida(fila))
        return -1;
    if (l == llista_accio) {
        // Row 1 shows the series line only while the list is not scrolled and the item has a series.
        ItemExercici& it = item_;
        if (fila == 1 && g_.primera_linia(l) == 1 && !it.serie.empty()) {
            // The cell number alone does not tell the step, so the row's paging position and entry
            // count go along with it.
            it.serie = serie_sense_pas(it.serie, g_.primera_entrada(l, 1), g_.nombre_entrades(l, 1), n);
            m_.modificat = -1;
        }
        accions_llistar();
        return -1;
    }
    const int ln = g_.primera_linia(l) + fila - 1;
    const std::string antic = linia_fila(l, fila);
    std::string nova = antic;
    int16_t& C = g_.nombre_entrades(l, fila);
    int16_t& F = g_.primera_entrada(l, fila);
    if (!antic.empty()) {
        auto e = entrades(antic);
        if (n >= 1 && n <= static_cast<int>(e.size())) {
            e.erase(e.begin() + (n - 1));
            nova = unir(e);
            C = static_cast<int16_t>(std::max(0, C - 1));
            // C is the count after the deletion. F = C - 5 puts the last entry in cell 6 and
            // leaves cell 7 free: with 8 entries left, F is 3 and entry 8 is in cell 6. Below 7
            // entries the whole line fits, so paging returns to 1.
            if (C >= 7 && F + n >= C)
                F = static_cast<int16_t>(C - 5);
            if (C < 7)
                F = 1;
        }
    }
    m_.modificat = -1;
    int caixa = -1;
    // This must come before fila_esborrar, which moves the later lines up: ln would then name
    // another line, and the search for the longest line would skip the wrong one.
    if (!tots_temps)
        caixa = calcul_temps_reforç_esborrar(tipus, abans.value_or(antic), nova, ln);
    // A line that keeps entries is only stored, so the caller still has to refill the row's cells.
    // With none left, fila_esborrar removes the line and refills the list itself.
    if (C != 0) {
        if (l == llista_consigna) {
            m_.consigna = nova;
        } else if (auto* v = linies(l); v && ln >= 1 && ln < static_cast<int>(v->size())) {
            (*v)[static_cast<size_t>(ln)] = nova;
        }
    } else {
        fila_esborrar(fila, tipus);
    }
    return caixa;
}

void EdicioOrdres::fila_esborrar(int fila, std::string_view tipus)
{
    const int l = tipus_llista(tipus);
    if (l == 0 || !fila_valida(fila))
        return;
    const int ln = g_.primera_linia(l) + fila - 1;
    m_.modificat = -1;
    if (l == llista_consigna) {
        m_.consigna.clear();
    } else if (int16_t* n = n_desades(l)) {
        auto* v = linies(l);
        if (ln >= 1 && ln < static_cast<int>(v->size())) {
            // With 3 stored lines, a grid count of 4 and ln = 2, the stored count becomes 2, the
            // grid count 3 and the vector 4 long, element 0 included.
            v->erase(v->begin() + ln);
            // The stored count drops whenever the removed line was one of the stored lines, so that no counted
            // empty line stays behind; N keeps its spare row.
            if (ln <= *n)
                *n = static_cast<int16_t>(*n - 1);
            g_.nombre_linies(l) = static_cast<int16_t>(std::max<int>(g_.nombre_linies(l) - 1, *n));
            v->resize(static_cast<size_t>(std::max<int>(g_.nombre_linies(l), *n)) + 1);
        }
    }
    // The lines below have moved up, so all four rows are refilled, not just this one.
    ordres_OMPLIR(tipus);
}

// Compares the line's old length with the longest line now left and moves the time by the
// difference. With lines of 8 and 5, cutting the 8 to 3 leaves 5 as the longest, so a time of 10
// becomes 7. If the changed line grows from 8 to 10 instead, the time rises by 2.
int EdicioOrdres::calcul_temps_reforç_esborrar(std::string_view tipus, std::string_view abans,
                                                std::string_view despres, int linia)
{
    const int l = tipus_llista(tipus);
    if (l == 0 || l == llista_accio)
        return -1;
    // A length that cannot be measured makes no correction.
    const std::optional<int16_t> d_abans = durada_llista(mci_, abans);
    const std::optional<int16_t> d_despres = durada_llista(mci_, despres);
    if (!d_abans || !d_despres)
        return -1;
    int antic = *d_abans;
    int mes_llarga = *d_despres;
    ItemExercici& it = item_;
    if (l == llista_consigna) {
        // A value of 4 is left untouched, and the result never goes below 0. The return is -1 even
        // when the time changed, so no box is reported.
        if (m_.temps_consigna != 4)
            m_.temps_consigna = std::max<int16_t>(0, vb::cint_sat(m_.temps_consigna - antic + *d_despres));
        return -1;
    }
    // A stimulus time of 0 stays 0; otherwise a line growing from 2 to 5 would turn it into 3.
    if (l == llista_estimuls && it.durada_estimul == 0)
        return -1;
    const auto* v = linies(l);
    // Bounded by the vector as well as the grid count, so the index stays inside the vector.
    const int n = std::min<int>(g_.nombre_linies(l), static_cast<int>(v->size()) - 1);
    for (int i = 1; i <= n; ++i) {
        if (i == linia)
            continue;
        const std::optional<int16_t> d = durada_llista(mci_, (*v)[static_cast<size_t>(i)]);
        // No time has been written yet, so giving up here leaves the item's times as they were.
        if (!d)
            return -1;
        if (antic < *d) {
            antic = 0; // the changed line was not the longest: the time stays
            break;
        }
        mes_llarga = std::max<int>(mes_llarga, *d);
    }
    // An antic of 0, whether set by the loop or measured, means no correction, yet the box number
    // is still returned. The stimulus time may fall to 0, the good and bad times only to 1. Only
    // list 3 reaches the default.
    switch (l) {
    case llista_estimuls:
        if (antic != 0)
            it.durada_estimul = std::max(0.0f, it.durada_estimul - static_cast<float>(antic - mes_llarga));
        return 5;
    case llista_be:
        if (antic != 0)
            it.temps_be = std::max(1.0f, it.temps_be - static_cast<float>(antic - mes_llarga));
        return 4;
    default:
        if (antic != 0)
            it.temps_mal = std::max(1.0f, it.temps_mal - static_cast<float>(antic - mes_llarga));
        return 7;
    }
}

void EdicioOrdres::f_et_inf(std::string_view opcio, std::string_view ordre)
{
    const int l = tipus_llista(opcio);
    if (l < llista_estimuls || l > llista_mal)
        return;
    const int e = etiqueta_llista(l);
    posar_et_inf(e, "?");
    // A text counts only from two characters on. A long enough `ordre` settles it; otherwise the
    // lines up to the stored count are searched, element 0 included.
    bool alguna = ordre.size() >= 2;
    if (!alguna) {
        const auto* v = linies(l);
        const int n = std::min<int>(*n_desades(l), static_cast<int>(v->size()) - 1);
        for (int i = 0; i <= n && !alguna; ++i)
            alguna = (*v)[static_cast<size_t>(i)].size() > 1;
    }
    if (alguna)
        posar_et_inf(e, "x");
}

void EdicioOrdres::ord_omplir_fila(int fila, std::string_view opcio)
{
    const int l = tipus_llista(opcio);
    if (!fila_valida(fila))
        return;
    const std::string linia = l == 0 ? std::string() : linia_fila(l, fila);
    f_et_inf(opcio, linia);
    const int F = g_.primera_entrada(l, fila);
    for (int c = 1; c <= 7; ++c) {
        // k is 0 when the tables have just been cleared, and the cell then stays empty.
        const int k = F + c - 1;
        g_.cel_la(l, fila, c) = k >= 1 ? element_llista(linia, k, separador) : std::string();
    }
    // The markers cover entries: with 9 entries and F = 2, cells 2 to 6 show entries 3 to 7
    // between the two markers. The second test uses the row's stored count, not the line, so that
    // count must be up to date.
    if (F > 1)
        g_.cel_la(l, fila, 1) = marca_anterior();
    if (g_.nombre_entrades(l, fila) >= F + 6)
        g_.cel_la(l, fila, 7) = marca_seguent();
}

void EdicioOrdres::ord_anterior(int fila, std::string_view opcio)
{
    const int l = tipus_llista(opcio);
    if (!fila_valida(fila))
        return;
    // Never before the first entry: the back marker only shows from the second one on.
    if (g_.primera_entrada(l, fila) > 1)
        g_.primera_entrada(l, fila) = static_cast<int16_t>(g_.primera_entrada(l, fila) - 1);
    ord_omplir_fila(fila, opcio);
}

void EdicioOrdres::ord_seguent(int fila, std::string_view opcio)
{
    const int l = tipus_llista(opcio);
    if (!fila_valida(fila))
        return;
    // The same condition as for the next marker, so paging stops at F = C - 5: with 9 entries F
    // reaches 4, entry 9 is in cell 6 and cell 7 is free.
    if (g_.nombre_entrades(l, fila) >= g_.primera_entrada(l, fila) + 6)
        g_.primera_entrada(l, fila) = static_cast<int16_t>(g_.primera_entrada(l, fila) + 1);
    ord_omplir_fila(fila, opcio);
}

void EdicioOrdres::ordres_OMPLIR(std::string_view tipus)
{
    const int l = tipus_llista(tipus);
    if (l == 0)
        return;
    // All cells are emptied first because the loop below writes only those that have an entry.
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 7; ++c)
            g_.cel_la(l, r, c).clear();
    for (int r = 1; r <= 4; ++r) {
        std::string linia;
        // The instruction is one line, shown in row 1 only.
        if (l == llista_consigna ? r == 1 : g_.nombre_linies(l) >= g_.primera_linia(l) + r - 1)
            linia = camins_relatius(linia_fila(l, r));
        // Counts and cells come from a local copy with its paths changed; the stored line is not
        // touched.
        const int n = comptar_elements(linia, separador);
        g_.nombre_entrades(l, r) = static_cast<int16_t>(n);
        g_.primera_entrada(l, r) = 1;
        for (int c = 1; c <= std::min(n, 7); ++c)
            g_.cel_la(l, r, c) = element_llista(linia, c, separador);
        if (n > 6)
            g_.cel_la(l, r, 7) = marca_seguent();
    }
    // The empty order makes f_et_inf look through the stored lines.
    f_et_inf(tipus, "");
}

// Replaces the action lines and their count but not the cells, so ordres_OMPLIR must follow for
// the grid to show them. Element 0 is no line, hence the size less one.
void EdicioOrdres::accions_llistar()
{
    estat_.linies_accions = linies_accions(item_);
    const int n = static_cast<int>(estat_.linies_accions.size()) - 1;
    g_.nombre_linies(llista_accio) = static_cast<int16_t>(n);
    if (n > 0)
        posar_et_inf(2, "x");
}
