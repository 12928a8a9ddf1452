#include "player/temporitzadors.h"

#include "core/codis.h"
#include "core/llistes.h"
#include "core/model.h"
#include "core/rellotge.h"
#include "devices/serveis_dispositius.h"
#include "devices/seguidor.h"
#include "platform/punter.h"
#include "player/colors.h"
#include "player/encadenament.h"
#include "player/estat_jugador.h"
#include "text/cp1252.h"
#include "text/vbtext.h"

#include <QDir>

#include <cmath>

namespace {

float rellotge() { return static_cast<float>(Rellotge::actual().segons()); }

const ItemExercici* item_valid(const Model& m, int item)
{
    if (item < 1 || item > m.n_items())
        return nullptr;
    return &m.items[static_cast<size_t>(item)];
}

int32_t mig(int32_t a, int32_t b) { return static_cast<int32_t>(std::nearbyint((static_cast<double>(a) + b) / 2.0)); }

} // namespace

QPoint centre_zona(int32_t esquerra, int32_t dalt, int32_t dreta, int32_t baix)
{
    return {mig(esquerra, dreta), mig(dalt, baix)};
}

Temporitzadors::Temporitzadors(Model& model, EstatJugador& jugador, EstatTorn& torn, NivellsSo& nivells,
                               PantallaPartida& pantalla, FinestraPartida& finestra, RellotgesPartida& rellotges,
                               ServeisDispositius& dispositius, ExecutorRespostes& respostes, CicleExercici& cicle,
                               EncadenamentRun& encadenament, TornsRun& torns, EstimulsRun& estimuls,
                               ReaccionsRun& reaccions, OcupacioFinestra& ocupacio, FocusRun& focus, Punter& punter)
    : m_(model), e_(jugador), t_(torn), nivells_(nivells), pantalla_(pantalla), finestra_(finestra), r_(rellotges),
      d_(dispositius), respostes_(respostes), cicle_(cicle), encadenament_(encadenament), torns_(torns),
      estimuls_(estimuls), reaccions_(reaccions), ocupacio_(ocupacio), focus_(focus), punter_(punter),
      ctx_{model, torn, nivells}
{
}

void Temporitzadors::connectar()
{
    auto lligar = [this](QTimer& t, void (Temporitzadors::*h)()) {
        QObject::connect(&t, &QTimer::timeout, this, [this, h] { (this->*h)(); });
    };
    lligar(r_.t_estimular, &Temporitzadors::t_estimular_Timer);
    lligar(r_.t_joystick, &Temporitzadors::t_joystick_Timer);
    lligar(r_.T_so, &Temporitzadors::T_so_Timer);
    lligar(r_.t_web, &Temporitzadors::t_web_Timer);
    lligar(r_.t_web_control, &Temporitzadors::t_web_control_Timer);
    lligar(r_.Timer1, &Temporitzadors::Timer1_Timer);
    QObject::connect(&r_.t_total, &EtiquetaTotal::canviat, this, [this] { t_total_Change(); });
}

void Temporitzadors::netejar_pantalla()
{
    pantalla_.amagar_superposats();
    pantalla_.buidar_imatge();
    pantalla_.posar_color(color_windows(m_.color_fons));
}

void Temporitzadors::moviment_zones_zeb()
{
    ::moviment_zones_zeb(d_.seguidor(), m_, d_.webcam(), finestra_.mida_pantalla());
}

void Temporitzadors::mostrar_finestra()
{
    finestra_.mostrar_maximitzada();
}

void Temporitzadors::t_estimular_Timer()
{
    const float ara = rellotge();
    if (m_.temps_total != 0 && ara - static_cast<float>(vb::val(r_.t_total.caption())) > m_.temps_total) {
        r_.t_total.posar_caption("-1");
        // The change handler has stopped the run (and may have started the next one): this tick is over,
        // or it would present a stimulus on a stopped run.
        return;
    }

    if (t_.flag_estimular == -1 && ara - t_.temps_estimul[2] >= t_.temps_estimul[1]) {
        mostrar_finestra();
        if (!t_.codis_serie.empty())
            reaccions_.engegar_reaccio_mal(t_.execucio.item_actual);
        focus_.focus();
        torns_.buscar_estimul();
    }

    const ItemExercici* it = item_valid(m_, t_.execucio.item_actual);
    if (it && !it->serie.empty() && it->estimuls.empty() && ara - t_.temps_estimul[2] >= t_.temps_estimul[1]) {
        mostrar_finestra();
        if (!t_.codis_serie.empty())
            reaccions_.engegar_reaccio_mal(t_.execucio.item_actual);
        t_.execucio.item_actual = 0;
        estimuls_.presentar_estimul(0, 0);
    }
}

