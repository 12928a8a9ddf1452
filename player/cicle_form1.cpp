#include "player/cicle_form1.h"

#include "core/ajustos.h"
#include "core/fitxer_avisos.h"
#include "core/fitxer_qbl.h"
#include "core/llistes.h"
#include "core/menu_general.h"
#include "core/model.h"
#include "core/serveis.h"
#include "core/textos/formulari.h"
#include "core/textos/textos.h"
#include "devices/serveis_dispositius.h"
#include "dialogs/dialegs_comuns.h"
#include "editor/planificar.h"
#include "platform/caixes.h"
#include "platform/camins.h"
#include "platform/final.h"
#include "platform/finestres.h"
#include "platform/ini.h"
#include "platform/instancia.h"
#include "platform/punter.h"
#include "platform/traduccions_qt.h"
#include "player/disposicio.h"
#include "player/execucio.h"
#include "player/menus.h"
#include "player/menus_form1.h"
#include "text/cp1252.h"
#include "text/vbtext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>

#include <cmath>

namespace {

std::string fitxer_ajustos() { return camins::carpeta_programa() + "/quibolet.ini"; }

// A settings value as the classic profile call read it: at most 255 characters.
std::string llegir_inici(const char* clau) { return vb::left(ini::llegir(fitxer_ajustos(), "inici", clau), 255); }

} // namespace

CicleForm1::CicleForm1(Model& model, EstatTorn& estat, FinestraExercici& finestra_exercici,
                       ServeisDispositius& dispositius, const Serveis& serveis, ControlsForm1& controls,
                       MenusForm1& menus, formularis::RegistreFormulari& registre, ControlExecucio& execucio,
                       AccionsMenus& accions, registre::Registre& registre_sistema, Caixes& caixes, Punter& punter,
                       Final& final)
    : m_(model), e_(estat), finestra_exercici_(finestra_exercici), d_(dispositius), serveis_(serveis), c_(controls),
      menus_(menus), registre_(registre), execucio_(execucio), accions_(accions), registre_sistema_(registre_sistema),
      caixes_(caixes), final_(final), punter_(punter)
{
}

bool CicleForm1::pas_carrega()
{
    const std::string carpeta = camins::carpeta_programa();
    fitxer_ajuda_ = carpeta + "/quibolet.html";
    idioma() = idioma_catala;

    d_.marcador_color().llegir_config_webcam();
    d_.placa_control().llegir_placa_control();
    llegir_ini_rfid(registre_sistema_);
    d_.xarxa().llegir_config_xarxa();

    if (const std::string r = llegir_inici("informe_flag"); !r.empty())
        e_.informe_flag = vb::cint_sat(vb::val(r));
    if (QAction* a = menus_.accio("mn_informe", 1))
        a->setChecked(e_.informe_flag != 0);

    // Any other value (a hand-edited or damaged file) keeps Catalan, which every text has: in a language of
    // none of the tables every message would be empty. The file keeps its value until a language is chosen.
    if (const std::string r = llegir_inici("idioma"); idioma_conegut(r))
        idioma() = r;
    posar_traduccions_qt(idioma());
    const std::string* idiomes[] = {&idioma_catala, &idioma_espanyol, &idioma_galego};
    for (int i = 0; i < 3; ++i)
        if (QAction* a = menus_.accio("mn_idioma", i))
            a->setChecked(idioma() == *idiomes[i]);

    // Message 31 comes after the settings, so that it speaks the user's language.
    if (!instancia::adquirir(cp1252::a_qstring(carpeta))) {
        caixes_.mostrar(missatge(31), Caixes::Botons::ok, Caixes::Icona::exclamacio);
        acabar_programa(final_, 0);
        return false;
    }

    QDir::setCurrent(camins::resoldre(carpeta));

    auto& con = d_.estat();
    con.num_joy_button = 4;
    con.taula_joystick = {"1234", "1", "2", "3", "4"};
    d_.joysticks().joystick_configuracio();

    nou_exercici(m_, finestra_exercici_, d_, e_.execucio);

    if (c_.finestra) {
        const QScreen* pantalla = c_.finestra->screen() ? c_.finestra->screen() : QGuiApplication::primaryScreen();
        if (pantalla) {
            const QRect r = pantalla->geometry();
            // Whole pixels, as the classic runtime converted its twips.
            auto px = [](double v) { return static_cast<int>(std::floor(v)); };
            c_.finestra->setGeometry(r.x() + px(r.width() * 0.05), r.y() + px(r.height() * 0.05),
                                     px(r.width() * 0.9), px(r.height() * 0.9));
        }
    }
    if (c_.ImaTge_fons) {
        c_.ImaTge_fons->setScaledContents(true);
        c_.ImaTge_fons->move(5, 5);
    }
    menus_.menu_general().menu_general.assign(1, EntradaMenu{});
    return true;
}

