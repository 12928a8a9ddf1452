/*
 * Starts and stops an exercise run and lays out its screen. The start clears the report, brings up
 * the devices the exercise uses, places the background and zones, lights the timers and hands over
 * to the turns object for the first item. The stop goes by the state marks the start left, so it
 * also copes with a start that got only part of the way. The start's waits dispatch events, so a
 * stop can run inside them: the stop raises the aturades counter and the start compares it after
 * each wait.
 */
#include "player/execucio.h"

#include "core/ajustos.h"
#include "core/llistes.h"
#include "core/model.h"
#include "core/rellotge.h"
#include "core/reproduir.h"
#include "core/textos/textos.h"
#include "devices/serveis_dispositius.h"
#include "platform/caixes.h"
#include "platform/camins.h"
#include "platform/espera.h"
#include "platform/mci.h"
#include "platform/punter.h"
#include "player/colors.h"
#include "player/escenari.h"
#include "player/rols_partida.h"
#include "player/temporitzadors.h"
#include "text/cp1252.h"
#include "text/vbtext.h"

#include <QDate>
#include <QFileInfo>
#include <QLocale>
#include <QPixmap>
#include <QTime>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// Narrowed to single precision, which at 86,400 seconds still steps by less than 0.01 s.
float rellotge() { return static_cast<float>(Rellotge::actual().segons()); }

int32_t arrodonir(double v) { return vb::clng_sat(v); }

// The short form of a path is the path itself here, when the file exists.
std::string cami_curt(const std::string& cami)
{
    return QFileInfo::exists(camins::resoldre(cami)) ? cami : std::string();
}

} // namespace

ControlExecucio::ControlExecucio(Model& model, EstatTorn& estat, ServeisDispositius& dispositius,
                                 PantallaPartida& pantalla, FinestraPartida& finestra, RellotgesPartida& rellotges,
                                 VistaPartida& vista, TornsRun& torns, Escenari& escenari,
                                 Temporitzadors& temporitzadors, mci::Mci& mci, Caixes& caixes, Punter& punter)
    : m_(model), e_(estat), d_(dispositius), pantalla_(pantalla), finestra_(finestra), r_(rellotges), vista_(vista),
      torns_(torns), escenari_(escenari), temporitzadors_(temporitzadors), mci_(mci), caixes_(caixes),
      punter_(punter)
{
}

// The pointer is placed in screen coordinates, while centre_finestra works from the window's own
// size, so its point passes through here first.
QPoint ControlExecucio::a_pantalla(Punt32 p) const { return pantalla_.a_pantalla(QPoint(p.x, p.y)); }

// Tells why the start failed, then feeds Esc (27) to the window's key handler. The caller must
// return false afterwards, so that engegar_exercici ends too. The pointer is restored here because
// that early return skips the line that ends the busy shape.
void ControlExecucio::avortar(const std::string& text)
{
    caixes_.mostrar(text, Caixes::Botons::ok, Caixes::Icona::cap);
    int tecla = 27;
    vista_.tecla_avall(tecla, 0);
    punter_.forma(Punter::Forma::defecte);
}

// The Esc is handled before this returns: fer_tecla_pendent compares aturades around the call to
// learn whether the run was stopped, so posting the key for later would break that test.
void ControlExecucio::tornar_als_menus()
{
    // Through the window's own Esc, which also gives the window back its size and menus.
    int tecla = 27;
    vista_.tecla_avall(tecla, 0);
    punter_.forma(Punter::Forma::defecte);
}

std::string ControlExecucio::amb_motiu_refus(const std::string& text)
{
    const std::string motiu = d_.motor().motiu_refus();
    return motiu.empty() ? text : text + "\r" + motiu;
}

