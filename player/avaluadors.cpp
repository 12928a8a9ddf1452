/*
 * Judges one input event (key, mouse, joystick, microphone, webcam or card) against an exercise
 * item and turns the outcome into a reaction. avaluar_i_reaccionar passes the device's evaluator
 * to decidir_resposta, which tries the current item or, without one, the items in order. Each
 * avaluar_ function goes through decidir, which copies the item, runs the matching resultat_
 * function and maps its number to a Decisio. Sequence answers share codis_serie in the turn state:
 * it grows as steps are judged, so evaluating an item can change what the next evaluation expects.
 * Sounds and pictures are only described in the returned values; the executor plays them.
 */
#include "player/avaluadors.h"

#include "core/codis.h"
#include "text/vbtext.h"

#include <climits>
#include <cmath>
#include <optional>

namespace {

// The position of a digit plus one is its slot in the item's veus: '1' is at 0 and uses veus[1],
// 'A' is at 9 and uses veus[10]. '0' is absent, so it names no sound.
constexpr std::string_view digits_sons = "123456789ABCDEF";

// Copies item n into the run's item in hand, which other steps read right after an evaluation. False
// (nothing copied) for a number outside the exercise.
// The evaluators read their own copy as well: a reaction played inside a step may load another exercise.
std::optional<ItemExercici> copiar_item(ContextAvaluacio& c, int item)
{
    // Items are numbered from 1 and index c.m.items directly, so 0, which decidir_resposta reads
    // as "no current item", is refused here.
    if (item < 1 || item > c.m.n_items())
        return std::nullopt;
    c.t.execucio.item_en_curs = c.m.items[static_cast<size_t>(item)];
    return c.t.execucio.item_en_curs;
}

// The empty code is refused before the search, so an event that yields no code cannot count as
// found in a list.
bool conte(std::string_view text, std::string_view codi) { return !codi.empty() && vb::instr(text, codi) > 0; }

// Takes exactly two digits in either case: "1F" gives 1 * 16 + 15 = 31. Any other length or
// character gives nullopt rather than a partial value.
std::optional<int> hex_dos(std::string_view s)
{
    if (s.size() != 2)
        return std::nullopt;
    int v = 0;
    for (char ch : s) {
        int d;
        if (ch >= '0' && ch <= '9')
            d = ch - '0';
        else if (ch >= 'A' && ch <= 'F')
            d = ch - 'A' + 10;
        else if (ch >= 'a' && ch <= 'f')
            d = ch - 'a' + 10;
        else
            return std::nullopt;
        v = v * 16 + d;
    }
    return v;
}

// The zone numbers of a zone list ("H" or "W" and two hex digits each); numbers that name no zone of the
// exercise are left out.
std::vector<int> zones_llista(const Model& m, std::string_view llista)
{
    std::vector<int> out;
    // Entries are three characters wide and an incomplete tail is ignored. The leading letter is
    // skipped unchecked: "H01W0A" gives zones 1 and 10 in an exercise with at least ten zones.
    // Order and repeats are kept.
    for (size_t p = 0; p + 3 <= llista.size(); p += 3) {
        const auto z = hex_dos(llista.substr(p + 1, 2));
        if (z && *z >= 1 && *z <= m.n_zones())
            out.push_back(*z);
    }
    return out;
}

// nearbyint follows the current rounding mode; under the default one halves go to the even
// neighbour, so 2.5 gives 2 and 3.5 gives 4.
int64_t arrodonir(float v) { return static_cast<int64_t>(std::nearbyint(static_cast<double>(v))); }

bool es_teclat_numeric(int tecla)
{
    // Codes 13 and 37 to 40 also have options of their own in resultat_teclat; an item with the
    // numeric option accepts them without those.
    if (tecla == 12 || tecla == 13 || (tecla >= 33 && tecla <= 40) || tecla == 45 || tecla == 46)
        return true;
    if ((tecla >= 48 && tecla <= 57) || tecla == 81 || (tecla >= 96 && tecla <= 107))
        return true;
    return tecla == 109 || tecla == 110 || tecla == 111 || tecla == 144;
}

// The step once decided: right or wrong. Results as the evaluators' own below: the item (or 1) right, -1 a step
// taken, 0 nothing, -2 undecided; the step's sound goes into the decision.
int16_t pas_decidit(ContextAvaluacio& c, Decisio& d, const ItemExercici& it, int item, bool encert,
                    const std::string& seguent, const std::string& paraula)
{
    EstatTorn& t = c.t;
    if (encert) {
        // The expected step is stored, not the code that arrived. With an "HFF" step any code is
        // right, and storing the expected text keeps the comparison with it.serie exact. For
        // "H41H42" the first right step leaves "H41" and gives -1; the second completes the text
        // and gives the item.
        t.codis_serie += vb::ucase(seguent);
        if (t.codis_serie == vb::ucase(it.serie)) {
            t.codis_serie.clear();
            t.serie_restant.clear();
            // n_be is not raised for the completing step: the result becomes encert, and
            // reaccio_encert counts it. Counting here too would count the answer twice.
            d.serie_completa = true;
            return static_cast<int16_t>(item);
        }
        t.informe.dispositiu = paraula;
        sumar(t.informe.n_be);
        if (!c.m.so_be.empty())
            d.sons.push_back({c.m.so_be, false});
        return -1;
    }
    // A wrong first step is reported as 0 and left uncounted; with a current item,
    // decidir_resposta then counts the error itself.
    if (t.codis_serie.empty())
        return 0;
    // The steps already entered stay, so after a mistake the same step is expected again.
    sumar(t.informe.n_mal);
    if (!c.m.so_mal.empty())
        d.sons.push_back({c.m.so_mal, true});
    return -1;
}

int16_t pas(ContextAvaluacio& c, Decisio& d, const ItemExercici& it, int item, std::string_view codi,
            const std::string& paraula, std::string_view codi_alternatiu = {})
{
    if (it.opcions_teclat[10] != 1)
        return 0;
    const std::string seguent = pas_seguent(c.t, it);
    // "HFF" accepts any code, even an empty one. The other comparisons need a non-empty expected
    // step, otherwise an empty code past the end of the sequence would equal it and count as
    // right.
    const bool encert = vb::ucase(seguent) == "HFF" || (!seguent.empty() && codi == seguent) ||
                        (!seguent.empty() && !codi_alternatiu.empty() && codi_alternatiu == seguent);
    return pas_decidit(c, d, it, item, encert, seguent, paraula);
}

// The decision with its result code.
Decisio amb_resultat(Decisio d, int16_t r)
{
    // Any positive number means right, so the item number passed down must be above 0. For the
    // other results d.item keeps its 0.
    if (r > 0) {
        d.veredicte = Veredicte::encert;
        d.item = r;
    } else {
        d.veredicte = r == -1 ? Veredicte::pas : r == -2 ? Veredicte::indecis : Veredicte::cap;
    }
    return d;
}

} // namespace

