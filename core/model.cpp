/*
 * Sets up the empty exercise and works out from the items which inputs and sounds they use.
 * nou_exercici puts its starting values into the model, then lets the window and the devices do
 * their part. The altres_items functions look only at the stored items other than number n.
 * llista_sons and the usage flags are derived data that do not follow the items by themselves, so
 * code that changes an item has to call the matching function here.
 */
#include "core/model.h"

#include "core/llistes.h"
#include "core/serveis.h"
#include "core/textos/textos.h"
#include "platform/camins.h"
#include "platform/ini.h"
#include "text/vbtext.h"

// The first item gets the same times as in nou_exercici, so a fresh Model and a new exercise agree
// on them; keep the two in step.
Model::Model()
{
    items[1].temps_accio = 5;
    items[1].temps_be = 1;
    items[1].temps_mal = 1;
}

void retallar_nom_lletra(TipusLletra& lletra)
{
    // One byte is one character in these texts, so the cut cannot split a character.
    if (lletra.nom.size() > mida_maxima_nom_lletra)
        lletra.nom.resize(mida_maxima_nom_lletra);
}

void nou_exercici(Model& m, FinestraExercici& finestra, DispositiusExercici& dispositius)
{
    m.items.assign(2, ItemExercici{});
    m.items[1].temps_accio = 5;
    m.items[1].temps_be = 1;
    m.items[1].temps_mal = 1;

    m.estat_nivell_so = 0;
    m.modificar_tots_be = m.modificar_tots_mal = m.modificar_tots_estimul = 0;
    m.modificar_tots_temps = 1;

    m.modificat = 0;
    m.color_fons = 0;
    m.ajust_fons = 0;
    m.fitxer_actual.clear();
    m.carpeta_actual.clear();
    m.fitxer_fons.clear();
    m.so_fons.clear();
    m.home_accio.clear();
    m.home_fitxer.clear();

    // The installation's default sounds; an empty answer keeps the old default but leaves the exercise silent.
    const std::string carpeta = camins::carpeta_programa();
    const std::string ajustos = carpeta + "/quibolet.ini";
    m.so_be.clear();
    if (std::string r = ini::llegir(ajustos, "inici", "so_be"); !r.empty()) {
        m.so_be_defecte = carpeta + "/" + r;
        m.so_be = m.so_be_defecte;
    }
    m.so_mal.clear();
    if (std::string r = ini::llegir(ajustos, "inici", "so_mal"); !r.empty()) {
        m.so_mal_defecte = carpeta + "/" + r;
        m.so_mal = m.so_mal_defecte;
    }

    m.modus_finestra = 0;
    m.reservat_llarg = 0;
    m.temps_consigna = 4;
    m.temps_be_defecte = 1;
    m.temps_mal_defecte = 1;
    m.temps_accio_defecte = 5;
    m.durada_estimul_defecte = 0;
    m.sequencial.assign(1, '0'); // (assigning the literal trips a false -Wrestrict in GCC 12)
    m.temps_total = 0;
    m.reservat_enter = 0;
    m.n_targetes = 0;
    m.targetes_modificades = 0;
    m.us_escaneig = 0;
    m.us_rfid = 0;
    m.llista_sons.clear();
    m.fitxer_patrons.clear();
    m.consigna.clear();
    m.fitxer_targetes.clear();
    m.targetes_rfid.clear();

    // Saved before the zones are replaced: it is the fallback when the window can give no desktop
    // rectangle.
    const Rectangle anterior{m.zones[0].esquerra, m.zones[0].dalt, m.zones[0].dreta, m.zones[0].baix};
    m.zones.assign(1, Zona{});

    // The current screen becomes the design screen.
    const Rectangle r = finestra.escriptori().value_or(anterior);
    m.zones[0].esquerra = r.esquerra;
    m.zones[0].dalt = r.dalt;
    m.zones[0].dreta = r.dreta;
    m.zones[0].baix = r.baix;

    m.lletra_exercici = TipusLletra{"Arial", 24, 65535, -1, 0};

    m.exercici_seguent.clear();

    // During a run the window is maximised: its caption and the pattern set stay.
    const bool durant_execucio = finestra.maximitzada();
    if (!durant_execucio)
        finestra.posar_titol("QUIBOLET - Sense nom");
    dispositius.nou_exercici(durant_execucio);
}

