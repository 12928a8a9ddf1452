#include "player/esdeveniments.h"
#include "player/capa_zones.h"

#include "core/ajustos.h"
#include "core/codis.h"
#include "core/model.h"
#include "core/reproduir.h"
#include "core/textos/textos.h"
#include "devices/serveis_dispositius.h"
#include "platform/caixes.h"
#include "platform/camins.h"
#include "platform/final.h"
#include "platform/finestres.h"
#include "platform/teclat.h"
#include "player/menus_form1.h"
#include "player/partida.h"
#include "text/cp1252.h"
#include "text/vbtext.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleHints>

#include <algorithm>
#include <cmath>

namespace {

// The window system's stamp of an input event; a hand-made event has none.
std::optional<uint32_t> hora_esdeveniment(const QInputEvent& e)
{
    if (e.timestamp() == 0)
        return std::nullopt;
    return static_cast<uint32_t>(e.timestamp());
}

// What a key is to the answers' gate (Shift+Esc with Shift alone, as the key-down handling tells them).
Arribada arribada_tecla(int tecla, int shift)
{
    if (tecla != 27)
        return Arribada::resposta;
    return shift == 1 ? Arribada::sortida : Arribada::esc;
}

} // namespace

int mascara_shift(unsigned modificadors)
{
    int m = 0;
    if (modificadors & Qt::ShiftModifier)
        m |= 1;
    if (modificadors & Qt::ControlModifier)
        m |= 2;
    if (modificadors & Qt::AltModifier)
        m |= 4;
    return m;
}