void sumar(int32_t& comptador, int32_t quant)
{
    // The sum is made in 64 bits because overflow of a signed 32-bit sum is undefined. The clamp
    // works at both ends, as quant may be negative.
    const int64_t v = static_cast<int64_t>(comptador) + quant;
    comptador = static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

std::string pas_seguent(const EstatTorn& t, const ItemExercici& it)
{
    // vb::mid counts from 1: with nothing entered it reads from position 1, with one step (3
    // characters) from position 4. The length entered belongs to the turn, not to the item, so in
    // free mode each item tried is read at the same offset.
    return vb::mid(it.serie, static_cast<int64_t>(t.codis_serie.size()) + 1, 3);
}

Decisio pas_serie(ContextAvaluacio& c, const ItemExercici& it, int item, std::string_view codi,
                  const std::string& paraula, std::string_view codi_alternatiu)
{
    // Works on the item the caller supplies and, unlike the avaluar_ functions, does not set the
    // run's item in hand.
    Decisio d;
    const int16_t r = pas(c, d, it, item, codi, paraula, codi_alternatiu);
    return amb_resultat(std::move(d), r);
}

static int16_t resultat_teclat(ContextAvaluacio& c, Decisio& d, const ItemExercici& it, int item, int tecla)
{
    const auto n = static_cast<int16_t>(item);
    if (it.opcions_teclat[0] == 1)
        return n;
    if ((it.opcions_teclat[1] == 1 && tecla == 13) || (it.opcions_teclat[2] == 1 && tecla == 32))
        return n;
    // Trained sounds arrive as the keystrokes of their names: a sound named by a hex digit is answered
    // through the item's sound slots.
    if (tecla > 0 && tecla < 256) {
        // The range test above matters for this cast: without it a code such as 305 (256 + 49)
        // could wrap to '1' and be taken for a sound.
        const char ch = static_cast<char>(tecla);
        const size_t k = digits_sons.find(ch);
        if (k != std::string_view::npos && conte(c.m.llista_sons, std::string(1, ch)) && it.veus[k + 1] == 1)
            return n;
    }
    if (it.opcions_teclat[3] == 1 && conte(it.llista_codis, codi_teclat(tecla)))
        return n;
    // r holds the sequence result while the remaining options are tried. A completed sequence
    // returns at once; after a step (-1) or nothing (0), a matching option below still makes the
    // answer right, and otherwise r is returned.
    int16_t r = 0;
    if (it.opcions_teclat[10] == 1) {
        r = pas(c, d, it, item, codi_teclat(tecla), "teclat", codi_so(tecla));
        if (r != 0 && r != -1)
            return r;
    }
    if (it.opcions_teclat[4] == 1 && tecla >= 112 && tecla <= 123)
        return n;
    if (it.opcions_teclat[5] == 1 && es_teclat_numeric(tecla))
        return n;
    if ((it.opcions_teclat[6] == 1 && tecla == 38) || (it.opcions_teclat[7] == 1 && tecla == 40) ||
        (it.opcions_teclat[8] == 1 && tecla == 39) || (it.opcions_teclat[9] == 1 && tecla == 37))
        return n;
    return r;
}

static int16_t resultat_ratoli(ContextAvaluacio& c, Decisio& d, const ItemExercici& it, int item, int boto, float x,
                              float y)
{
    const auto n = static_cast<int16_t>(item);
    // Computed once from the button and the zones' screen rectangles, then used for both the code
    // list and the sequence step.
    const std::string codi = codi_ratoli(c.m, c.t.execucio.zones_pantalla, static_cast<int16_t>(boto), x, y);
    if (it.opcions_teclat[3] == 1 && conte(it.llista_codis, codi))
        return n;
    int16_t r = 0;
    if (it.opcions_teclat[10] == 1) {
        r = pas(c, d, it, item, codi, "ratoli");
        if (r != 0 && r != -1)
            return r;
    }
    // The direct options answer 1 whatever the item's number is. decidir_resposta does not depend
    // on it: it reports the item it was trying, not d.item.
    if (boto == -1) {
        if (it.opcions_ratoli[0] == 1)
            return 1;
    } else if (boto == 1) {
        if (it.opcions_ratoli[1] == 1)
            return 1;
        if (it.opcions_ratoli[3] != 0) {
            // zones_llista checks numbers against the model, while these rectangles are indexed by
            // zone number in a separate list, hence the size test before each access.
            const auto& zp = c.t.execucio.zones_pantalla;
            const int64_t px = arrodonir(x), py = arrodonir(y);
            for (int z : zones_llista(c.m, it.zones_ratoli))
                if (static_cast<size_t>(z) < zp.size() && dins_rectangle(zp[static_cast<size_t>(z)], px, py))
                    return 1;
        }
    } else if (boto == 2) {
        if (it.opcions_ratoli[2] == 1)
            return 1;
    }
    return r;
}

static int16_t resultat_joystick(ContextAvaluacio& c, Decisio& d, const ItemExercici& it, int item,
                                 std::string_view estat, int joystick)
{
    const auto n = static_cast<int16_t>(item);
    // One state text can hold several letters; a single one whose code is in the item's list is
    // enough.
    if (it.opcions_teclat[3] == 1)
        for (char lletra : estat)
            if (conte(it.llista_codis, codi_joystick(std::string_view(&lletra, 1))))
                return n;
    int16_t r = 0;
    if (it.opcions_teclat[10] == 1) {
        const std::string paraula = "joystic" + std::to_string(joystick);
        for (char lletra : estat) {
            // Each letter is judged as a step of its own, so a state such as "A1" can advance the
            // sequence twice in one event: the second letter is compared with the step after the
            // first. r keeps the last letter's result.
            r = pas(c, d, it, item, codi_joystick(std::string_view(&lletra, 1)), paraula);
            if (r != 0 && r != -1)
                return r;
        }
    }
    // The position of a letter is its index in opcions_joystick: 'A' is option 0, '1' is option 4.
    // A match replaces a step result in r with 1.
    static constexpr std::string_view lletres = "ARDE1234";
    for (char lletra : estat) {
        const size_t k = lletres.find(lletra);
        if (k != std::string_view::npos && it.opcions_joystick[k] == 1)
            r = 1;
    }
    return r;
}

int16_t f_so(NivellsSo& n, int16_t inferior, int16_t superior, int mode)
{
    // Both limits are exclusive, so a level equal to one of them stays undecided. With limits 10
    // and 40, 25 gives 1, 41 gives 0, and 5, 10 or 40 give 2.
    int16_t r = 2;
    if (mode == 0) {
        const int16_t l = n.nivell_so_actual;
        if (l > inferior && l < superior)
            r = 1;
        if (l > superior)
            r = 0;
    } else if (mode == 1) {
        // The pair is copied before the slots are zeroed, and the zeroing happens whatever the
        // verdict, so an undecided pair is not judged again. Both levels must lie inside the
        // limits to be right; one above is enough for too loud: 20 and 50 against 10 and 40 give
        // 0.
        const auto [a, b] = n.nivells_so;
        n.nivells_so = {0, 0};
        n.nivell_so_torn = 0;
        if (a > inferior && a < superior && b > inferior && b < superior)
            r = 1;
        if (a > superior || b > superior)
            r = 0;
    }
    return r;
}

static int16_t resultat_micro(ContextAvaluacio& c, Decisio& d, const ItemExercici& it, int item)
{
    // An item with its own level test is decided here alone, and its sequence is not tried.
    // Undecided (-2) becomes indecis, which decidir_resposta neither counts as an error nor reacts
    // to.
    if (it.nivell_so[0] == 1) {
        switch (f_so(c.nivells, it.nivell_so[1], it.nivell_so[2], 0)) {
        case 2: return -2;
        case 1: return static_cast<int16_t>(item);
        default: return 0;
        }
    }
    if (it.opcions_teclat[10] != 1)
        return 0;
    const std::string seguent = pas_seguent(c.t, it);
    // "S", then the two limits each carried as its value + 126 in one byte.
    if (seguent.size() != 3 || seguent[0] != 'S')
        return 0;
    // The cast to unsigned char is needed where char is signed, since bytes above 127 would turn
    // negative. Bytes 136 and 166 give the limits 10 and 40.
    const auto inferior = static_cast<int16_t>(static_cast<unsigned char>(seguent[1]) - 126);
    const auto superior = static_cast<int16_t>(static_cast<unsigned char>(seguent[2]) - 126);
    const int16_t f = f_so(c.nivells, inferior, superior, 1);
    if (f == 2)
        return -2;
    // There is no code to compare, so the level verdict goes straight to pas_decidit: 1 is a right
    // step, 0 a wrong one.
    return pas_decidit(c, d, it, item, f == 1, seguent, "micro");
}

// A webcam step of a sequence answer: the next expected step is the code the webcam's input is tested for.
static int16_t pas_webcam(ContextAvaluacio& c, Decisio& d, const ItemExercici& it, int item, const AjustosWebcam& w,
                          int x, int y, const PixelsWebcam& pixels)
{
    if (it.opcions_teclat[10] != 1)
        return 0;
    const std::string seguent = pas_seguent(c.t, it);
    return pas(c, d, it, item, codi_webcam(c.m, w, x, y, seguent, pixels), "webcam");
}

static int16_t resultat_webcam_mrx(ContextAvaluacio& c, Decisio& d, const ItemExercici& it, int item,
                                   const AjustosWebcam& w, int x, int y)
{
    const int16_t r = pas_webcam(c, d, it, item, w, x, y, {});
    if (r != 0 && r != -1)
        return r;
    // No marker and no step taken: the item is right only if option 2 asks for exactly that.
    if (x == 0 && y == 0 && r == 0)
        return it.opcions_webcam[2] == 1 ? 1 : 0;
    if (it.opcions_webcam[11] != 0) {
        // Marker in screen pixels, zones in the design screen's pixels.
        for (int z : zones_llista(c.m, it.zones_webcam)) {
            const Zona& zona = c.m.zones[static_cast<size_t>(z)];
            if (dins_rectangle({zona.esquerra, zona.dalt, zona.dreta, zona.baix}, x, y))
                return static_cast<int16_t>(item);
        }
        // The zone flag owns the answer: with no zone hit the plain webcam options are not tried.
        return r;
    }
    // Reached without the zone flag; either option accepts the marker wherever it is, and
    // overrides a step result.
    if (it.opcions_webcam[0] == 1 || it.opcions_webcam[1] == 1)
        return 1;
    return r;
}

static int16_t resultat_webcam_zeb(ContextAvaluacio& c, Decisio& d, const ItemExercici& it, int item,
                                   const AjustosWebcam& w, const PixelsWebcam& pixels)
{
    int16_t r = pas_webcam(c, d, it, item, w, 0, 0, pixels);
    if (r != 0 && r != -1)
        return r;
    const int32_t mogut = pixels.moviment;
    const int32_t sensi = w.zeb_sensi;
    // With sensi 20, a movement of 18 counts as still and 19 as movement, while a zone below needs
    // more than 20.
    if (mogut < sensi - 1 && r == 0)
        return it.opcions_webcam[2] == 1 ? 1 : 0;
    if (it.opcions_webcam[0] == 1 || it.opcions_webcam[1] == 1)
        r = 1;
    // Unlike in resultat_webcam_mrx, the zone flag does not shut out the plain options: their 1
    // stands when no zone moved enough.
    if (it.opcions_webcam[11] != 0)
        for (int z : zones_llista(c.m, it.zones_webcam))
            if (moviment_zona(w, z) > sensi)
                return static_cast<int16_t>(item);
    return r;
}

static int16_t resultat_rfid(ContextAvaluacio& c, Decisio& d, const ItemExercici& it, int item, std::string_view targeta)
{
    // Without cards of its own, an item is judged only if the exercise has us_rfid set, and then
    // only as a sequence.
    if (it.targetes.empty() && c.m.us_rfid == 0)
        return 0;
    const std::string codi = codi_rfid(c.m, targeta);
    // A card listed for the item answers it outright, before any sequence step is judged.
    if (!it.targetes.empty() && conte(it.targetes, codi))
        return static_cast<int16_t>(item);
    if (it.opcions_teclat[10] == 1)
        return pas(c, d, it, item, codi, "rfid");
    return 0;
}

namespace {

// Every evaluator's opening: item n copied into the run's item in hand and judged from the evaluator's own copy;
// a number outside the exercise judges nothing (0).
template <typename F, typename... Entrada>
Decisio decidir(ContextAvaluacio& c, int item, F resultat, const Entrada&... entrada)
{
    Decisio d;
    const auto copiat = copiar_item(c, item);
    // The extra inputs are passed after the item in the order given, so they must match the tail
    // of the resultat_ function's parameters. The 0 for a number out of range becomes cap, which
    // counts as an error if that item is the current one.
    const int16_t r = copiat ? resultat(c, d, *copiat, item, entrada...) : int16_t{0};
    return amb_resultat(std::move(d), r);
}

} // namespace

Decisio avaluar_teclat(ContextAvaluacio& c, int item, int tecla)
{
    return decidir(c, item, resultat_teclat, tecla);
}

Decisio avaluar_ratoli(ContextAvaluacio& c, int item, int boto, float x, float y)
{
    return decidir(c, item, resultat_ratoli, boto, x, y);
}

Decisio avaluar_joystick(ContextAvaluacio& c, int item, std::string_view estat, int joystick)
{
    return decidir(c, item, resultat_joystick, estat, joystick);
}

Decisio avaluar_micro(ContextAvaluacio& c, int item)
{
    return decidir(c, item, resultat_micro);
}

Decisio avaluar_webcam_mrx(ContextAvaluacio& c, const AjustosWebcam& w, int item, int x, int y)
{
    return decidir(c, item, resultat_webcam_mrx, w, x, y);
}

Decisio avaluar_webcam_zeb(ContextAvaluacio& c, const AjustosWebcam& w, int item, const PixelsWebcam& pixels)
{
    return decidir(c, item, resultat_webcam_zeb, w, pixels);
}

Decisio avaluar_rfid(ContextAvaluacio& c, int item, std::string_view targeta)
{
    return decidir(c, item, resultat_rfid, targeta);
}

void comptar_resposta(ContextAvaluacio& c)
{
    InformeTorn& inf = c.t.informe;
    sumar(inf.n_respostes);
    // Setting the flag to 0 makes the correction happen once: further answers to the same question
    // raise n_respostes but do not lower n_no_respostes again. decidir_resposta does not touch
    // either counter.
    if (inf.sense_resposta == -1) {
        inf.sense_resposta = 0;
        sumar(inf.n_no_respostes, -1);
    }
}

Resposta reaccio_encert(ContextAvaluacio& c, int item, const std::string& paraula)
{
    c.t.flag_estimular = 0;
    c.t.informe.dispositiu = paraula;
    sumar(c.t.informe.n_be);
    // seguir stays false here; decidir_resposta sets it only when the answered item was the
    // current one.
    Resposta r;
    r.reaccio = Reaccio::encert;
    r.item = item;
    r.so = c.m.so_be;
    return r;
}

namespace {

// The step's sounds and the completed sequence of an evaluation go with the reaction that follows it.
void afegir(Resposta& r, Decisio&& d)
{
    // Must run after r has got its reaction: reaccio_encert returns a fresh Resposta, and
    // assigning that later would drop the sounds gathered here.
    for (SoDecidit& so : d.sons)
        r.sons.push_back(std::move(so));
    r.serie_completa = r.serie_completa || d.serie_completa;
}

} // namespace

Resposta decidir_resposta(ContextAvaluacio& c, const ParametresReaccio& p, const std::function<Decisio(int)>& avaluar)
{
    Model& m = c.m;
    EstatTorn& t = c.t;
    Resposta r;
    const int actual = t.execucio.item_actual;
    if (actual != 0) {
        Decisio d = avaluar(actual);
        const Veredicte v = d.veredicte;
        if (v == Veredicte::encert) {
            r = reaccio_encert(c, actual, p.paraula_actual);
            r.seguir = true;
        } else if (v == Veredicte::pas) {
            r.reaccio = Reaccio::pas;
            r.item = actual;
            // The length is read after the evaluation has added its step; 3 characters mean one
            // step entered.
            r.preparar = p.preparar_primer_pas && t.codis_serie.size() == 3;
        } else if (v == Veredicte::cap) {
            // With a current item, an action that means nothing for it is an error. An undecided
            // level matches no branch and leaves the reaction at cap.
            sumar(t.informe.n_mal);
            r.reaccio = Reaccio::error;
            r.item = actual;
            r.so = m.so_mal;
        }
        afegir(r, std::move(d));
        return r;
    }

    // Free mode: the first item that takes the answer. A reaction may load another exercise meanwhile, so
    // the bound is also checked against the items there are now.
    const int n_inici = m.n_items();
    // Decisions are kept aside and merged after the loop, because a right answer replaces r as a
    // whole.
    std::vector<Decisio> provades;
    for (int i = 1; i <= n_inici && i <= m.n_items(); ++i) {
        Decisio d = avaluar(i);
        const Veredicte v = d.veredicte;
        provades.push_back(std::move(d));
        // In free mode an item that does not take the answer is passed over without raising n_mal;
        // if none takes it, the reaction stays cap.
        if (v == Veredicte::cap || v == Veredicte::indecis)
            continue;
        if (v == Veredicte::pas) {
            r.reaccio = Reaccio::pas;
            r.item = i;
            r.fer_actual = p.lliure_fa_actual;
        } else {
            r = reaccio_encert(c, i, p.paraula_lliure);
        }
        // Stopping at the first taker also keeps the same event from being judged as a further
        // step for later items, which share codis_serie.
        break;
    }
    for (Decisio& d : provades)
        afegir(r, std::move(d));
    return r;
}

FinalReaccio avaluar_i_reaccionar(ContextAvaluacio& c, ExecutorRespostes& x, const ParametresReaccio& p,
                                  const std::function<Decisio(int)>& avaluar)
{
    // Tested before this answer adds itself: with three open, the fourth is dropped and its caller
    // told to carry on, with no evaluator run.
    if (RespostaEnCurs::cap_mes())
        return FinalReaccio::continuar;
    // A named object, so that the count stays raised until executar returns; the nested answers
    // that arrive during it are what the limit is for.
    const RespostaEnCurs en_curs;
    return x.executar(decidir_resposta(c, p, avaluar));
}
