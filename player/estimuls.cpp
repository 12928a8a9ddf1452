// Choosing the next item and presenting its stimulus.
#include "player/escenari.h"
#include "player/pantalla.h"
#include "player/rellotges_partida.h"

#include "core/llistes.h"
#include "core/rellotge.h"
#include "core/reproduir.h"
#include "platform/espera.h"
#include "platform/final.h"
#include "platform/hora_x.h"
#include "platform/mci.h"
#include "platform/punter.h"
#include "text/cp1252.h"
#include "text/vbtext.h"

#include <QLabel>
#include <QTime>
#include <QWidget>

#include <cmath>
#include <utility>

std::string hora_registre()
{
    return cp1252::de_qstring(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
}

TipusEntrada tipus_entrada(const std::string& entrada, bool reaccio)
{
    const std::string ext = vb::right(vb::ucase(part_fitxer(entrada, 0)), 3);
    if (ext == "SWF")
        return TipusEntrada::flash;
    if (ext == "PPS" || ext == "PPT")
        return TipusEntrada::diapositives;
    if (ext == "EXE")
        return TipusEntrada::programa;
    if (reaccio && ext == "QBL")
        return TipusEntrada::exercici;
    if (ext == "WAV")
        return reaccio ? TipusEntrada::so : TipusEntrada::media;
    if (ext == "MID" || ext == "MP3" || ext == "AVI")
        return TipusEntrada::media;
    if (ext == "BMP" || ext == "WMF" || ext == "GIF" || ext == "JPG")
        return TipusEntrada::imatge;
    return TipusEntrada::ordre;
}

bool es_video(const std::string& entrada) { return vb::right(vb::ucase(part_fitxer(entrada, 0)), 3) == "AVI"; }

std::string primer_film(const Model& m)
{
    for (const ItemExercici& it : m.items)
        for (const std::string* llista : {&it.estimuls, &it.reaccions_be, &it.reaccions_mal}) {
            size_t inici = 0;
            while (inici <= llista->size()) {
                size_t fi = llista->find_first_of(std::string{separador_linia, separador_element}, inici);
                if (fi == std::string::npos)
                    fi = llista->size();
                std::string entrada = vb::trim(llista->substr(inici, fi - inici));
                if (tipus_entrada(entrada, false) == TipusEntrada::flash)
                    return entrada;
                inici = fi + 1;
            }
        }
    return {};
}

bool es_estalvi_pantalla(const std::string& linia)
{
    return linia.find(separador_element) == std::string::npos && vb::ucase(vb::right(linia, 4)) == ".SCR";
}

std::string treure_entrada(std::string& resta, bool* queda)
{
    const auto p = resta.find(separador_element);
    std::string entrada;
    if (p == std::string::npos) {
        entrada = std::move(resta);
        resta.clear();
        if (queda)
            *queda = false;
    } else {
        entrada = resta.substr(0, p);
        resta = resta.substr(p + 1);
        if (queda)
            *queda = true;
    }
    return entrada;
}

namespace {

// Waits, dispatching, until `fet` holds or the film's wait is over on the program's clock; true when `fet` held.
template <typename Fet>
bool esperar_film(Fet fet)
{
    const double final = Rellotge::actual().segons() + espera_maxima_film_ms / 1000.0;
    bool complert = false;
    espera::esperar_despatxant_fins([&] { return (complert = fet()) || Rellotge::actual().segons() > final; }, -1);
    return complert;
}

} // namespace

bool obrir_film(Presentacions& p, const std::string& entrada, const uint32_t& aturades)
{
    const uint32_t abans = aturades;
    auto aturada = [&] { return aturades != abans; };
    if (!p.flash_llesta())
        p.flash_preparar(entrada);
    const bool llesta = esperar_film([&] { return p.flash_llesta() || aturada(); });
    if (aturada())
        return false;
    if (!llesta) {
        // Given up at once: loaded into a player that is not ready, the film would keep its window black through
        // the first frame's wait as well, before its own time. (A program that is ending waited for nothing.)
        if (!espera::aplicacio_acabant())
            p.flash_obrir_negra(entrada);
        return false;
    }
    p.flash_obrir(entrada);
    return esperar_film([&] { return p.flash_mostrat() || aturada(); }) && !aturada();
}

bool obrir_presentacio(Presentacions& p, const std::string& entrada)
{
    p.pps_executa(entrada);
    return espera::esperar_despatxant_fins([&] { return p.pps_mostrada(); }, espera_maxima_presentacio_ms);
}

namespace {

// Presents what `mostrar` shows; when `manera` says so, with the item's answer time held until it returns (the
// waits inside are bounded by `espera_ms` together, so is the hold), then counting from then: the time cannot run
// out while the pupil has nothing to see yet.
template <typename Mostrar>
void comptar_des_que_es_veu(PantallaEscena& p, EstatTorn& t, const ManeraEntrada& manera, int espera_ms,
                            Mostrar mostrar)
{
    if (manera.reten_temps_resposta)
        t.temps_estimul[2] = static_cast<float>(p.ara() + espera_ms / 1000.0 + 1);
    mostrar();
    if (manera.reten_temps_resposta)
        t.temps_estimul[2] = static_cast<float>(p.ara());
}

} // namespace

ManeraEntrada manera_entrada(const std::string& entrada, bool reaccio, std::string_view resta)
{
    ManeraEntrada m{tipus_entrada(entrada, reaccio)};
    m.estimul = !reaccio;
    if (m.tipus == TipusEntrada::imatge && !resta.empty()) {
        // A synchronous paint (a first one is slow) would come between the answer and its sound.
        const std::string seguent(resta.substr(0, resta.find(separador_element)));
        const TipusEntrada t = tipus_entrada(seguent, reaccio);
        m.repintat_despres_del_so = t == TipusEntrada::so || (t == TipusEntrada::media && !es_video(seguent));
    }
    if (m.tipus == TipusEntrada::media && es_video(entrada)) {
        // A video's time (and a stimulus's answer time) counts from its first frame, as a film's; the line goes on.
        m.video = true;
        m.marca_en_engegar = true;
        m.reten_temps_resposta = !reaccio;
        return m;
    }
    const bool film = m.tipus == TipusEntrada::flash;
    const bool es_veu = film || m.tipus == TipusEntrada::diapositives;
    m.retinguda = es_veu || m.tipus == TipusEntrada::programa;
    if (!m.retinguda)
        return m;
    if (reaccio) {
        // A reaction's limit counts from the entry's start (a film's first frame, a show's window); a slide show
        // keeps running after it.
        m.marca_en_engegar = true;
        m.tanca = m.tipus != TipusEntrada::diapositives;
    } else {
        // A stimulus holds every such entry for its display time, from its pass's start but for a film or a slide
        // show, whose time (and the item's answer time) counts from the moment it is seen; then the entry is ended.
        m.marca_en_engegar = es_veu;
        m.espera_sense_temps = true;
        m.reten_temps_resposta = es_veu;
        m.creu_en_acabar = !film;
        m.tanca = true;
    }
    return m;
}

void mostrar_video(MediaEscena& media, mci::Mci& mci, const std::string& entrada)
{
    media.reproduir_fitxer(entrada);
    espera::esperar_despatxant_fins(
        [&] {
            std::string llest;
            return mci.enviar("status animation ready", &llest) != mci::correcte || llest != "false";
        },
        espera_maxima_film_ms);
}

bool reproduir_entrada(PantallaEscena& p, OrdresEscena& o, mci::Mci& mci, const std::string& entrada,
                       const ManeraEntrada& manera, double& marca, float limit)
{
    RolsEscenari& s = p.s_;
    EstatTorn& t = p.t_;
    int64_t finestra = 0;
    // A film's waits end when the run stops meanwhile (Esc): the stopped run's film is taken down, or never comes
    // up, and the line ends there.
    const uint32_t aturades = t.aturades;
    auto film_aturat = [&] { return manera.tipus == TipusEntrada::flash && t.aturades != aturades; };
    auto treure_film = [&] {
        if (Presentacions* pr = s.presentacions)
            pr->flash_tancar();
        p.film_estimul = false;
    };
    switch (manera.tipus) {
    case TipusEntrada::flash:
        if (Presentacions* pr = s.presentacions) {
            comptar_des_que_es_veu(p, t, manera, 2 * espera_maxima_film_ms,
                                   [&] { obrir_film(*pr, entrada, t.aturades); });
            if (film_aturat()) {
                treure_film();
                return true;
            }
            p.film_estimul = manera.estimul;
        }
        break;
    case TipusEntrada::diapositives:
        if (Presentacions* pr = s.presentacions)
            comptar_des_que_es_veu(p, t, manera, espera_maxima_presentacio_ms,
                                   [&] { obrir_presentacio(*pr, entrada); });
        break;
    case TipusEntrada::programa:
        finestra = s.programes.executar_programa(entrada, 3);
        break;
    case TipusEntrada::exercici:
        s.cicle.exercici_atura();
        if (!s.encadenament.carregar_qbl(entrada)) {
            s.cicle.tornar_als_menus();
            return true;
        }
        t.execucio.darrer_item = -1;
        t.salt_pendent.clear();
        encendre(s.t_estimular);
        t.execucio.item_actual = 1;
        s.cicle.engegar_exercici();
        return true;
    case TipusEntrada::so:
        s.media.reproduir(entrada);
        p.repintar_pendent();
        break;
    case TipusEntrada::media:
        if (manera.video)
            comptar_des_que_es_veu(p, t, manera, 2 * espera_maxima_film_ms,
                                   [&] { mostrar_video(s.media, mci, entrada); });
        else
            s.media.reproduir_fitxer(entrada);
        p.repintar_pendent();
        break;
    case TipusEntrada::imatge:
        p.colocar_imatge(entrada, manera.repintat_despres_del_so);
        break;
    case TipusEntrada::ordre:
        o.executar_ordre(entrada);
        break;
    }
    if (manera.marca_en_engegar)
        marca = p.ara();
    if (!manera.retinguda)
        return false;
    if (limit == 0 && !manera.espera_sense_temps)
        return false;
    // A stimulus's display ends early when another stimulus waits to take its place: what it holds is ended,
    // and the screen is the next stimulus's.
    auto substituit = [&] { return manera.estimul && !p.estimuls_pendents.empty(); };
    espera::esperar_despatxant_fins(
        [&] { return temps_passat(p.ara(), marca, limit) || substituit() || film_aturat(); }, -1);
    if (film_aturat()) {
        treure_film();
        return true;
    }
    if (manera.creu_en_acabar && !substituit())
        p.pantalla_.mostrar_creu(true);
    if (!manera.tanca)
        return false;
    if (manera.tipus == TipusEntrada::programa) {
        if (finestra != 0)
            s.programes.tancar_finestra(finestra);
    } else if (Presentacions* pr = s.presentacions) {
        if (manera.tipus == TipusEntrada::flash)
            treure_film();
        else
            pr->pps_atura();
    }
    return false;
}

double PantallaEscena::ara() const { return Rellotge::actual().segons(); }

void PantallaEscena::tancar_respostes() { t_.porta.tancada = true; }

bool PantallaEscena::obrir_respostes()
{
    PortaRespostes& porta = t_.porta;
    if (porta.tancada) {
        // What the reaction's wait held back (a card's bytes, a recognised sound's message and the keys it posts in
        // turn) is handled while the answers are still shut: it has no stamp to tell when it came.
        const uint32_t aturades = t_.aturades;
        espera::despatxar();
        espera::despatxar();
        if (t_.aturades != aturades)
            return false;
        porta.tancada = false;
        porta.oberta_x = hora_x();
    }
    return fer_tecla_pendent();
}

bool PantallaEscena::fer_tecla_pendent()
{
    const Arribada tecla = std::exchange(t_.porta.pendent, Arribada::resposta);
    if (tecla == Arribada::sortida) {
        acabar_programa(s_.final, 0);
        return false;
    }
    if (tecla != Arribada::esc)
        return true;
    // Through the window's own Esc, as when it is pressed between reactions.
    const uint32_t aturades = t_.aturades;
    s_.cicle.tornar_als_menus();
    return t_.aturades == aturades;
}

void PantallaEscena::esperar_fins(double final)
{
    espera::esperar_despatxant_fins([&] { return ara() > final; }, -1);
}

void PantallaEscena::registre(const std::string& text) { t_.informe_detall += "\r\n" + hora_registre() + text; }

std::vector<std::string> PantallaEscena::linies(const std::string& llista, int16_t& n)
{
    std::vector<std::string> l{1};
    n = separar_llista(llista, l);
    if (n <= 0) {
        n = 0;
        l.assign(1, {});
    }
    l.resize(static_cast<size_t>(n) + 1);
    return l;
}

EstimulsEscena::EstimulsEscena(PantallaEscena& p, OrdresEscena& o, mci::Mci& mci)
    : p_(p), o_(o), mci_(mci), m_(p.m_), t_(p.t_), pantalla_(p.pantalla_), s_(p.s_)
{
}

void EstimulsEscena::buscar_estimul()
{
    auto& ex = t_.execucio;
    const bool servidor = t_.xarxa.servidor_xarxa != 0;
    // A client presents what the server announced; an item or variant from the wire out of range shows nothing.
    if (!t_.xarxa.nom_xarxa.empty() && !servidor) {
        p_.registre("|************ NOU ESTIMUL ************");
        if (ex.item_actual >= 0 && ex.item_actual <= m_.n_items()) {
            int16_t n = 0;
            p_.linies(m_.items[static_cast<size_t>(ex.item_actual)].estimuls, n);
            if (t_.variant_actual >= 0 && t_.variant_actual <= n)
                presentar_estimul(ex.item_actual, t_.variant_actual);
        }
        p_.obrir_respostes();
        return;
    }

    const int a = ex.item_actual;
    ex.item_actual = 0;
    t_.variant_actual = 0;
    t_.codis_serie.clear();
    t_.serie_restant.clear();
    t_.execucio.darrera_reaccio_mal.clear();

    const int n = m_.n_items();
    if (a >= 1 && a <= n && m_.items[static_cast<size_t>(a)].estimuls.size() < 3) {
        presentar_estimul(0, 0);
        t_.flag_estimular = 0;
        return;
    }

    int escollit = 0;
    if (n >= 1) {
        int s;
        if (vb::val(m_.sequencial) != 0) {
            s = ((ex.darrer_item + 1) % n + n) % n;
        } else {
            do {
                espera::despatxar();
                s = Atzar::actual().posicio(n);
            } while (s == ex.darrer_item && n != 1);
        }
        if (!t_.salt_pendent.empty()) {
            const double salt = vb::val(t_.salt_pendent);
            // A jump to no item of this exercise is ignored.
            if (salt >= 1 && salt <= n && salt == std::floor(salt))
                s = static_cast<int>(salt) - 1;
            t_.salt_pendent.clear();
        }
        ex.darrer_item = static_cast<int16_t>(s);
        int tornades = 0;
        for (;;) {
            espera::despatxar();
            if (m_.items[static_cast<size_t>(s) + 1].estimuls.size() > 2) {
                escollit = s + 1;
                break;
            }
            s = (s + 1) % n;
            if (s == 0 && ++tornades == 2)
                break;
        }
    }

    if (escollit > 0) {
        t_.informe.n_preguntes++;
        t_.informe.n_no_respostes++;
        t_.informe.sense_resposta = -1;
        ex.item_actual = static_cast<int16_t>(escollit);
        const std::string& est = m_.items[static_cast<size_t>(escollit)].estimuls;
        const auto p = est.find(separador_element);
        const int compte = p == std::string::npos ? 0 : vb::cint_sat(vb::val(est.substr(0, p + 1)));
        if (compte > 0)
            t_.variant_actual = static_cast<int16_t>(Atzar::actual().posicio(compte) + 1);
        if (servidor)
            s_.xarxa.enviar_xarxa("SERVIDOR|Estimul|" + std::to_string(escollit) + "|" +
                            std::to_string(t_.variant_actual));
        p_.registre("|************ NOU ESTIMUL ************");
        presentar_estimul(ex.item_actual, t_.variant_actual);
    }
    if (ex.item_actual == 0 && t_.variant_actual == 0 && m_.consigna_estimul == 1)
        engegar_consigna();
    // No item to show: the answers are not kept shut for one.
    p_.obrir_respostes();
}

void EstimulsEscena::engegar_consigna()
{
    ItemExercici it;
    it.estimuls = "1" + std::string(1, separador_element) + m_.consigna;
    it.reaccions_be = it.estimuls;
    it.opcions_teclat[0] = -1;
    it.opcions_ratoli[0] = -1;
    it.opcions_ratoli[1] = -1;
    it.temps_accio = m_.temps_consigna;
    it.durada_estimul = m_.temps_consigna;
    t_.execucio.item_en_curs = it;
    t_.execucio.item_actual = 0;
    t_.variant_actual = 0;
    presentar_estimul(0, 0);
    t_.flag_estimular = 0;
    p_.punter_.forma(Punter::Forma::defecte);
}

void EstimulsEscena::final_visualitzacio()
{
    if (!mci_.media_obert().empty()) {
        if (vb::ucase(vb::right(vb::trim(mci_.media_obert()), 4)) == ".AVI") {
            mci_.enviar("close animation");
            pantalla_.amagar_video();
        }
        mci_.enviar("close " + mci_.media_obert());
        mci_.media_obert().clear();
    }
    pantalla_.amagar_superposats();
    pantalla_.imatge_a_mida_propia();
    p_.posar_color_finestra(color_windows(m_.color_fons));
}

void EstimulsEscena::presentar_estimul(int item, int /*variant*/)
{
    if (item < 0 || item > m_.n_items())
        return;
    ItemExercici& it = item == 0 ? t_.execucio.item_en_curs : m_.items[static_cast<size_t>(item)];
    int16_t n = 0;
    const std::vector<std::string> l = p_.linies(it.estimuls, n);
    const float vel = t_.execucio.velocitat;
    // Kept as it always was: the default written into the item is saved with it later.
    if (it.temps_accio == 0)
        it.temps_accio = 1 * vel;
    t_.temps_estimul[1] = vel * it.temps_accio;
    t_.temps_estimul[2] = static_cast<float>(std::nearbyint(p_.ara()));
    t_.temps_estimul[0] = vel * it.durada_estimul;
    t_.flag_estimular = -1;
    t_.codis_serie.clear();
    t_.serie_restant.clear();

    p_.pantalla_prepara();
    if (t_.execucio.item_en_curs.opcions_ratoli[0] == 1) {
        pantalla_.mostrar_creu(true);
        const QRect creu = pantalla_.lloc_creu();
        p_.situar_punter(creu.x() + 2, creu.y() + 2);
    } else {
        pantalla_.mostrar_creu(false);
    }
    // The item is on its way to the screen: from here on the pupil answers it.
    if (!p_.obrir_respostes())
        return;

    std::string linia;
    if (n != 0) {
        int x;
        if (t_.variant_actual == 0) {
            x = Atzar::actual().posicio(n);
            t_.variant_actual = static_cast<int16_t>(x + 1);
        } else {
            x = t_.variant_actual - 1;
        }
        if (x >= 0 && x < n)
            linia = vb::trim(l[static_cast<size_t>(x) + 1]);
    }
    if (!linia.empty())
        p_.registre("| ESTIMUL " + linia);

    if (es_estalvi_pantalla(linia)) {
        pantalla_.mostrar_creu(true);
        s_.programes.executar_programa(linia, 1);
        return;
    }

    const double durada = t_.temps_estimul[0];
    if (p_.mostrant_estimul) {
        p_.estimuls_pendents.push_back({linia, durada});
        return;
    }
    p_.mostrant_estimul = true;
    mostrar_estimul(linia, durada);
    while (!p_.estimuls_pendents.empty()) {
        const PantallaEscena::EstimulPendent e = std::move(p_.estimuls_pendents.front());
        p_.estimuls_pendents.pop_front();
        mostrar_estimul(e.linia, e.durada);
    }
    p_.mostrant_estimul = false;
}

void EstimulsEscena::mostrar_estimul(const std::string& linia, double durada)
{
    auto substituit = [&] { return !p_.estimuls_pendents.empty(); };
    std::string resta = linia;
    bool queda = true;
    double t0 = std::nearbyint(p_.ara());
    for (;;) {
        const std::string entrada = treure_entrada(resta, &queda);
        t0 = std::nearbyint(p_.ara());
        const ManeraEntrada manera = manera_entrada(entrada, false, resta);
        if (reproduir_entrada(p_, o_, mci_, entrada, manera, t0, static_cast<float>(durada)))
            return;
        // An order that uses up the line ends the passes.
        if (manera.tipus == TipusEntrada::ordre && !queda)
            break;
        if (!(p_.ara() - t0 <= durada || durada == 0) || substituit())
            break;
    }
    p_.repintar_pendent(); // a picture whose sound the time left no room for
    espera::esperar_despatxant_fins([&] { return p_.ara() > t0 + durada || substituit(); }, -1);
    if (durada != 0 && !substituit()) {
        final_visualitzacio();
        pantalla_.mostrar_creu(true);
        if (!m_.fitxer_fons.empty())
            pantalla_.mostrar_fons(true);
    }
}
