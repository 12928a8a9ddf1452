/*
 * Moves items between the exercise and the copy being edited. carregar copies an item into editat_
 * and splits its three lists into lines; desar joins the lines again, works out the times and
 * writes everything back, after storing an undo copy. Applying a list or the times to every item
 * takes two steps: marcar_tots and marcar_tots_temps set a flag in the model and a pending mark,
 * and desar asks the question and does the copying. copiar and enganxar carry one item through a
 * separate clipboard.
 */
#include "editor/magatzem_items.h"

#include "core/codis.h"
#include "core/fitxer_qbl.h"
#include "core/llistes.h"
#include "core/serveis.h"
#include "core/textos/avisos.h"
#include "core/textos/textos.h"
#include "dialogs/accions_decisions.h"
#include "dialogs/rec_graf.h"
#include "editor/regles_planificar.h"

#include <algorithm>

ItemExercici item_nou(const Model& m)
{
    // While a list applies to every item, a new item takes that list from item 1, as they should
    // all hold the same text; the times come from the exercise's defaults.
    ItemExercici nou;
    if (m.modificar_tots_be != 0)
        nou.reaccions_be = m.items[1].reaccions_be;
    if (m.modificar_tots_mal != 0)
        nou.reaccions_mal = m.items[1].reaccions_mal;
    if (m.modificar_tots_estimul != 0)
        nou.estimuls = m.items[1].estimuls;
    nou.temps_accio = m.temps_accio_defecte;
    nou.temps_be = m.temps_be_defecte;
    nou.temps_mal = m.temps_mal_defecte;
    nou.durada_estimul = m.durada_estimul_defecte;
    return nou;
}

MagatzemItems::MagatzemItems(Model& m, FinestraExercici& finestra, DispositiusExercici& dispositius,
                             const Serveis& serveis, mci::Mci& mci)
    : m_(m), finestra_(finestra), d_(dispositius), serveis_(serveis), mci_(mci), ordres_(m, mci, editat_)
{
}

// The undo copy stands for the exercise in the current folder, which a load of it completes names against.
void MagatzemItems::desar_desfer() { desar_qbl(m_, finestra_, serveis_, copia_desfer(), carpeta_treball()); }

void MagatzemItems::desfer() { llegir_qbl(m_, finestra_, d_, serveis_, copia_desfer()); }

void MagatzemItems::carregar(int n)
{
    auto& g = ordres_.graella();
    g.netejar();
    for (int i = 1; i <= 4; ++i)
        ordres_.posar_et_inf(i, "?");
    flag_so_temps() = 0;
    // The edit works on a copy, so the stored item stays as it is until desar. The key list and
    // series are converted for editing, and a text that cannot be converted is kept as stored.
    ItemExercici it = m_.items[static_cast<size_t>(n)];
    it.llista_codis = convertir_accions(it.llista_codis, 1).value_or(it.llista_codis);
    it.serie = convertir_accions(it.serie, 1).value_or(it.serie);
    editat_ = it;
    if (m_.temps_accio_defecte < 1)
        m_.temps_accio_defecte = 1;
    // The three lists: split and counted.
    LiniesItem& l = ordres_.linies_item();
    const ItemExercici& desat = m_.items[static_cast<size_t>(n)];
    l.separar(desat.estimuls, desat.reaccions_be, desat.reaccions_mal);
    g.nombre_linies(llista_be) = l.n_be;
    g.nombre_linies(llista_mal) = l.n_mal;
    g.nombre_linies(llista_estimuls) = l.n_estimuls;
    // The instruction row is a single line, whatever the item holds.
    g.nombre_linies(llista_consigna) = 1;
    // What the action dialog reads to keep the sound level and recognised sounds apart.
    m_.estat_nivell_so = altres_items_nivell_so(m_, n) ? -1 : 0;
    us_sons_.numero = n;
    us_sons_.nivell_so_item = serie_amb_nivell_so(it.serie) || it.nivell_so[0] == 1 ? -1 : 0;
    us_sons_.veu_altres_items = altres_items_veu(m_, n) ? -1 : 0;
    // An item uses sounds if one of its slots is set or if its series has a step that begins with
    // the sound wording, hence the second test on the text.
    bool veu = std::any_of(it.veus.begin(), it.veus.end(), [](int16_t v) { return v != 0; });
    if (it.serie.find("{" + missatge(32)) != std::string::npos)
        veu = true;
    us_sons_.veu_item = veu ? -1 : 0;
}