void CicleForm1::pas_activacio()
{
    if (c_.forat)
        c_.forat->setVisible(true);
    if (e_.mode_inici == 0 && c_.finestra)
        c_.finestra->setWindowTitle(QStringLiteral("QUIBOLET - Sense nom"));
    traduir_formulari(registre_);

    const NombresVelocitat n = nombres_velocitat(e_.execucio.velocitat);
    const int32_t nombres[] = {n.mes_rapid, n.actual, n.mes_lent};
    for (int i = 0; i < 3; ++i)
        if (QAction* a = menus_.accio("mn_velocitat", i))
            a->setText(cp1252::a_qstring(traduir("Form1|mn_velocitat | " + std::to_string(i) + "|c|") +
                                         vb::str(nombres[i])));

    const std::string motor = camins::carpeta_programa() + "/" + nom_biblioteca_motor;
    if (QFileInfo::exists(camins::resoldre(motor))) {
        if (QAction* a = menus_.accio("mn_nafuro", 0))
            a->setEnabled(true);
        if (QAction* a = menus_.accio("mn_nafuro", 1))
            a->setEnabled(!m_.llista_sons.empty());
    }
    if (d_.dispositius().patrons_preparats == -1)
        for (int i = 1; i <= 4; ++i)
            if (QAction* a = menus_.accio("mn_nafuro", i))
                a->setEnabled(true);

    if (!linia_ordres_.empty() && e_.mode_inici == 0) {
        // Set before the start: a window closing during the first presentation activates this window again,
        // and the exercise must not be loaded and started a second time inside the first.
        e_.mode_inici = 1;
        if (carregar_linia_ordres()) {
            execucio_.engegar_exercici();
            return;
        }
        // A failed load leaves the window as any failed load does: with its menus, and no run on the empty
        // exercise.
        menus_.mostrar_menus(true);
        if (c_.Image1)
            c_.Image1->hide();
        return;
    }
    if (linies_be_separades() == 0 && e_.mode_inici == 0) {
        menus_.mostrar_menus(true);
        accions_.mn_inici_Click();
    }
    if (e_.mode_inici == 2) {
        menus_.mostrar_menus(true);
        if (c_.Image1)
            c_.Image1->hide();
    }
    e_.mode_inici = 1;
}

int16_t CicleForm1::linies_be_separades() const
{
    // An open planning window's item holds the lines split last; once it has closed, the count it left.
    for (QWidget* w : RegistreFinestres::actual().carregades())
        if (auto* editor = qobject_cast<planificar*>(w))
            return editor->ordres().linies_item().n_be;
    return e_.n_linies_be;
}

bool CicleForm1::carregar_linia_ordres()
{
    const std::string cami =
        cami_linia_ordres(linia_ordres_, camins::carpeta_programa(), ReglaCamins::linux, carpeta_inicial_);
    // A file that is nowhere is told by the path the user typed, not by the program-folder path tried after it.
    std::string sense_cometes = cami;
    if (!sense_cometes.empty() && sense_cometes.front() == '"')
        sense_cometes.erase(0, 1);
    if (!sense_cometes.empty() && sense_cometes.back() == '"')
        sense_cometes.pop_back();
    if (!sense_cometes.empty() && !QFileInfo::exists(camins::resoldre(sense_cometes))) {
        serveis_.critic(avis_no_trobat(cami_carpeta_actual(linia_ordres_, carpeta_inicial_).value_or(cami)));
        return false;
    }
    return llegir_qbl(m_, finestra_exercici_, d_, serveis_, cami);
}

void CicleForm1::posar_linia_ordres(std::string linia)
{
    linia_ordres_ = std::move(linia);
    carpeta_inicial_ = carpeta_treball();
}

bool CicleForm1::pas_descarrega()
{
    // The same unsaved-changes question as the menus and the start window ask.
    if (avis_modificacions(m_, serveis_))
        return false;
    punter_.mostrar_del_tot();
    execucio_.atrapa_no();
    auto& con = d_.estat();
    if (!con.nom_xarxa.empty())
        d_.xarxa().desconnectar_xarxa(con.nom_xarxa);
    if (con.proc_anterior_nivell != 0 || con.proc_anterior_sons != 0) {
        d_.nivell_so().restaurar_procediments();
        d_.reconeixement().restaurar_procediments();
    }
    const QString carpeta = camins::resoldre(camins::carpeta_programa());
    for (const char* nom : {"qbl.tmp", "rfi.tmp"}) {
        const QString f = carpeta + QLatin1Char('/') + QLatin1String(nom);
        if (QFile::exists(f))
            QFile::remove(f);
    }
    acabar_programa(final_, 0);
    return true;
}

void CicleForm1::situar_controls()
{
    if (!c_.llenc || !c_.Image1)
        return;
    const ControlsSituats s =
        ::situar_controls(c_.llenc->width(), c_.llenc->height(), c_.Image1->width(), c_.Image1->height());
    if (c_.forat)
        c_.forat->move(s.trampes_x, s.trampes_y);
    if (c_.fitxa) {
        c_.fitxa->move(s.trampes_x, s.trampes_y);
        c_.fitxa->setVisible(true);
        c_.fitxa->clear();
    }
    e_.posicio_punter = {vb::cint_sat(s.imatge1_x), vb::cint_sat(s.imatge1_y)};
    c_.Image1->move(s.imatge1_x, s.imatge1_y);
    punter_.situar(c_.llenc->mapToGlobal(QPoint(s.punter_x, s.punter_y)));
}