// Starts the level capture through one of two interfaces, chosen by the sound engine's version.
// False means that avortar has already shown the box and sent Esc. The -2 mark is set only on
// success, since exercici_atura stops the capture on that value alone.
bool ControlExecucio::engegar_nivell_so()
{
    auto& con = d_.estat();
    if (con.proc_anterior_sons != 0) {
        avortar(missatge(57) + "\r" + missatge(53));
        return false;
    }
    if (d_.dispositius().versio_motor_sons >= 89) {
        const auto r = d_.motor().IniciarCapturaNivellDeSo(finestra_.finestra_dispositius());
        // An engine library that cannot be loaded refuses, as the engine's own refusal does.
        if (!r || *r != 0) {
            avortar(missatge(57));
            return false;
        }
        e_.execucio.captura_nivell_so = -2;
        return true;
    }
    // An empty optional means that the library was refused; otherwise the text is "ok" or the
    // message to show.
    const auto text = d_.nivell_so().engegar_nivell_so(finestra_.finestra_dispositius());
    if (!text) {
        // The engine library was refused: the box says why.
        avortar(amb_motiu_refus(missatge(57)));
        return false;
    }
    if (*text != "ok") {
        avortar(missatge(57) + "\r" + *text);
        return false;
    }
    e_.execucio.captura_nivell_so = -2;
    return true;
}

// Only a level process already under way aborts the start. A recogniser that fails to start is
// reported and the run goes on without it, so true does not mean that recognition is running:
// estat_reconeixement at -2 does, and the stop checks that. With no patterns file and none
// prepared, nothing is started.
bool ControlExecucio::engegar_veu()
{
    auto& con = d_.estat();
    if (con.proc_anterior_nivell != 0) {
        avortar(missatge(57) + "\r" + missatge(54));
        return false;
    }
    if (!m_.fitxer_patrons.empty() || d_.dispositius().patrons_preparats == -1) {
        const auto r = d_.motor().IniciarReconeixement();
        if (r && *r == 0)
            con.estat_reconeixement = -2;
        else
            caixes_.mostrar("\r" + missatge(57), Caixes::Botons::ok, Caixes::Icona::cap);
    }
    return true;
}

// Leaves estat_webcam at -1 when the engine is ready, and at 1 when the tracker fails. The start
// moves -1 to -2 once it lights the webcam timers, and the stop brings any negative value back to
// 0.
void ControlExecucio::engegar_webcam()
{
    auto& con = d_.estat();
    auto& w = d_.webcam();
    // Whatever keeps the webcam from starting is told once, at this start, and the run goes on without it.
    const auto no_engega = [this] { caixes_.mostrar(missatge(72), Caixes::Botons::ok, Caixes::Icona::cap); };
    // No camera: no engine is started.
    if (d_.marcador_color().obrir_captura(finestra_.finestra_dispositius()) == 0) {
        no_engega();
        return;
    }
    // The capture was opened only to learn whether there is a camera; it is released before the
    // tracking engine starts.
    d_.marcador_color().tancar_captura();
    if (w.motor_webcam.empty())
        w.motor_webcam = "zeb";
    if (w.motor_webcam == "mrx") {
        d_.iniciar_mrx(w.wc_modus);
    } else if (w.motor_webcam == "zeb") {
        w.handle_zeb = d_.seguidor().ZEBCreate();
        const int32_t camera = d_.seguidor().ZEBInitializeWebcam(w.handle_zeb, 0, 0, 0);
        // A tracker whose camera does not open would never see any movement: it is a failed webcam too.
        if (w.handle_zeb >= 1 && camera == 0) {
            con.estat_webcam = -1;
            if (w.zeb_sensi < 2)
                w.zeb_sensi = 2;
        } else {
            con.estat_webcam = 1;
        }
    }
    if (con.estat_webcam >= 1) {
        no_engega();
        return;
    }
    con.estat_webcam = -1;
}

// Reads the scanning settings anew at each start and fills the gaps, a zero counting as not set:
// type 0 becomes 1, interval 0 becomes 2.
void ControlExecucio::engegar_escaneig()
{
    auto& x = e_.execucio;
    AjustosEscaneig& a = x.escaneig;
    llegir_ini_scan(a);
    if (a.color == 0)
        a.color = 255; // red, as Windows keeps it
    if (a.gruix == 0)
        a.gruix = 3;
    if (a.interval == 0)
        a.interval = 2;
    if (a.tipus == 0)
        a.tipus = 1;
    // The stop leaves the type negated to halt the frame, so a type of -2 is turned back to 2
    // here.
    if (a.tipus < 0)
        a.tipus = static_cast<int16_t>(-a.tipus);
    pantalla_.posar_estil_marc(a.color, a.gruix);
    // The zone is 0 while the frame is first placed and 1 afterwards, so the order of these three
    // lines matters.
    e_.zona_escaneig_actual = 0;
    temporitzadors_.situar_zona_scan();
    e_.zona_escaneig_actual = 1;
    x.temps_pas_escaneig = rellotge();
}