void MagatzemItems::marcar_tots(int llista, bool marcat)
{
    // The model's flag says that the choice is on, while the pending mark says that the box was
    // just changed. desar needs both before it asks.
    const int16_t valor = marcat ? -1 : 0;
    switch (llista) {
    case llista_estimuls:
        pendents.estimuls = valor;
        m_.modificar_tots_estimul = valor;
        break;
    case llista_be:
        pendents.be = valor;
        m_.modificar_tots_be = valor;
        break;
    case llista_mal:
        pendents.mal = valor;
        m_.modificar_tots_mal = valor;
        break;
    default: break;
    }
}

void MagatzemItems::marcar_tots_temps(bool marcat)
{
    m_.modificar_tots_temps = marcat ? 1 : 0;
    ordres_.tots_temps = marcat;
    // Clearing the box leaves the pending mark alone; desar resets it.
    if (marcat)
        pendents.temps = -1;
}

void MagatzemItems::desar(int n, bool* cancel_lat)
{
    const auto i_n = static_cast<size_t>(n);
    desar_desfer();
    {
        ItemExercici& it = m_.items[i_n];
        // The stored texts are read before the item is overwritten, because they are the fallback
        // when an edited text cannot be converted back.
        const std::string codis = it.llista_codis, serie = it.serie;
        it = editat_;
        it.llista_codis = convertir_accions(editat_.llista_codis, 0).value_or(codis);
        it.serie = convertir_accions(editat_.serie, 0).value_or(serie);
    }
    if (flag_so_temps() >= 1)
        marcar_tots_temps(false);
    // The default times for every item: the question holds no item; the items are looked up after it.
    if (m_.modificar_tots_temps != 0) {
        // A fresh tick asks first, and a refusal sets the mark to 0. Without a fresh tick the
        // choice was already accepted, so the mark is set to -1 and the times are applied again
        // with no question. Refusing does not stop the save: it only skips this step and is
        // reported through cancel_lat.
        if (pendents.temps == -1) {
            if (!serveis_.critic_acceptar(::traduir("Atencio"), missatge(70))) {
                pendents.temps = 0;
                if (cancel_lat)
                    *cancel_lat = true;
            }
        } else {
            pendents.temps = -1;
        }
        if (pendents.temps == -1)
            for (int i = 1; i <= m_.n_items(); ++i) {
                ItemExercici& x = m_.items[static_cast<size_t>(i)];
                // A default of 0 for the good or bad reactions is stored as 1.
                x.temps_be = m_.temps_be_defecte == 0 ? 1 : m_.temps_be_defecte;
                x.temps_mal = m_.temps_mal_defecte == 0 ? 1 : m_.temps_mal_defecte;
                x.temps_accio = m_.temps_accio_defecte;
                x.durada_estimul = m_.durada_estimul_defecte;
                if (x.targetes.size() > 1 || x.serie.find('I') != std::string::npos)
                    m_.us_rfid = -1;
                if (x.zones_escaneig.size() > 1 || x.serie.find('N') != std::string::npos)
                    m_.us_escaneig = -1;
            }
    }
    if (m_.modificar_tots_temps == 0 || pendents.temps != -1)
        marcar_tots_temps(false);
    pendents.temps = 0;

    // The lists and their times, worked out on a copy and stored whole.
    ItemExercici it = m_.items[i_n];
    const LiniesItem& l = ordres_.linies_item();
    // Good reactions: the text and the time they last; the action time then leaves room for them.
    it.temps_be = temps_llista(mci_, it.temps_be, l.be, l.n_be, false);
    // If the good reactions last 12 and the action time is 10, the action time becomes 13.
    if (it.temps_be > it.temps_accio)
        it.temps_accio = it.temps_be + 1;
    it.reaccions_be = completar_camins(text_llista(l.be, l.n_be, false));
    // Without bad reactions only the text is cleared; their time stays and still counts in the
    // maximum below.
    if (l.n_mal == 0) {
        it.reaccions_mal.clear();
    } else {
        it.temps_mal = temps_llista(mci_, it.temps_mal, l.mal, l.n_mal, true);
        it.reaccions_mal = completar_camins(text_llista(l.mal, l.n_mal, true));
    }
    if (l.n_estimuls == 0) {
        it.estimuls.clear();
    } else {
        const float t = temps_llista(mci_, it.durada_estimul, l.estimuls, l.n_estimuls, false);
        // A stimulus duration of 0 is kept as 0, and the time worked out from the lines is then
        // dropped.
        if (it.durada_estimul != 0)
            it.durada_estimul = t;
        it.estimuls = completar_camins(text_llista(l.estimuls, l.n_estimuls, false));
    }
    if (m_.modificar_tots_temps == 0) {
        // With reactions of 4 and 6, a stimulus of 3 and an action time of 9, the sum 6 + 3 + 1 is
        // above 9, so the action time becomes 6 + 3 + 10, or 19. Times shared by every item are
        // left alone.
        const float M = std::max(it.temps_be, it.temps_mal);
        if (M + it.durada_estimul + 1.0f > it.temps_accio)
            it.temps_accio = M + it.durada_estimul + 10;
    }
    m_.items[i_n] = it;
    marcar_us_item(m_, it);

    // An apply-to-all of a list: only after its box was freshly ticked, and only once the teacher agrees. The
    // list is read from item n after the question closes.
    auto a_tots = [this, i_n, cancel_lat](int16_t& pendent, int16_t& modificar, int num_missatge,
                                          std::string ItemExercici::*camp) {
        if (modificar == 0 || pendent == 0)
            return;
        // The mark is cleared before the question, so one tick asks only once, whatever the
        // answer. By now item n itself is already stored, and a refusal keeps it.
        pendent = 0;
        if (serveis_.critic_acceptar(::traduir("Atencio"), missatge(num_missatge))) {
            modificar = 1;
            const std::string text = m_.items[i_n].*camp;
            for (int i = 1; i <= m_.n_items(); ++i)
                m_.items[static_cast<size_t>(i)].*camp = text;
        } else {
            // The exercise's choice is cleared (it is saved with the exercise); the box follows it.
            modificar = 0;
            if (cancel_lat)
                *cancel_lat = true;
        }
    };
    a_tots(pendents.be, m_.modificar_tots_be, 17, &ItemExercici::reaccions_be);
    a_tots(pendents.mal, m_.modificar_tots_mal, 18, &ItemExercici::reaccions_mal);
    a_tots(pendents.estimuls, m_.modificar_tots_estimul, 19, &ItemExercici::estimuls);

    // The sum of two -1 flags would be -2, and signe brings it back to -1, so the states stay
    // within -1, 0 and 1.
    auto signe = [](int v) { return static_cast<int16_t>((v > 0) - (v < 0)); };
    m_.estat_nivell_so = signe(m_.estat_nivell_so + us_sons_.nivell_so_item);
    us_sons_.veu_altres_items = signe(us_sons_.veu_altres_items + us_sons_.veu_item);
    m_.consigna = completar_camins(m_.consigna);
}

