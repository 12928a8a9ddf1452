#include "core/fitxer_qbl.h"

#include "core/fitxer_avisos.h"
#include "core/fitxer_rfid.h"
#include "core/fitxer_valors.h"
#include "core/llistes.h"
#include "core/model.h"
#include "core/qbl_antic.h"
#include "core/referencies.h"
#include "core/serveis.h"
#include "core/textos/textos.h"
#include "platform/camins.h"
#include "platform/ini.h"
#include "text/cp1252.h"
#include "text/vbtext.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

const std::string marca = "QUIBOLET";
constexpr char cometa_tipografica = '\x94'; // "”": a straight quote would end the value early

std::string carpeta_de(const std::string& cami)
{
    const QString c = QDir::cleanPath(QFileInfo(camins::resoldre(cami)).absolutePath());
    return cp1252::de_qstring(c);
}

// The folder's path without links, "." or ".."; as given when it is not there.
std::string carpeta_canonica(const std::string& carpeta)
{
    const QString c = carpeta.empty() ? QString() : QFileInfo(camins::resoldre(carpeta)).canonicalFilePath();
    return c.isEmpty() ? carpeta : cp1252::de_qstring(c);
}

// The same folder, whichever links either path goes through.
bool mateixa_carpeta(const std::string& a, const std::string& b)
{
    return a == b || carpeta_canonica(a) == carpeta_canonica(b);
}

std::string darrer_component(std::string carpeta)
{
    while (!carpeta.empty() && carpeta.back() == '/')
        carpeta.pop_back();
    const auto p = carpeta.rfind('/');
    return p == std::string::npos ? carpeta : carpeta.substr(p + 1);
}

bool acaba_en(std::string_view text, std::string_view final_)
{
    return text.size() >= final_.size() &&
           cp1252::majuscules(text.substr(text.size() - final_.size())) == cp1252::majuscules(final_);
}

// A single stored file reference made absolute; "./#..." was written so that the name is not read as a comment.
std::string referencia_absoluta(std::string t)
{
    if (t.rfind("./#", 0) == 0)
        t.erase(0, 2);
    return completar_camins(t);
}

std::string llista_absoluta(const std::string& t) { return completar_camins(traduir_ordres(t, 1)); }

// ---------------------------------------------------------------------------------------------- writing

class Escriptura {
public:
    explicit Escriptura(std::string base) : base_(std::move(base)), canonica_(carpeta_canonica(base_)) {}

    void text(std::string t, const std::string& camp) { posar(std::move(t), camp, false); }
    void referencia(const std::string& t, const std::string& camp) { posar(relatiu(t), camp, true); }
    void rel(const std::string& t, const std::string& camp) { posar(relatiu(t), camp, false); }
    void llista(const std::string& t, const std::string& camp) { posar(traduir_ordres(relatiu(t), 0), camp, false); }
    void enter(int64_t v) { w_.enter(v); }
    void senzill(float v) { w_.senzill(v); }

    const std::string& dades() const { return w_.dades(); }
    const std::string& camp_erroni() const { return camp_erroni_; }

    // Takes "<folder>/" off the file references, by the rule camins_relatius has against the current folder. The
    // folder's real path goes first: a load through a link names its files by the real path, the current folder's,
    // and a file saved through the link must be the one saved through the real path.
    std::string relatiu(const std::string& t) const
    {
        const std::string r = camins_relatius(t, canonica_);
        return canonica_ == base_ ? r : camins_relatius(r, base_);
    }

private:
    void posar(std::string t, const std::string& camp, bool es_referencia)
    {
        for (char& c : t)
            if (c == '"')
                c = cometa_tipografica;
        if (!t.empty() && t[0] == '#') {
            if (es_referencia && !camins::es_absolut(t))
                t = "./" + t;
            else if (camp_erroni_.empty())
                camp_erroni_ = camp;
        }
        w_.text(t);
    }

    std::string base_, canonica_;
    EscriptorValors w_;
    std::string camp_erroni_;
};

// ---------------------------------------------------------------------------------------------- reading