// Numbering starts at 1, so an n of 0 leaves no item out. The same holds for the two functions
// below that take n.
bool altres_items_webcam(const Model& m, int n)
{
    for (int i = 1; i <= m.n_items(); ++i) {
        if (i == n)
            continue;
        const ItemExercici& it = m.items[static_cast<std::size_t>(i)];
        int suma = 0;
        // Element 12 stays out of the sum as well, as it is never stored.
        for (std::size_t k = 1; k <= 11; ++k) // movement (element 0) alone does not count
            suma += it.opcions_webcam[k];
        if (suma != 0 || vb::instr(it.serie, "W") > 0)
            return true;
    }
    return false;
}

bool altres_items_nivell_so(const Model& m, int n)
{
    for (int i = 1; i <= m.n_items(); ++i) {
        if (i == n)
            continue;
        const ItemExercici& it = m.items[static_cast<std::size_t>(i)];
        if (vb::instr(it.serie, "S") > 0 || it.nivell_so[0] == 1)
            return true;
    }
    return false;
}

int16_t algun_item_moure_ratoli(const Model& m)
{
    for (int i = 1; i <= m.n_items(); ++i)
        if (m.items[static_cast<std::size_t>(i)].opcions_ratoli[0] == 1)
            return 1;
    return 0;
}

bool altres_items_veu(const Model& m, int n)
{
    for (int i = 1; i <= m.n_items(); ++i) {
        if (i == n)
            continue;
        const ItemExercici& it = m.items[static_cast<std::size_t>(i)];
        // Trained slots count only while the sound list has something in it; a "V" step in the
        // series counts either way.
        if (!m.llista_sons.empty())
            for (int16_t v : it.veus)
                if (v != 0)
                    return true;
        if (vb::instr(vb::ucase(it.serie), "V") > 0)
            return true;
    }
    return false;
}

void actualitzar_sons_usats(Model& m, const ItemExercici& editat)
{
    std::string llista;
    for (std::size_t k = 0; k < 16; ++k) {
        bool usat = editat.veus[k] != 0;
        for (int i = 1; i <= m.n_items() && !usat; ++i)
            usat = m.items[static_cast<std::size_t>(i)].veus[k] != 0;
        if (usat)
            llista += vb::hex(static_cast<int64_t>(k)) + ",";
    }
    m.llista_sons = llista;
}

void marcar_so_usat(Model& m, int k, int mode, int item_editat)
{
    if (k < 0 || k > 15)
        return;
    const std::string cerca = vb::hex(k) + ",";
    const int64_t p = vb::instr(m.llista_sons, cerca);
    // The list is rebuilt rather than appended to, which keeps it in slot order: adding 5 to
    // "1,A," gives "1,5,A,". A sound already listed changes nothing.
    if (mode == 1 && p == 0) {
        std::string llista;
        for (int j = 0; j < 16; ++j)
            if (j == k || vb::instr(m.llista_sons, vb::hex(j) + ",") > 0)
                llista += vb::hex(j) + ",";
        m.llista_sons = llista;
    } else if (mode == 0 && p > 0) {
        // The edited item is left out because its stored form may still show the sound that is
        // just being switched off.
        for (int i = 1; i <= m.n_items(); ++i)
            if (i != item_editat && m.items[static_cast<std::size_t>(i)].veus[static_cast<std::size_t>(k)] != 0)
                return;
        // p counts from 1 and erase from 0. Taking 5 out of "1,5,A," finds p = 3 and removes two
        // characters from index 2, leaving "1,A,".
        m.llista_sons.erase(static_cast<std::size_t>(p - 1), cerca.size());
    }
}

// Flags are only raised here, never lowered, so one call per item adds up to the flags of the
// whole exercise. Removing the last item that uses an input needs the flag reset elsewhere, as
// nou_exercici does.
void marcar_us_item(Model& m, const ItemExercici& it)
{
    if (it.nivell_so[0] == 1 || vb::instr(it.llista_codis, "S") > 0 || vb::instr(it.serie, "S") > 0)
        m.estat_nivell_so = -1;
    if (vb::instr(it.serie, "N") > 0 || !it.zones_escaneig.empty())
        m.us_escaneig = -1;
    if (vb::instr(it.serie, "I") > 0 || !it.targetes.empty())
        m.us_rfid = -1;
}

void canviar_idioma_model(Model& m, const std::string& antic, const std::string& nou)
{
    // Only the lists of the items and the consigna are converted; the texts of the zones stay as
    // they are.
    auto canviar = [&](std::string& t) { t = canviar_idioma_text(t, antic, nou); };
    auto canviar_item = [&](ItemExercici& it) {
        canviar(it.estimuls);
        canviar(it.reaccions_be);
        canviar(it.reaccions_mal);
    };
    for (ItemExercici& it : m.items)
        canviar_item(it);
    canviar(m.consigna);
}