int boto_windows(int boto_qt)
{
    switch (boto_qt) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

bool segona_de_doble_clic(const std::optional<PremudaRatoli>& anterior, const PremudaRatoli& ara, int interval_ms)
{
    if (!anterior || anterior->temps == 0 || ara.temps == 0 || ara.boto != anterior->boto ||
        ara.temps < anterior->temps)
        return false;
    return ara.temps - anterior->temps < static_cast<uint64_t>(std::max(0, interval_ms));
}

RespostesForm1::RespostesForm1(PantallaPartida& pantalla, QLineEdit* fitxa, MenusForm1& menus, Partida& partida,
                               VistaRespostes& vista, Model& model, ServeisDispositius& dispositius, Caixes& caixes,
                               Final& final, QObject* pare)
    : QObject(pare), pantalla_(pantalla), fitxa_(fitxa), menus_(menus), partida_(partida), vista_(vista), m_(model),
      d_(dispositius), caixes_(caixes), final_(final), torn_(partida.torn()), nivells_(partida.nivells())
{
    // The card reader's box takes no input until its start key; it keeps every key it is given.
    if (fitxa) {
        fitxa->setEnabled(false);
        fitxa->installEventFilter(this);
    }
}

RespostesForm1::~RespostesForm1() = default;

void RespostesForm1::nivell_so(int16_t nivell)
{
    nivells_.nivell_so_actual = nivell;
    nivells_.nivells_so[nivells_.nivell_so_torn == 1 ? 1 : 0] = nivell;
    nivells_.nivell_so_torn = static_cast<int16_t>(nivells_.nivell_so_torn == 1 ? 0 : 1);
}

void RespostesForm1::tecla_reconeguda(int tecla, int shift)
{
    if (!admetre(torn_.porta, arribada_tecla(tecla, shift)))
        return;
    int t = tecla;
    tecla_avall(t, shift);
}

void RespostesForm1::patrons_entrenats() { vista_.activar_patrons(1, 4); }

void RespostesForm1::bytes_lector_rfid(const std::string& bytes)
{
    rfid::ProtocolRfid* protocol = d_.lector_rfid().protocol();
    if (!protocol)
        return;
    rebre_bytes_rfid(entrada_rfid_, *protocol, d_.estat().estat_lector_rfid, d_.dispositius().codi_targeta, bytes,
                     [this] { rfid_avaluacio(); });
}

void RespostesForm1::datagrama_xarxa(const EsdevenimentXarxa& e)
{
    // The station's role as the device service has it now.
    torn_.xarxa.servidor_xarxa = d_.dispositius().servidor_xarxa;
    ContextAvaluacio c = context();
    if (e.resultat == "Estimul_servidor") {
        if (estimul_servidor(c, e.item, e.variant))
            partida_.presentar_estimul_servidor(e.item, e.variant);
    } else if (e.resultat == "Be_xarxa") {
        partida_.executar(be_xarxa(c, e.dispositiu));
    }
}

bool RespostesForm1::menus_o_finestres(int maxim_finestres) const
{
    const bool menus = menus_.mn_opcions() && menus_.menus_visibles();
    // The Flash window over a run hands the pupil's keys and clicks to this window: it is not counted.
    const int n = RegistreFinestres::actual().comptar_amb_entrada();
    // The keyboard stops at exactly two windows; the mouse at more than one.
    return menus || (maxim_finestres == 2 ? n == 2 : n > maxim_finestres);
}

void RespostesForm1::esc()
{
    partida_.execucio().exercici_atura();
    // A film in front would hide the menus that Esc brings back (a reaction's film without a time limit stays).
    if (Presentacions* p = partida_.presentacions())
        p->flash_tancar();
    vista_.restaurar_finestra();
    pantalla_.posar_color(Qt::black);
    menus_.mostrar_menus(true);
    vista_.posar_titol("QUIBOLET - " + m_.fitxer_actual);
    pantalla_.mostrar_fons(false);
    vista_.repintar();
    if (RegistreFinestres::actual().comptar() == 2) {
        // Only a planning window that exists is hidden; none is made for it.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("planificar") && RegistreFinestres::actual().esta_carregada(w))
                w->hide();
    }
}

void RespostesForm1::tecla_avall(int& tecla, int shift)
{
    if (tecla == 27 && shift == 1) {
        acabar_programa(final_, 0);
        return;
    }
    if (tecla == 27) {
        esc();
        return;
    }
    ContextAvaluacio c = context();
    if (codi_teclat(tecla) == m_.home_accio)
        partida_.encadenament().ENGEGA_general_home_fitxer();
    const AjustosRfid& rfid = ajustos_rfid();
    if (tecla != 0 && tecla == rfid.rfid_key_code_i) {
        auto* fitxa = qobject_cast<QLineEdit*>(fitxa_.data());
        if (fitxa && fitxa->text().isEmpty()) {
            fitxa->setEnabled(true);
            fitxa->setFocus();
            // A box that already had the focus hears no focus event: its step runs here.
            if (fitxa->hasFocus() && QApplication::focusWidget() == fitxa)
                fitxa_focus();
        }
        return;
    }
    tancar_medi_obert(partida_.mci());
    partida_.execucio().atrapa_si();
    if (menus_o_finestres(2)) {
        partida_.execucio().atrapa_no();
        return;
    }
    comptar_resposta(c);
    if (tecla >= 96 && tecla <= 105)
        tecla -= 48;
    const int t = tecla;
    const ParametresReaccio p{"Teclat", "teclat", true, false};
    if (avaluar_i_reaccionar(c, partida_, p, [&](int i) { return avaluar_teclat(c, i, t); }) != FinalReaccio::continuar)
        return;
    partida_.execucio().atrapa_no();
}

void RespostesForm1::editar_menu_general(float x, float y)
{
    const int64_t px = static_cast<int64_t>(std::nearbyint(x)), py = static_cast<int64_t>(std::nearbyint(y));
    const auto& zp = torn_.execucio.zones_pantalla;
    int n = 1;
    for (; n <= m_.n_zones(); ++n)
        if (static_cast<size_t>(n) < zp.size() && dins_rectangle(zp[static_cast<size_t>(n)], px, py))
            break;
    // A click outside every zone has nothing to edit.
    if (n > m_.n_zones())
        return;
    auto barres = [](std::string s) {
        for (char& ch : s)
            if (ch == '\\')
                ch = '/';
        return s;
    };
    const std::string imatge = barres(m_.zones[static_cast<size_t>(n)].imatge);
    const std::string carpeta = barres(camins::carpeta_programa());
    auto a_carpeta = [&](const char* nom) {
        return carpeta + (carpeta.empty() || carpeta.back() != '/' ? "/" : "") + nom;
    };
    if (imatge != a_carpeta("menu_seg.wmf") && imatge != a_carpeta("menu_ant.wmf"))
        vista_.obrir_mn_medit(static_cast<int16_t>(n));
    else
        caixes_.mostrar(missatge(90), Caixes::Botons::ok, Caixes::Icona::cap);
}

void RespostesForm1::ratoli_avall(int boto, int /*shift*/, float x, float y)
{
    if (boto == 4)
        return;
    if (vb::instr(m_.fitxer_actual, "qbl.menu") > 0 && boto == 2 && vista_.configurant_menu_general())
        editar_menu_general(x, y);
    if (menus_o_finestres(1))
        return;
    ContextAvaluacio c = context();
    partida_.execucio().atrapa_si();
    if (codi_ratoli(m_, torn_.execucio.zones_pantalla, static_cast<int16_t>(boto), x, y) == m_.home_accio)
        partida_.encadenament().ENGEGA_general_home_fitxer();
    InformeTorn& inf = torn_.informe;
    sumar(inf.n_respostes);
    tancar_medi_obert(partida_.mci());
    if (inf.sense_resposta == -1) {
        inf.sense_resposta = 0;
        sumar(inf.n_no_respostes, -1);
    }
    const ParametresReaccio p{"ratoli", "ratoli", false, true};
    if (avaluar_i_reaccionar(c, partida_, p, [&](int i) { return avaluar_ratoli(c, i, boto, x, y); }) !=
        FinalReaccio::continuar)
        return;
    partida_.execucio().atrapa_no();
}

void RespostesForm1::ratoli_moure(int boto, int /*shift*/, float x, float y)
{
    if (boto == 4)
        return;
    if (menus_o_finestres(1))
        return;
    if (torn_.us_moure_ratoli == 0 || !torn_.codis_serie.empty())
        return;
    if (RespostaEnCurs::cap_mes())
        return;
    const RespostaEnCurs en_curs;
    ContextAvaluacio c = context();
    const int actual = torn_.execucio.item_actual;
    if (actual != 0) {
        Decisio d = avaluar_ratoli(c, actual, -1, x, y);
        if (d.veredicte == Veredicte::cap)
            return;
        if (d.veredicte != Veredicte::pas) {
            partida_.execucio().atrapa_si();
            comptar_resposta(c);
            Resposta r = reaccio_encert(c, actual, "ratoli");
            r.seguir = true;
            r.sons = std::move(d.sons);
            r.serie_completa = d.serie_completa;
            if (partida_.executar(r) != FinalReaccio::continuar)
                return;
        } else {
            partida_.executar({.sons = std::move(d.sons)});
        }
        partida_.execucio().atrapa_no();
        return;
    }
    // Free mode: movement is not counted as an answer.
    const int n_inici = m_.n_items();
    for (int i = 1; i <= n_inici && i <= m_.n_items(); ++i) {
        Decisio d = avaluar_ratoli(c, i, -1, x, y);
        if (d.veredicte != Veredicte::cap && d.veredicte != Veredicte::pas) {
            partida_.execucio().atrapa_si();
            Resposta r = reaccio_encert(c, i, "ratoli");
            r.sons = std::move(d.sons);
            r.serie_completa = d.serie_completa;
            if (partida_.executar(r) != FinalReaccio::continuar)
                return;
            partida_.execucio().atrapa_no();
            break;
        }
        partida_.executar({.sons = std::move(d.sons)});
    }
    partida_.execucio().atrapa_no();
}

void RespostesForm1::fitxa_focus()
{
    auto* fitxa = qobject_cast<QLineEdit*>(fitxa_.data());
    if (fitxa && vb::ucase(ajustos_rfid().rfid_lector) != "KEYBOARDUSB") {
        fitxa->setEnabled(false);
        fitxa->clear();
        vista_.recuperar_focus();
    }
    d_.dispositius().codi_targeta.clear();
}

bool RespostesForm1::fitxa_tecla(int tecla)
{
    const int16_t final = ajustos_rfid().rfid_key_code_f;
    if (tecla != final)
        return false;
    auto* fitxa = qobject_cast<QLineEdit*>(fitxa_.data());
    // The card's code is what the reader typed, as the card library numbers it (the end key is no part of it).
    d_.dispositius().codi_targeta = fitxa ? cp1252::de_qstring(fitxa->text()) : std::string();
    if (fitxa)
        fitxa->clear();
    rfid_avaluacio();
    if (fitxa) {
        fitxa->setEnabled(false);
        fitxa->clear();
    }
    return true;
}

void RespostesForm1::rfid_avaluacio()
{
    ContextAvaluacio c = context();
    std::string& codi = d_.dispositius().codi_targeta;
    if (!admetre(torn_.porta, Arribada::resposta)) {
        codi.clear();
        return;
    }
    const std::string targeta = codi;
    partida_.execucio().atrapa_si();
    if (codi_rfid(m_, targeta) == m_.home_accio) {
        // The card that took the run home is used up: the home exercise must not judge it as its first answer.
        codi.clear();
        partida_.encadenament().ENGEGA_general_home_fitxer();
        partida_.execucio().atrapa_no();
        return;
    }
    comptar_resposta(c);
    const bool actual = torn_.execucio.item_actual != 0;
    const ParametresReaccio p{"RFID", "rfid", true, false};
    const FinalReaccio f = avaluar_i_reaccionar(c, partida_, p, [&](int i) {
        Decisio d = avaluar_rfid(c, i, targeta);
        if (actual)
            codi.clear();
        return d;
    });
    codi.clear();
    if (f != FinalReaccio::continuar)
        return;
    partida_.execucio().atrapa_no();
}

bool RespostesForm1::tecla_qt(QKeyEvent& e)
{
    int tecla = teclat::de_qt(e).vk;
    const int shift = mascara_shift(static_cast<unsigned>(e.modifiers().toInt()));
    if (admetre(torn_.porta, arribada_tecla(tecla, shift), hora_esdeveniment(e)))
        tecla_avall(tecla, shift);
    return true;
}

bool RespostesForm1::ratoli_qt(QObject* /*origen*/, QEvent& e)
{
    auto& me = static_cast<QMouseEvent&>(e);
    const QPointF p = me.position();
    const int shift = mascara_shift(static_cast<unsigned>(me.modifiers().toInt()));
    if (e.type() == QEvent::MouseMove) {
        int botons = 0;
        for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
            if (me.buttons() & b)
                botons |= boto_windows(b);
        if (admetre(torn_.porta, Arribada::resposta, hora_esdeveniment(me)))
            ratoli_moure(botons, shift, static_cast<float>(p.x()), static_cast<float>(p.y()));
        return true;
    }
    // A double click is a press and then a double-click event, which the window does not answer: the press
    // alone is the answer. The window system pairs two presses only where they fall close together, and the
    // first one's reaction may have moved the pointer before the second (a run parks it on the pointer picture):
    // the second press then comes as a plain press, and is known here by its button and its time alone.
    if (e.type() == QEvent::MouseButtonDblClick) {
        darrera_premuda_.reset();
        return true;
    }
    const int boto = boto_windows(me.button());
    if (boto == 0)
        return true;
    const PremudaRatoli premuda{me.timestamp(), boto};
    if (segona_de_doble_clic(darrera_premuda_, premuda, QGuiApplication::styleHints()->mouseDoubleClickInterval())) {
        darrera_premuda_.reset();
        return true;
    }
    darrera_premuda_ = premuda;
    // A zone's text and the pointer picture pass their clicks on only while the window is in play.
    if (pantalla_.etiqueta_a(p.toPoint()) && menus_o_finestres(1))
        return true;
    if (!admetre(torn_.porta, Arribada::resposta, hora_esdeveniment(me)))
        return true;
    ratoli_avall(boto, shift, static_cast<float>(p.x()), static_cast<float>(p.y()));
    return true;
}

bool RespostesForm1::eventFilter(QObject* objecte, QEvent* event)
{
    QLineEdit* fitxa = objecte && objecte == fitxa_.data() ? qobject_cast<QLineEdit*>(objecte) : nullptr;
    if (fitxa && fitxa->window() && fitxa->window()->isVisible()) {
        if (event->type() == QEvent::FocusIn) {
            fitxa_focus();
        } else if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            if (!fitxa_tecla(teclat::de_qt(*k).vk))
                static_cast<QObject*>(fitxa)->event(event);
            // The box keeps every key: none goes on to the window.
            event->accept();
            return true;
        }
    }
    return QObject::eventFilter(objecte, event);
}