void llegir_item(LectorValors& f, ItemExercici& it)
{
    for (auto& v : it.opcions_teclat)
        llegir_valor(f, v);
    for (std::size_t k = 0; k < 8; ++k)
        llegir_valor(f, it.opcions_joystick[k]);
    // The position of veus(0), which nothing uses, keeps slot F (15): the file has no place of its own for it.
    llegir_valor(f, it.veus[15]);
    for (std::size_t k = 1; k < 15; ++k)
        llegir_valor(f, it.veus[k]);
    for (auto& v : it.nivell_so)
        llegir_valor(f, v);
    for (std::size_t k = 0; k < 12; ++k)
        llegir_valor(f, it.opcions_webcam[k]);
    for (auto& v : it.opcions_ratoli)
        llegir_valor(f, v);
    llegir_valor(f, it.zones_ratoli);
    llegir_valor(f, it.zones_webcam);
    llegir_valor(f, it.temps_be);
    llegir_valor(f, it.temps_mal);
    llegir_valor(f, it.reaccions_be);
    llegir_valor(f, it.reaccions_mal);
    llegir_valor(f, it.llista_codis);
    llegir_valor(f, it.serie);
    llegir_valor(f, it.temps_accio);
    llegir_valor(f, it.durada_estimul);
    llegir_valor(f, it.estimuls);
    llegir_valor(f, it.targetes);
    llegir_valor(f, it.zones_escaneig);
    llegir_valor(f, it.reservat);
}

// Versions 8 (0), 8.1 (1) and 8.2 (2), after the header.
void llegir_8x(Model& m, DispositiusExercici& dispositius, const Serveis& serveis, LectorValors& f, int versio,
               bool desfer)
{
    int16_t n_items = 0;
    llegir_compte(f, n_items);
    if (f.malmes())
        return;
    m.items.assign(static_cast<std::size_t>(n_items) + 1, ItemExercici{});
    for (int i = 1; i <= n_items && i <= m.n_items(); ++i) {
        ItemExercici& it = m.items[static_cast<std::size_t>(i)];
        llegir_item(f, it);
        marcar_us_item(m, it);
        it.reaccions_be = llista_absoluta(it.reaccions_be);
        it.reaccions_mal = llista_absoluta(it.reaccions_mal);
        it.estimuls = llista_absoluta(it.estimuls);
    }

    llegir_valor(f, m.color_fons);
    llegir_valor(f, m.lletra_exercici.nom);
    retallar_nom_lletra(m.lletra_exercici);
    llegir_valor(f, m.lletra_exercici.mida);
    llegir_valor(f, m.lletra_exercici.negreta);
    llegir_valor(f, m.lletra_exercici.cursiva);
    llegir_valor(f, m.lletra_exercici.color);
    llegir_valor(f, m.modus_finestra);
    llegir_valor(f, m.llista_sons);
    m.llista_sons = substituir_separadors(m.llista_sons, 3);
    std::string patrons;
    llegir_valor(f, patrons);
    if (!patrons.empty()) {
        m.fitxer_patrons = referencia_absoluta(patrons);
        dispositius.obrir_patrons(m.fitxer_patrons);
    }
    llegir_valor(f, m.reservat_llarg);
    llegir_valor(f, m.reservat_enter);
    llegir_valor(f, m.decimes_reconeixement);
    llegir_valor(f, m.consigna);
    if (!m.consigna.empty()) {
        // One line without its count: the count is put back for the list routines and taken off again.
        const std::string l = llista_absoluta("1" + std::string(1, separador_element) + m.consigna);
        m.consigna = l.size() >= 2 ? l.substr(2) : std::string();
    }
    if (versio >= 2) {
        llegir_valor(f, m.temps_consigna);
        llegir_valor(f, m.consigna_estimul);
    }
    llegir_valor(f, m.temps_total);
    llegir_valor(f, m.modificar_tots_estimul);
    llegir_valor(f, m.modificar_tots_be);
    llegir_valor(f, m.modificar_tots_mal);
    llegir_valor(f, m.temps_accio_defecte);
    llegir_valor(f, m.durada_estimul_defecte);
    llegir_valor(f, m.temps_be_defecte);
    llegir_valor(f, m.temps_mal_defecte);
    llegir_valor(f, m.sequencial);
    m.sequencial = forma_decimal(m.sequencial);
    llegir_valor(f, m.fitxer_fons);
    m.fitxer_fons = referencia_absoluta(m.fitxer_fons);
    if (versio >= 2)
        llegir_valor(f, m.ajust_fons);
    llegir_valor(f, m.so_fons);
    m.so_fons = referencia_absoluta(m.so_fons);
    llegir_valor(f, m.modificar_tots_temps);

    int16_t n_zones = 0;
    llegir_compte(f, n_zones);
    if (f.malmes())
        return;
    m.zones.assign(static_cast<std::size_t>(n_zones) + 1, Zona{});
    for (int z = 0; z <= n_zones && z <= m.n_zones(); ++z) {
        Zona& zona = m.zones[static_cast<std::size_t>(z)];
        llegir_valor(f, zona.esquerra);
        llegir_valor(f, zona.dalt);
        llegir_valor(f, zona.dreta);
        llegir_valor(f, zona.baix);
        llegir_valor(f, zona.imatge);
        if (versio >= 1) {
            llegir_valor(f, zona.so);
            llegir_valor(f, zona.text);
        }
        if (z == 0) {
            // Zone 0 keeps only the design screen's rectangle.
            zona.imatge.clear();
            zona.so.clear();
            zona.text.clear();
        } else {
            zona.imatge = referencia_absoluta(zona.imatge);
            zona.so = referencia_absoluta(zona.so);
        }
    }

    llegir_valor(f, m.exercici_seguent);
    if (!m.exercici_seguent.empty()) {
        const auto numero = valor_numeric(m.exercici_seguent);
        if (!numero || *numero == 0)
            m.exercici_seguent = referencia_absoluta(m.exercici_seguent);
    }
    for (std::string* so : {&m.so_be, &m.so_mal}) {
        std::string t;
        llegir_valor(f, t);
        if (!t.empty())
            *so = referencia_absoluta(t);
    }
    if (versio >= 1) {
        std::string t;
        llegir_valor(f, t); // the "HOME" marker
        llegir_valor(f, t);
        if (!t.empty())
            m.home_accio = t;
        llegir_valor(f, t);
        if (!t.empty())
            m.home_fitxer = referencia_absoluta(t);
    }
    llegir_valor(f, m.n_targetes);
    std::string t;
    llegir_valor(f, t);
    if (!t.empty())
        m.fitxer_targetes = referencia_absoluta(t);
    if (m.n_targetes >= 1)
        llegir_rfid(m, serveis, desfer ? targetes_desfer() : m.fitxer_targetes);
}