void Temporitzadors::t_total_Change()
{
    if (vb::val(r_.t_total.caption()) >= 0)
        return;
    cicle_.exercici_atura();
    // The current folder is the current exercise's (the loader made it so).
    const std::string actual = camins_relatius(m_.fitxer_actual);
    const std::string f = triar_exercici_seguent(m_.exercici_seguent, llistar_exercicis(QDir::currentPath()),
                                                 actual, Atzar::actual());
    if (f.empty())
        return;
    if (!encadenament_.carregar_qbl(f)) {
        cicle_.tornar_als_menus();
        return;
    }
    cicle_.engegar_exercici();
}

bool Temporitzadors::despatxar(const ParametresReaccio& p, bool netejar, bool comptar_abans_home,
                               const std::function<std::string()>& codi_home,
                               const std::function<Decisio(int)>& avaluar)
{
    // Read while a reaction plays (its waits that handle events): no answer.
    if (!admetre(t_.porta, Arribada::resposta))
        return false;
    focus_.atrapa_si();
    if (comptar_abans_home)
        comptar_resposta(ctx_);
    // An empty home code is the usual case (exercise files store none): no action's code can stand for it.
    if (!m_.home_accio.empty() && codi_home && codi_home() == m_.home_accio)
        encadenament_.ENGEGA_general_home_fitxer();
    if (netejar)
        netejar_pantalla();
    if (!comptar_abans_home)
        comptar_resposta(ctx_);
    const int actual = t_.execucio.item_actual;
    bool encert_actual = false;
    const auto final = avaluar_i_reaccionar(ctx_, respostes_, p, [&](int i) {
        Decisio d = avaluar(i);
        if (actual != 0 && i == actual)
            encert_actual = d.veredicte == Veredicte::encert;
        return d;
    });
    if (final != FinalReaccio::continuar)
        return true;
    focus_.atrapa_no();
    return actual != 0 && encert_actual;
}

void Temporitzadors::t_joystick_Timer()
{
    if (ocupada())
        return;
    const int n = d_.dispositius().n_joysticks;
    for (int b = 1; b <= n; ++b) {
        const std::string s = d_.joysticks().joystick_estat(b);
        if (s.empty())
            continue;
        const std::string paraula = "joystic" + std::to_string(b);
        ParametresReaccio p{paraula, paraula};
        const bool acabat = despatxar(
            p, true, false, [&] { return codi_joystick(s); },
            [&](int item) { return avaluar_joystick(ctx_, item, s, b); });
        if (acabat)
            break;
    }
}

void Temporitzadors::T_so_Timer()
{
    // Polled while the run captures the level or some item answers by level (an item whose only level use is in
    // its code list starts no capture, and is polled all the same).
    if (t_.execucio.captura_nivell_so != -2 && m_.estat_nivell_so == 0)
        return;
    if (nivells_.nivell_so_actual == 0 || ocupada())
        return;
    if (!admetre(t_.porta, Arribada::resposta))
        return;
    const int actual = t_.execucio.item_actual;
    if (actual != 0) {
        Decisio d = avaluar_micro(ctx_, actual);
        if (d.veredicte == Veredicte::indecis)
            return;
        r_.T_so.stop();
        const uint32_t aturades = t_.aturades;
        despatxar({"micro", "micro"}, true, false, {}, [&d](int) { return d; });
        // On again on every path, the minimised window's too; not on a run an Esc kept meanwhile stopped.
        if (t_.aturades == aturades)
            encendre(r_.T_so);
        return;
    }

    // No current item: every item in turn. Each one that decides counts one answer (the report keeps the
    // noise of a free run as answers).
    bool despatxat = false;
    for (int i = 1; i <= m_.n_items(); ++i) {
        Decisio d = avaluar_micro(ctx_, i);
        if (d.veredicte == Veredicte::indecis)
            continue;
        r_.T_so.stop();
        if (!despatxat)
            focus_.atrapa_si();
        despatxat = true;
        netejar_pantalla();
        comptar_resposta(ctx_);
        if (d.veredicte == Veredicte::cap)
            continue;
        Resposta r;
        if (d.veredicte == Veredicte::pas) {
            r.reaccio = Reaccio::pas;
            r.item = i;
        } else {
            r = reaccio_encert(ctx_, i, "micro");
        }
        r.sons = std::move(d.sons);
        r.serie_completa = d.serie_completa;
        if (respostes_.executar(r) == FinalReaccio::aturada)
            return;
        break;
    }
    if (!despatxat)
        return;
    focus_.atrapa_no();
    encendre(r_.T_so);
}