// Readies the film player with the exercise's first film, so that obrir_film can find it ready
// instead of spending the pupil's time on loading. Does nothing without a film or a presentations
// object.
void ControlExecucio::preparar_films()
{
    const std::string film = primer_film(m_);
    if (Presentacions* p = escenari_.rols().presentacions; p && !film.empty())
        p->flash_preparar(film);
}

// Runs the whole start in order and returns early when a device refuses or a stop comes during a
// wait. It does not return as soon as the run is set up: buscar_estimul, called last, also waits
// out the first stimulus's display.
void ControlExecucio::engegar_exercici()
{
    ++engegades_;
    auto& con = d_.estat();
    punter_.forma(Punter::Forma::ocupat);
    e_.informe = {};
    pantalla_.mostrar_creu(true);
    finestra_.mostrar_menus(false);
    // From the run start on the window stays on top and fills the screen, before the layout below.
    finestra_.ocupar_pantalla();
    e_.us_moure_ratoli = algun_item_moure_ratoli(m_);
    preparar_films();

    const QColor fons = color_windows(m_.color_fons);
    pantalla_.posar_color(fons);
    pantalla_.posar_fons_text(fons);

    e_.informe.data_hora = cp1252::de_qstring(QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat) +
                                              QStringLiteral("   ") +
                                              QTime::currentTime().toString(QStringLiteral("hh:mm:ss")));
    // Taken before the devices start, so a run stopped during their start still has a beginning to
    // reckon its duration from.
    e_.informe.temps_inici = arrodonir(rellotge());
    e_.informe.nom_exercici = m_.fitxer_actual;
    e_.informe_detall.clear();

    pantalla_.posar_lletra_text(m_.lletra_exercici);

    // A refusal here has already gone through Esc, so there is nothing left to undo. The webcam
    // further down has no such return, as the run can do without it.
    if (altres_items_nivell_so(m_, 0) && !engegar_nivell_so())
        return;
    if (!con.nom_xarxa.empty())
        d_.xarxa().connectar_xarxa(con.nom_xarxa);
    if (altres_items_veu(m_, 0) && !engegar_veu())
        return;
    if (altres_items_webcam(m_, 0))
        engegar_webcam();
    if (m_.us_rfid != 0)
        d_.obrir_lector_rfid(std::to_string(ajustos_rfid().rfid_port), "9600,n,8,1");
    if (m_.us_escaneig != 0)
        engegar_escaneig();

    disposar_pantalla();

    // A stop during one of the waits below (Esc) ends the start: the stopped run must not go on.
    const uint32_t aturades = e_.aturades;
    if (!m_.so_fons.empty()) {
        escenari_.rols().media.reproduir_fitxer(m_.so_fons);
        // The next medium played must not close the background sound.
        mci_.media_obert().clear();
        if (e_.aturades != aturades)
            return;
    }

    // With -1 the sequential choice begins at the first item, since (-1 + 1) % n is 0, and the
    // random choice rejects no position as a repeat.
    e_.execucio.darrer_item = -1;
    if (m_.temps_total != 0)
        r_.t_total.posar_caption(vb::str_single(rellotge()));

    // The zeb engine's control timer runs at half its delay, so a delay of 40 gives intervals of
    // 40 and 20; with mrx both timers take the same delay. A negative delay becomes 0.
    if (con.estat_webcam == -1) {
        const bool mrx = d_.webcam().motor_webcam == "mrx";
        const int web = mrx ? d_.webcam().wc_retard : d_.webcam().zeb_retard;
        const int control = mrx ? d_.webcam().wc_retard : arrodonir(d_.webcam().zeb_retard / 2.0);
        r_.t_web.setInterval(std::max(0, web));
        encendre(r_.t_web);
        r_.t_web_control.setInterval(std::max(0, control));
        encendre(r_.t_web_control);
        con.estat_webcam = -2;
    }
    encendre(r_.t_joystick);
    encendre(r_.Timer1);
    encendre(r_.T_so);

    if (!m_.consigna.empty()) {
        // engegar_consigna takes its times from the model, so the cap of 4 is written there and
        // undone right after: 10 is shown as 4 and becomes 10 again. The value is restored before
        // the test for a stop, or a stopped start would leave the exercise changed.
        const int16_t temps = m_.temps_consigna;
        if (m_.temps_consigna > 4)
            m_.temps_consigna = 4;
        torns_.engegar_consigna();
        m_.temps_consigna = temps;
        if (e_.aturades != aturades)
            return;
    }
    punter_.forma(Punter::Forma::defecte);

    // The waits above dispatch events, so the window may have left full screen meanwhile; then no
    // item is sought.
    if (!finestra_.ocupa_pantalla())
        return;
    finestra_.enfocar();
    // The timer and the flag are set before buscar_estimul because presentar_estimul sets the flag
    // to -1 and then waits for the display; clearing it afterwards would wipe that mark.
    encendre(r_.t_estimular);
    e_.flag_estimular = 0;
    torns_.buscar_estimul();
}