// [inici] home_accio / home_fitxer of one settings file; a non-empty answer replaces the value.
void llegir_home(Model& m, const std::string& fitxer_donat)
{
    // Resolved once: a file that is not there (the usual case) costs one search, not one for each key.
    const QString resolt = camins::resoldre(fitxer_donat);
    if (!QFileInfo(resolt).isFile())
        return;
    const std::string fitxer = cp1252::de_qstring(resolt);
    if (std::string a = ini::llegir(fitxer, "inici", "home_accio"); !a.empty())
        m.home_accio = a;
    if (std::string h = ini::llegir(fitxer, "inici", "home_fitxer"); !h.empty())
        m.home_fitxer = completar_camins(h);
}

} // namespace

std::string copia_desfer() { return camins::carpeta_programa() + "/qbl.tmp"; }
std::string targetes_desfer() { return camins::carpeta_programa() + "/rfi.tmp"; }

namespace {

// The program's own readers of the older versions.
class LectorQblAnticPropi : public LectorQblAntic {
public:
    void llegir(Model& m, const FinestraExercici& finestra, DispositiusExercici& dispositius, LectorValors& f,
                const std::string& capcalera) const override
    {
        llegir_qbl_antic(m, finestra, dispositius, f, capcalera);
    }
};

} // namespace