PixelsWebcam mesurar_pixels_webcam(Seguidor& seguidor, TrackerHandle tracker)
{
    return {seguidor.ZEBGetPixelsNoZero(tracker, 0, 0, 640, 380), seguidor.ZEBGetPixelsNoZero(tracker, 0, 0, 638, 478),
            seguidor.ZEBGetPixelsNoZero(tracker, 1, 1, 638, 468)};
}

void Temporitzadors::t_web_Timer()
{
    if (ocupada())
        return;
    const bool mrx = d_.webcam().motor_webcam == "mrx";
    int16_t x = 0, y = 0;
    int16_t st = 0;
    PixelsWebcam pixels;
    if (mrx) {
        st = d_.marcador_color().posicio_mrx(y, x);
    } else {
        st = moviment_zeb(d_.seguidor(), d_.webcam().handle_zeb);
        moviment_zones_zeb();
        pixels = mesurar_pixels_webcam(d_.seguidor(), d_.webcam().handle_zeb);
    }
    const int actual = t_.execucio.item_actual;
    if (st == 0 && actual == 0)
        return;
    const ItemExercici* it = item_valid(m_, actual);
    const bool fora = it && it->opcions_webcam[2] == 1;
    const bool serie_quiet = it && vb::instr(it->serie, "WC2") > 0;
    if (st == 0 && !fora && !serie_quiet)
        return;
    const int xi = x, yi = y;
    despatxar(
        {"webcam", "webcam"}, true, true, [&] { return codi_webcam(m_, d_.webcam(), xi, yi, m_.home_accio, pixels); },
        [&](int item) {
            return mrx ? avaluar_webcam_mrx(ctx_, d_.webcam(), item, xi, yi)
                       : avaluar_webcam_zeb(ctx_, d_.webcam(), item, pixels);
        });
}

void Temporitzadors::t_web_control_Timer()
{
    int32_t x = 0, y = 0;
    int a = 0;
    if (d_.webcam().motor_webcam == "mrx") {
        int16_t xs = 0, ys = 0;
        a = d_.marcador_color().posicio_mrx(ys, xs);
        x = xs;
        y = ys;
    } else {
        a = d_.webcam().zona_mes_moviment;
        if (a >= 1 && a <= m_.n_zones()) {
            const Zona& z = m_.zones[static_cast<size_t>(a)];
            const QPoint c = centre_zona(z.esquerra, z.dalt, z.dreta, z.baix);
            x = c.x();
            y = c.y();
        } else {
            a = 0;
        }
    }
    if (a != 0)
        pantalla_.mostrar_cursor_web(QPoint(x, y));
    else
        pantalla_.amagar_cursor_web();
}

void Temporitzadors::Timer1_Timer()
{
    auto& x = t_.execucio;
    const float ara = rellotge();
    if (x.escaneig.tipus != 1 || !(ara - x.temps_pas_escaneig > x.escaneig.interval))
        return;
    situar_zona_scan();
    ++e_.zona_escaneig_actual;
    if (e_.zona_escaneig_actual > m_.n_zones())
        e_.zona_escaneig_actual = 1;
    x.temps_pas_escaneig = ara;
}

void Temporitzadors::situar_zona_scan()
{
    // The frame and the pointer go on the zone as the window shows it, where the switch's click is judged.
    const auto& zp = t_.execucio.zones_pantalla;
    const int z = e_.zona_escaneig_actual;
    if (z < 0 || static_cast<size_t>(z) >= zp.size())
        return;
    const Rectangle& r = zp[static_cast<size_t>(z)];
    pantalla_.posar_estil_marc(t_.execucio.escaneig.color, t_.execucio.escaneig.gruix);
    pantalla_.mostrar_marc(QRect(r.esquerra, r.dalt, r.dreta - r.esquerra, r.baix - r.dalt));
    punter_.situar(pantalla_.a_pantalla(centre_zona(r.esquerra, r.dalt, r.dreta, r.baix)));
}