void ControlExecucio::descarregar_zona(int i)
{
    // Hidden and emptied; the zone keeps its place until the next layout.
    pantalla_.buidar_zona(i);
}

// Ends the run, and is also called before a chained exercise is loaded. The counter goes up first,
// so that a start, a film or a reaction waiting further up the call stack sees the stop when its
// wait returns. The model must still be the stopped exercise's, since its zones, background sound
// and device flags decide what is taken down.
void ControlExecucio::exercici_atura()
{
    ++e_.aturades;
    // A stopped run has no reaction to wait for, nor an Esc kept for its end.
    e_.porta = {};
    // A stimulus kept to be shown belongs to the run that stops.
    escenari_.pantalla().estimuls_pendents.clear();
    auto& con = d_.estat();
    r_.t_estimular.stop();
    if (!con.nom_xarxa.empty())
        d_.xarxa().desconnectar_xarxa(con.nom_xarxa);
    // Both ends are rounded to whole seconds before subtracting: 100.4 and 160.6 become 100 and
    // 161, a duration of 61.
    e_.informe.temps_final = arrodonir(rellotge());
    // The continuous clock keeps a run across midnight positive.
    e_.informe.durada = e_.informe.temps_final - e_.informe.temps_inici;
    pantalla_.mostrar_creu(false);

    if (!mci_.media_obert().empty()) {
        escenari_.rols().media.reproduir_fitxer(std::string());
    } else if (!m_.so_fons.empty()) {
        // The start cleared this name to keep the background sound playing, so it is put back
        // before the media layer is given an empty entry. It stays empty if the file no longer
        // exists.
        mci_.media_obert() = cami_curt(m_.so_fons);
        escenari_.rols().media.reproduir_fitxer(std::string());
    }
    mci_.media_obert().clear();

    if (con.estat_reconeixement == -2) {
        d_.motor().PararReconeixement();
        con.estat_reconeixement = -1;
    }
    if (int16_t& captura = e_.execucio.captura_nivell_so; captura == -2) {
        d_.nivell_so().aturar_nivell_so();
        captura = -1;
    }
    // Covers -1, an engine ready but with its timers not yet lit (a stop while the background
    // sound starts), as well as -2.
    if (con.estat_webcam < 0) {
        r_.t_web.stop();
        r_.t_web_control.stop();
        pantalla_.amagar_cursor_web();
        d_.marcador_color().MRXFinalitza();
        if (d_.webcam().handle_zeb != 0)
            d_.seguidor().ZEBDestroy(d_.webcam().handle_zeb);
        con.estat_webcam = 0;
    }
    r_.t_joystick.stop();
    r_.Timer1.stop();
    if (m_.us_escaneig != 0) {
        // Only a positive type is negated: 2 becomes -2, and a second stop leaves it at -2 instead
        // of setting the frame going again.
        if (int16_t& tipus = e_.execucio.escaneig.tipus; tipus > 0)
            tipus = static_cast<int16_t>(-tipus);
        pantalla_.amagar_marc();
    }
    r_.T_so.stop();
    e_.temps_estimul[0] = 0;
    pantalla_.amagar_superposats();
    pantalla_.imatge_a_mida_propia();
    {
        LotZones lot(pantalla_);
        for (int i = 1; i <= m_.n_zones(); ++i) {
            const Zona& z = m_.zones[static_cast<size_t>(i)];
            // A zone with all four values at 0 was never drawn and is passed over; 10, 20, 110, 80
            // add up to 220 and the zone is emptied. The sum is made in 64 bits so that large
            // coordinates cannot overflow it.
            if (static_cast<int64_t>(z.esquerra) + z.dalt + z.dreta + z.baix > 0)
                descarregar_zona(i);
        }
    }
    punter_.mostrar_del_tot();
    if (m_.us_rfid != 0) {
        d_.tancar_lector_rfid();
        con.estat_lector_rfid = 0;
    }
    atrapa_no();
}