void MagatzemItems::afegir() { m_.items.push_back(item_nou(m_)); }

void MagatzemItems::esborrar(int n)
{
    // Items count from 1 and slot 0 is not one of them, so item n sits at begin() + n. A number
    // out of range does nothing.
    if (n >= 1 && n <= m_.n_items())
        m_.items.erase(m_.items.begin() + n);
}

void MagatzemItems::copiar()
{
    // The item as it stands, its lists taken from the lines being edited.
    ItemExercici copia = editat_;
    const LiniesItem& l = ordres_.linies_item();
    copia.reaccions_be = completar_camins(text_llista(l.be, l.n_be, false));
    copia.reaccions_mal = completar_camins(text_llista(l.mal, l.n_mal, true));
    copia.estimuls = completar_camins(text_llista(l.estimuls, l.n_estimuls, false));
    porta_retalls_item_ = copia;
    porta_retalls_ = true;
}

void MagatzemItems::enganxar()
{
    // The paste overwrites the last item and adds none, so the slot must exist before the call.
    // The copied texts are still in their editing form and are converted here; one that fails
    // becomes empty, whereas desar keeps the stored text. The clipboard is emptied afterwards, so
    // each copy can be pasted once.
    ItemExercici nou = porta_retalls_item_;
    nou.llista_codis = convertir_accions(nou.llista_codis, 0).value_or(std::string());
    nou.serie = convertir_accions(nou.serie, 0).value_or(std::string());
    m_.items[static_cast<size_t>(m_.n_items())] = nou;
    porta_retalls_item_ = ItemExercici{};
    porta_retalls_ = false;
}