bool desar_qbl(Model& m, FinestraExercici& finestra, const Serveis& serveis, const std::string& cami,
               const std::string& origen)
{
    const bool desfer = cami == copia_desfer();
    // References are kept relative to the folder the file goes to, so that they resolve when it is opened
    // from there. The undo copy lives in the program folder but stands for the exercise in its own folder.
    const std::string carpeta = carpeta_de(cami);
    Escriptura w(desfer ? origen : carpeta);
    // Entries with options are kept as they were read, relative to the folder they came from: saved into another
    // folder they get that folder, in the model as in the file, so that they name the same files from there and
    // at every later save.
    if (!desfer && !origen.empty() && !mateixa_carpeta(carpeta, origen))
        completar_referencies(m, origen);

    w.text(marca + "8.2", "");
    w.enter(m.n_items());
    for (int i = 1; i <= m.n_items(); ++i) {
        const ItemExercici& it = m.items[static_cast<std::size_t>(i)];
        const std::string nom = "item " + std::to_string(i) + ": ";
        for (int16_t v : it.opcions_teclat)
            w.enter(v);
        for (std::size_t k = 0; k < 8; ++k)
            w.enter(it.opcions_joystick[k]);
        w.enter(it.veus[15]);
        for (std::size_t k = 1; k < 15; ++k)
            w.enter(it.veus[k]);
        for (int16_t v : it.nivell_so)
            w.enter(v);
        for (std::size_t k = 0; k < 12; ++k)
            w.enter(it.opcions_webcam[k]);
        for (int16_t v : it.opcions_ratoli)
            w.enter(v);
        w.text(it.zones_ratoli, nom + "zones_ratoli");
        w.text(it.zones_webcam, nom + "zones_webcam");
        w.senzill(it.temps_be);
        w.senzill(it.temps_mal);
        w.llista(it.reaccions_be, nom + "reaccions_be");
        w.llista(it.reaccions_mal, nom + "reaccions_mal");
        w.text(it.llista_codis, nom + "llista_codis");
        w.text(it.serie, nom + "serie");
        w.senzill(it.temps_accio);
        w.senzill(it.durada_estimul);
        w.llista(it.estimuls, nom + "estimuls");
        w.text(it.targetes, nom + "targetes");
        w.text(it.zones_escaneig, nom + "zones_escaneig");
        w.text(it.reservat, nom + "reservat");
    }
    w.enter(m.color_fons);
    w.text(m.lletra_exercici.nom, "lletra_exercici");
    w.enter(m.lletra_exercici.mida);
    w.enter(m.lletra_exercici.negreta);
    w.enter(m.lletra_exercici.cursiva);
    w.enter(m.lletra_exercici.color);
    w.enter(m.modus_finestra);
    w.text(substituir_separadors(m.llista_sons, 2), "llista_sons");
    w.referencia(m.fitxer_patrons, "fitxer_patrons");
    w.enter(m.reservat_llarg);
    w.enter(m.reservat_enter);
    w.enter(m.decimes_reconeixement);
    w.llista(m.consigna, "consigna");
    w.enter(m.temps_consigna);
    w.enter(m.consigna_estimul);
    w.enter(m.temps_total);
    w.enter(m.modificar_tots_estimul);
    w.enter(m.modificar_tots_be);
    w.enter(m.modificar_tots_mal);
    w.senzill(m.temps_accio_defecte);
    w.senzill(m.durada_estimul_defecte);
    w.senzill(m.temps_be_defecte);
    w.senzill(m.temps_mal_defecte);
    w.text(m.sequencial, "sequencial");
    w.referencia(m.fitxer_fons, "fitxer_fons");
    w.enter(m.ajust_fons);
    w.referencia(m.so_fons, "so_fons");
    w.enter(m.modificar_tots_temps);
    w.enter(m.n_zones());
    for (int z = 0; z <= m.n_zones(); ++z) {
        const Zona& zona = m.zones[static_cast<std::size_t>(z)];
        const std::string nom = "zona " + std::to_string(z) + ": ";
        w.enter(zona.esquerra);
        w.enter(zona.dalt);
        w.enter(zona.dreta);
        w.enter(zona.baix);
        w.referencia(zona.imatge, nom + "imatge");
        w.referencia(zona.so, nom + "so");
        w.text(zona.text, nom + "text");
    }
    w.referencia(m.exercici_seguent, "exercici_seguent");
    w.referencia(m.so_be != m.so_be_defecte ? m.so_be : std::string(), "so_be");
    w.referencia(m.so_mal != m.so_mal_defecte ? m.so_mal : std::string(), "so_mal");
    w.text("HOME", "");
    w.text("", "");
    w.text("", "");
    w.enter(m.n_targetes);
    std::string fitxer_targetes = m.fitxer_targetes;
    if (m.n_targetes < 1) {
        w.text("", "");
    } else {
        // A first save with cards names the card file after the exercise being saved.
        if (fitxer_targetes.empty() && !desfer) {
            QFileInfo fi(cp1252::a_qstring(cami));
            const std::string nom = cp1252::de_qstring(fi.completeBaseName().isEmpty() ? fi.fileName() : fi.completeBaseName());
            fitxer_targetes = carpeta + (carpeta == "/" ? "" : "/") + nom + ".rfi";
        }
        w.referencia(fitxer_targetes, "fitxer_targetes");
    }

    if (!w.camp_erroni().empty()) {
        serveis.critic(avis_text_coixinet(w.camp_erroni()));
        return false;
    }
    if (!desar_bytes(cami, w.dades())) {
        serveis.critic(avis_no_desat(cami));
        return false;
    }

    bool ok = true;
    if (m.n_targetes >= 1) {
        if (desfer) {
            ok = desar_rfid(m, serveis, targetes_desfer());
        } else if (m.targetes_modificades == -1) {
            // The card file's name comes from exercise files, which may come from anywhere: only a card
            // file is ever written there.
            if (acaba_en(fitxer_targetes, ".rfi")) {
                ok = desar_rfid(m, serveis, fitxer_targetes);
            } else {
                serveis.critic(avis_nom_targetes(fitxer_targetes));
                ok = false;
            }
        }
    }

    if (!desfer) {
        m.fitxer_targetes = fitxer_targetes;
        finestra.posar_titol("QUIBOLET - " + cami);
        m.fitxer_actual = cami;
        m.carpeta_actual = carpeta + (carpeta == "/" ? "" : "/");
    }
    return ok;
}