// Gives the pointer and the window back after a run. It lights t_joystick and Timer1 again
// although exercici_atura has just stopped them, so both are running when the stop returns. The
// webcam timer is not lit on that path, as the state is no longer negative.
void ControlExecucio::atrapa_no()
{
    auto& con = d_.estat();
    finestra_.desactivar_trampa();
    punter_.situar(a_pantalla(centre_finestra(pantalla_.amplada(), pantalla_.alcada())));
    encendre(r_.t_joystick);
    encendre(r_.Timer1);
    if (con.estat_webcam == -1) {
        encendre(r_.t_web);
        con.estat_webcam = -2;
    }
    if (finestra_.visible())
        finestra_.enfocar();
}

void ControlExecucio::focus()
{
    punter_.situar(a_pantalla(centre_finestra(pantalla_.amplada(), pantalla_.alcada())));
    // The middle click that took the focus back: raise and focus the window, then the hold, which handles
    // nothing meanwhile.
    finestra_.portar_al_davant();
    espera::esperar_sense_despatxar(10);
}

// The free function of the same name works out the places; this method stores them and applies
// them to the window. Index 0 is the background's area and zones count from 1, in the model and
// the layout alike, so element 0 must be passed along too.
void ControlExecucio::disposar_pantalla()
{
    std::vector<Rect32> zones;
    zones.reserve(m_.zones.size());
    for (const Zona& z : m_.zones)
        zones.push_back({z.esquerra, z.dalt, z.dreta, z.baix});
    const QRect g = pantalla_.lloc_fons();
    const bool hi_ha_fons = !m_.fitxer_fons.empty();
    const DisposicioPantalla d = ::disposar_pantalla(zones, hi_ha_fons, m_.ajust_fons,
                                                   {g.x(), g.y(), g.width(), g.height()}, pantalla_.amplada(),
                                                   pantalla_.alcada());

    auto& zp = e_.execucio.zones_pantalla;
    // Rebuilt whole, so that no area from an earlier layout remains when this one has fewer zones.
    zp.assign(d.zones_pantalla.size(), Rectangle{});
    for (size_t i = 0; i < d.zones_pantalla.size(); ++i) {
        const Rect32& r = d.zones_pantalla[i];
        zp[i] = {r.esquerra, r.dalt, r.dreta, r.baix};
    }

    if (hi_ha_fons) {
        if (d.fons) {
            // A picture that does not load leaves the control with the one it held.
            const QPixmap imatge(camins::resoldre(part_fitxer(m_.fitxer_fons, 0)));
            pantalla_.posar_fons(imatge, QRect(d.fons->x, d.fons->y, d.fons->amplada, d.fons->alcada));
        }
        pantalla_.baixar_fons();
        pantalla_.mostrar_fons(true);
    } else {
        pantalla_.buidar_fons();
    }

    // Element 0 is not a zone: six elements mean zones 1 to 5. The size is made signed before
    // subtracting, so an empty layout gives -1 and the loop does not run.
    const int n = static_cast<int>(d.zones_pantalla.size()) - 1;
    LotZones lot(pantalla_);
    // Every zone starts hidden, empty and in the exercise's first font, as a newly loaded label.
    pantalla_.preparar_zones(n);
    for (int i = 1; i <= n; ++i) {
        // A zone without a place keeps the empty state that preparar_zones gave it.
        if (!d.llocs_zona[static_cast<size_t>(i)])
            continue;
        const Lloc& l = *d.llocs_zona[static_cast<size_t>(i)];
        pantalla_.situar_imatge_zona(i, QRect(l.x, l.y, l.amplada, l.alcada));
        const Zona& zona = m_.zones[static_cast<size_t>(i)];
        escenari_.pantalla().imatge_zona(i, zona.imatge);
        escenari_.rols().finestra.situar_text_zona(i);
    }
    // Comes after the loop, so that the zones appear already placed and filled.
    pantalla_.mostrar_zones(n);
}