bool llegir_qbl(Model& m, FinestraExercici& finestra, DispositiusExercici& dispositius, const Serveis& serveis,
                const std::string& cami)
{
    return llegir_qbl(m, finestra, dispositius, serveis, cami, LectorQblAnticPropi());
}

bool llegir_qbl(Model& m, FinestraExercici& finestra, DispositiusExercici& dispositius, const Serveis& serveis,
                const std::string& cami_donat, const LectorQblAntic& antic)
{
    std::string cami = cami_donat;
    if (!cami.empty() && cami.front() == '"')
        cami.erase(0, 1);
    if (!cami.empty() && cami.back() == '"')
        cami.pop_back();

    // The undo copy stands for the exercise being edited: its file, folder and current folder stay.
    const bool desfer = cami == copia_desfer();
    std::string carpeta;
    if (!desfer) {
        m.fitxer_actual = cami;
        m.modificat = 0;
        carpeta = carpeta_de(cami);
        if (carpeta != "/")
            carpeta += "/";
        m.carpeta_actual = carpeta;
        dispositius.exercici_carregat(carpeta);
    }

    LectorValors f(llegir_bytes(cami).value_or(std::string()));
    std::string capcalera;
    llegir_valor(f, capcalera);
    static const char* const antigues[] = {"QUIBOLET1",   "QUIBOLET2",   "QUIBOLET3", "QUIBOLET4",
                                           "QUIBOLET4_1", "QUIBOLET4_2", "QUIBOLET5", "QUIBOLET6",
                                           "QUIBOLET6.1", "QUIBOLET7",   "QUIBOLET7.1", "QUIBOLET7.2"};
    const bool versio_8x = capcalera == "QUIBOLET8" || capcalera == "QUIBOLET8.1" || capcalera == "QUIBOLET8.2";
    const bool versio_antiga =
        std::any_of(std::begin(antigues), std::end(antigues), [&](const char* a) { return capcalera == a; });
    int num_missatge = 0;
    if (vb::instr(capcalera, marca) == 0)
        num_missatge = 45;
    else if (vb::val(vb::mid(capcalera, 9)) > 8.2)
        num_missatge = 46;
    else if (!versio_8x && !versio_antiga)
        // A header of no version we know (a byte-order mark in front, a version between ours) reads nothing: the
        // teacher is told, as for any other file that can't be read.
        num_missatge = 45;
    if (num_missatge != 0) {
        // A file that is not there is told as such; message 45 is for a file that is there and can't be read.
        const bool existeix = cami.empty() || QFileInfo::exists(camins::resoldre(cami));
        serveis.critic(existeix ? missatge(num_missatge) + "\r" + cami : avis_no_trobat(cami));
        // Nothing was read: a later save must not overwrite the file that could not be read.
        if (!desfer) {
            m.fitxer_actual.clear();
            m.carpeta_actual.clear();
        }
        return false;
    }
    if (!desfer)
        QDir::setCurrent(camins::resoldre(carpeta));
    // Every name of the file is completed against this folder, in this language.
    const CaminsFixats camins_fixats;

    if (versio_8x)
        llegir_8x(m, dispositius, serveis, f, capcalera == "QUIBOLET8" ? 0 : capcalera == "QUIBOLET8.1" ? 1 : 2,
                  desfer);
    else
        antic.llegir(m, finestra, dispositius, f, capcalera);

    if (f.malmes()) {
        // A count that cannot be read: what was read is not the file. The new exercise takes its place, so that
        // no later save can write the half that was read over the file.
        nou_exercici(m, finestra, dispositius);
        serveis.critic(missatge(45) + "\r" + cami);
        return false;
    }

    if (m.temps_consigna == 0)
        m.temps_consigna = 4;

    if (m.home_accio.empty()) {
        const std::string c = desfer ? m.carpeta_actual : carpeta;
        const std::string nom = darrer_component(c);
        if (!nom.empty())
            llegir_home(m, c + "_" + nom + ".ini");
    }
    if (m.home_accio.empty())
        llegir_home(m, camins::carpeta_programa() + "/quibolet.ini");
    return true;
}
