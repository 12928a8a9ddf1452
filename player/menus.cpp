#include "player/menus.h"

#include "core/drecera.h"
#include "core/fitxer_qbl.h"
#include "core/llistes.h"
#include "core/menu_general.h"
#include "core/model.h"
#include "core/textos/avisos.h"
#include "core/textos/formulari.h"
#include "core/textos/textos.h"
#include "devices/serveis_dispositius.h"
#include "dialogs/dialegs_comuns.h"
#include "platform/caixes.h"
#include "platform/camins.h"
#include "platform/desament.h"
#include "platform/dreceres.h"
#include "platform/finestres.h"
#include "platform/ini.h"
#include "platform/obridors.h"
#include "platform/programes.h"
#include "platform/traduccions_qt.h"
#include "player/disposicio.h"
#include "player/estat_jugador.h"
#include "player/execucio.h"
#include "player/informe.h"
#include "player/inici.h"
#include "player/menus_form1.h"
#include "text/cp1252.h"
#include "text/vbtext.h"

#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QWidget>

#include <unistd.h>

namespace {

const char* const titol_fitxers = "Fitxers Planificació Quibolet";
const char* const filtre_fitxers = "Fitxers quibolet|*.qbl|Altres fitxers|*.*";

std::string fitxer_ajustos_programa() { return camins::carpeta_programa() + "/quibolet.ini"; }

std::string carpeta_de(const std::string& cami)
{
    const auto p = cami.find_last_of("/\\");
    return p == std::string::npos ? std::string() : cami.substr(0, p);
}

void amb(QAction* a, const std::function<void(QAction*)>& f)
{
    if (a)
        f(a);
}

} // namespace

AccionsMenus::AccionsMenus(Model& model, EstatTorn& estat, MenusForm1& menus,
                           formularis::RegistreFormulari& registre, ControlExecucio& execucio,
                           FinestraExercici& finestra_exercici, ServeisDispositius& dispositius, const Serveis& serveis,
                           Caixes& caixes, programes::Programes& programes, ObridorsFinestres& obridors,
                           EstatMenu& menu, TriadorMenu& triador, QWidget* finestra)
    : m_(model), e_(estat), menus_(menus), registre_(registre), execucio_(execucio),
      finestra_exercici_(finestra_exercici), d_(dispositius), serveis_(serveis), caixes_(caixes), programes_(programes),
      obridors_(obridors), finestra_(finestra), menu_(menu), triador_(triador), visor_(programes)
{
    connectar();
    QObject::connect(&programes_, &programes::Programes::acabat, finestra_,
                     [this](programes::Handle h, int codi) { document_acabat(h, codi); });
}

AccionsMenus::~AccionsMenus() = default;

void AccionsMenus::connectar()
{
    auto clic = [this](const char* nom, int index, std::function<void()> f) {
        if (QAction* a = menus_.accio(nom, index))
            QObject::connect(a, &QAction::triggered, finestra_, [f = std::move(f)] { f(); });
    };
    for (int i = 0; i < 5; ++i)
        clic("mn_disc", i, [this, i] { mn_DISC_Click(i); });
    clic("mn_inici", -1, [this] { mn_inici_Click(); });
    clic("mn_FITXERS", -1, [this] { mn_FITXERS_Click(); });
    clic("mn_engegar", -1, [this] { mn_engegar_Click(); });
    for (int i = 0; i < 2; ++i)
        clic("mn_informe", i, [this, i] { mn_informe_Click(i); });
    // mn_FI runs the window's own unload steps (the main window hooks it).
    clic("mn_menu_cfg", -1, [this] { mn_menu_cfg_Click(); });
    clic("mn_mrx", 0, [this] { mn_mrx_Click(0); });
    clic("mn_rfid", -1, [this] { mn_rfid_Click(); });
    clic("mn_xarxa", 0, [this] { mn_xarxa_Click(0); });
    for (int i = 0; i < 4; ++i)
        clic("mn_velocitat", i, [this, i] { mn_velocitat_Click(i); });
    for (int i = 0; i < 5; ++i)
        clic("mn_nafuro", i, [this, i] { mn_nafuro_Click(i); });
    for (int i = 0; i < 3; ++i)
        clic("mn_idioma", i, [this, i] { mn_idioma_Click(i); });
    clic("Ajuda", -1, [this] { Ajuda_Click(); });
    clic("Quant_a", -1, [this] { Quant_a_Click(); });
    for (int i : {0, 2, 3, 4, 5})
        clic("mn_m_edit", i, [this, i] { mn_m_edit_Click(i); });
    for (int i = 0; i < 2; ++i)
        clic("mn_m_edit_e", i, [this, i] { mn_m_edit_e_Click(i); });
}

void AccionsMenus::descarregar_altres_finestres()
{
    auto& registre = RegistreFinestres::actual();
    for (QWidget* w : registre.carregades()) {
        if (w == finestra_)
            continue;
        w->close();
        registre.descarregar(w);
    }
}

void AccionsMenus::activar_nafuro(int des_de, int fins_a)
{
    for (int i = des_de; i <= fins_a; ++i)
        amb(menus_.accio("mn_nafuro", i), [](QAction* a) { a->setEnabled(true); });
}

void AccionsMenus::posar_titol()
{
    if (finestra_)
        finestra_->setWindowTitle(cp1252::a_qstring("QUIBOLET - " + m_.fitxer_actual));
}

void AccionsMenus::mn_DISC_Click(int index)
{
    descarregar_altres_finestres();
    const std::string titol = traduir(cp1252::de_utf8(titol_fitxers));
    const std::string filtre = filtre_dialeg(traduir(filtre_fitxers));
    std::string carpeta_inicial = camins::carpeta_programa();
    if (!m_.fitxer_actual.empty()) {
        QDir::setCurrent(camins::resoldre(carpeta_de(m_.fitxer_actual)));
        carpeta_inicial = cp1252::de_qstring(QDir::currentPath());
    }
    switch (index) {
    case 0:
        mostrar_inici(true);
        break;
    case 1: {
        if (avis_modificacions(m_, serveis_))
            return;
        nou_exercici(m_, finestra_exercici_, d_, e_.execucio);
        const std::string cami = obrir_fitxer_dialeg(serveis_, finestra_, carpeta_inicial, filtre, titol);
        if (cami.empty())
            return;
        llegir_qbl(m_, finestra_exercici_, d_, serveis_, cami);
        execucio_.preparar_films();
        posar_titol();
        if (!m_.llista_sons.empty())
            activar_nafuro(1, 1);
        if (d_.dispositius().patrons_preparats == -1)
            activar_nafuro(1, 4);
        break;
    }
    case 2: {
        std::string cami = desar_fitxer_dialeg(serveis_, m_.fitxer_actual, finestra_, camins::carpeta_programa(),
                                               filtre, titol);
        if (cami.empty())
            return;
        if (cami.size() < 4 || cami.substr(cami.size() - 4) != ".qbl")
            cami += ".qbl";
        // The exercise's relative names are names of the current folder, its own folder made current above. A
        // failed save has shown its message; the changes stay marked as unsaved.
        if (desar_qbl(m_, finestra_exercici_, serveis_, cami, carpeta_treball()))
            m_.modificat = 0;
        break;
    }
    case 3:
        if (caixes_.mostrar(missatge(94) + missatge(30), Caixes::Botons::ok_cancel, Caixes::Icona::critica) ==
            Caixes::Resposta::ok)
            llegir_qbl(m_, finestra_exercici_, d_, serveis_, copia_desfer());
        break;
    case 4: {
        const std::string nom = camins_relatius(m_.fitxer_actual);
        // Each shortcut that could not be made is told, with which one and why; the other is still made.
        auto avisar = [this](const ResultatDrecera& r, LlocDrecera lloc) {
            if (r.codi != -1)
                caixes_.mostrar(avis_drecera(r.codi, lloc, r.causa, r.cami), Caixes::Botons::ok, Caixes::Icona::cap);
        };
        avisar(fer_drecera(m_.fitxer_actual, nom, "Desktop", ""), LlocDrecera::escriptori);
        // The program's own folder of the applications menu, as an installer would have made it.
        const QString programes = dreceres::carpeta_especial(QStringLiteral("Programs"));
        if (!programes.isEmpty())
            QDir(programes).mkpath(QStringLiteral("quibolet"));
        avisar(fer_drecera(m_.fitxer_actual, "\\quibolet\\" + nom, "Programs", ""), LlocDrecera::aplicacions);
        break;
    }
    default:
        break;
    }
}

void AccionsMenus::mostrar_inici(bool nou_exercici)
{
    if (inici_)
        return;
    auto* w = new inici(m_, e_, caixes_, finestra_exercici_, d_, serveis_, menu_.n_menu, *this, finestra_);
    inici_ = w;
    if (nou_exercici)
        w->Command1_Click(0);
    w->exec();
    inici_ = nullptr;
    delete w;
}

void AccionsMenus::mn_inici_Click() { mostrar_inici(false); }

void AccionsMenus::planificar() { obridors_.obrir("planificar", finestra_, true); }

void AccionsMenus::mn_FITXERS_Click()
{
    if (m_.fitxer_actual.empty())
        mn_DISC_Click(1);
    if (!m_.fitxer_actual.empty())
        obridors_.obrir("planificar", finestra_, true);
}

void AccionsMenus::mn_engegar_Click()
{
    if (m_.fitxer_actual.empty())
        mn_DISC_Click(1);
    if (!m_.fitxer_actual.empty())
        execucio_.engegar_exercici();
}

void AccionsMenus::mn_informe_Click(int index)
{
    if (index == 0) {
        const std::string text = text_informe(e_.informe, prep_informe(e_.informe, e_.informe_detall, caixes_));
        if (QClipboard* c = QGuiApplication::clipboard())
            c->setText(cp1252::a_qstring(text));
        const InformeObert obert = obrir_informe_editor(programes_, text);
        const std::string cami = cp1252::de_qstring(QDir::toNativeSeparators(obert.cami));
        // The opener may take seconds to fail (as help's does): the box comes when it ends (document_acabat).
        if (obert.cami.isEmpty() || obert.editor == 0) {
            caixes_.mostrar(avis_informe_sense_editor(cami), Caixes::Botons::ok, Caixes::Icona::exclamacio);
            return;
        }
        documents_oberts_[obert.editor] = avis_informe_sense_editor(cami);
        // The main window, kept on top since the run, would hide it.
        visor_.seguir(obert.editor);
        return;
    }
    e_.informe_flag = e_.informe_flag != 0 ? 0 : -1;
    amb(menus_.accio("mn_informe", 1), [this](QAction* a) { a->setChecked(e_.informe_flag != 0); });
    desar_informe_flag(e_.informe_flag);
}

void AccionsMenus::mn_menu_cfg_Click()
{
    configurar_menu_ = configurar_menu_ != 0 ? 0 : -1;
    amb(menus_.accio("mn_menu_cfg"), [this](QAction* a) { a->setChecked(configurar_menu_ != 0); });
}

void AccionsMenus::mn_mrx_Click(int index)
{
    if (index != 0)
        return;
    obridors_.obrir("MDLL_CALIB", finestra_, true);
    d_.marcador_color().MRXFinalitza();
}

void AccionsMenus::mn_rfid_Click() { obridors_.obrir("frmKRD13Mv2", finestra_, false); }

void AccionsMenus::mn_xarxa_Click(int index)
{
    if (index == 0)
        obridors_.obrir("FXARXA", finestra_, false);
}

void AccionsMenus::mn_velocitat_Click(int index)
{
    float& v = e_.execucio.velocitat;
    switch (index) {
    case 0:
        if (v > 0)
            v = static_cast<float>(static_cast<double>(v) * 4 / 5);
        break;
    case 2:
        v = static_cast<float>(static_cast<double>(v) * 5 / 4);
        break;
    case 3:
        v = 1;
        break;
    default:
        break;
    }
    posar_captions_velocitat();
}

void AccionsMenus::posar_captions_velocitat()
{
    const NombresVelocitat n = nombres_velocitat(e_.execucio.velocitat);
    const int32_t nombres[] = {n.mes_rapid, n.actual, n.mes_lent};
    for (int i = 0; i < 3; ++i)
        amb(menus_.accio("mn_velocitat", i), [&](QAction* a) {
            a->setText(cp1252::a_qstring(traduir(clau_control("Form1", "mn_velocitat", i)) + vb::str(nombres[i])));
        });
}

void AccionsMenus::mn_nafuro_Click(int index)
{
    MotorSons& motor = d_.motor();
    auto unitat_engegada = [this] {
        int16_t& estat = d_.estat().estat_reconeixement;
        if (estat == 0) {
            estat = d_.reconeixement().engegar_reconeixement_sons() ? -1 : 0;
            if (estat == 0)
                return false;
        }
        return true;
    };
    switch (index) {
    case 0: {
        if (m_.llista_sons.empty())
            m_.llista_sons = cp1252::de_utf8("A,AE,È,É,I,O,U");
        if (!unitat_engegada())
            return;
        const std::optional<int16_t> r = motor.ObrirFitxer();
        if (!r || *r == 0)
            return;
        d_.dispositius().patrons_preparats = -1;
        // A set whose names the engine does not hand over leaves the list as it was (the clipboard would
        // still hold whatever was there before).
        if (motor.CopiarSonsQueSeReconeixerALaCarpeta())
            if (const QClipboard* c = QGuiApplication::clipboard())
                m_.llista_sons = cp1252::de_qstring(c->text());
        activar_nafuro(1, 4);
        break;
    }
    case 1:
        if (m_.llista_sons.empty() || !unitat_engegada())
            return;
        activar_nafuro(4, 4);
        motor.IniciarEntrenament();
        d_.dispositius().patrons_preparats = 0;
        activar_nafuro(2, 3);
        break;
    case 2:
        motor.VeureFinestraGrafiques();
        break;
    case 3:
        motor.GuardarFitxerReconeixementDeParaules();
        break;
    default:
        break;
    }
}

void AccionsMenus::mn_idioma_Click(int index)
{
    const std::string* idiomes[] = {&idioma_catala, &idioma_espanyol, &idioma_galego};
    if (index < 0 || index > 2)
        return;
    for (int i = 0; i < 3; ++i)
        amb(menus_.accio("mn_idioma", i), [](QAction* a) { a->setChecked(false); });
    const std::string antic = idioma();
    idioma() = *idiomes[index];
    posar_traduccions_qt(idioma());
    amb(menus_.accio("mn_idioma", index), [](QAction* a) { a->setChecked(true); });
    // The lists in memory carry the order words of the language they were read in.
    canviar_idioma_model(m_, antic, idioma());
    ini::escriure(fitxer_ajustos_programa(), "inici", "idioma", idioma());
    traduir_formulari(registre_);
    posar_captions_velocitat();
    if (finestra_)
        finestra_->update();
}

void AccionsMenus::Ajuda_Click()
{
    const PaginaAjuda pagina = document_ajuda();
    const std::string cami = cp1252::de_qstring(QDir::toNativeSeparators(pagina.cami));
    if (!pagina.escrita) {
        caixes_.mostrar(avis_ajuda_no_escrita(cami), Caixes::Botons::ok, Caixes::Icona::exclamacio);
        return;
    }
    // The opener may take seconds to find that nothing here shows HTML: the window goes on meanwhile, and the
    // box comes whenever it gives up (document_acabat).
    const programes::Handle h = programes_.obrir_document(pagina.cami);
    if (h == 0) {
        caixes_.mostrar(avis_ajuda_sense_obridor(cami), Caixes::Botons::ok, Caixes::Icona::exclamacio);
        return;
    }
    documents_oberts_[h] = avis_ajuda_sense_obridor(cami);
    // The main window, kept on top since a run, would hide the page's browser.
    visor_.seguir(h);
}

void AccionsMenus::document_acabat(programes::Handle h, int codi)
{
    const auto it = documents_oberts_.find(h);
    if (it == documents_oberts_.end())
        return;
    const std::string avis = it->second;
    documents_oberts_.erase(it);
    // An opener that ended well handed the document to something that shows it; an error means nothing could.
    if (codi != 0)
        caixes_.mostrar(avis, Caixes::Botons::ok, Caixes::Icona::exclamacio);
}

void AccionsMenus::Quant_a_Click()
{
    caixes_.mostrar(missatge(14), Caixes::Botons::ok, Caixes::Icona::cap, missatge(15));
}

void AccionsMenus::mn_m_edit_Click(int index)
{
    const int operacio[] = {1, 0, 2, 5, 6, 0};
    if (index < 0 || index > 5 || operacio[index] == 0)
        return;
    editar_menu(m_, serveis_, menu_, *this, triador_, operacio[index]);
}

void AccionsMenus::mn_m_edit_e_Click(int index)
{
    if (index < 0 || index > 1)
        return;
    editar_menu(m_, serveis_, menu_, *this, triador_, index == 0 ? 3 : 4);
}

void AccionsMenus::menu_engegar(int n)
{
    if (n >= menu_.n_menu)
        return;
    menu_.pagina_menu = static_cast<int16_t>(n);
    nou_exercici(m_, finestra_exercici_, d_, e_.execucio);
    llegir_qbl(m_, finestra_exercici_, d_, serveis_, camins::carpeta_programa() + "/qbl.menu");
    carregar_menu(m_, menu_);
    execucio_.engegar_exercici();
}

void AccionsMenus::llegir_n_menu()
{
    const std::string num = ini::llegir(fitxer_ajustos_programa(), "menu", "num");
    if (!num.empty())
        menu_.n_menu = vb::cint_sat(vb::val(num));
}

void AccionsMenus::obrir_mn_medit(int16_t zona)
{
    menu_.zona_menu_clicada = zona;
    const EntradaMenu& copia = menu_.menu_general.at(0);
    amb(menus_.accio("mn_m_edit", 4), [&](QAction* a) { a->setEnabled(!copia.graf.empty() || !copia.qbl.empty()); });
    menus_.mn_medit()->popup(QCursor::pos());
}

void AccionsMenus::descarregar_inici()
{
    if (inici_)
        inici_->descarregar();
}

PaginaAjuda document_ajuda()
{
    QFile propi(QStringLiteral(":/quibolet/ajuda/quibolet.html"));
    const QByteArray pagina = propi.open(QIODevice::ReadOnly) ? propi.readAll() : QByteArray();
    PaginaAjuda r;
    const QString llocs[] = {QStandardPaths::writableLocation(QStandardPaths::CacheLocation),
                             QDir::tempPath() + QStringLiteral("/quibolet-") + QString::number(getuid())};
    // A folder of our own only: in the shared temporary folder another account could have put a link there.
    auto propia = [](const QString& carpeta) {
        if (!QDir().mkpath(carpeta))
            return false;
        const QFileInfo fi(carpeta);
        return fi.isDir() && !fi.isSymLink() && fi.ownerId() == getuid() &&
               QFile::setPermissions(carpeta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    for (const QString& carpeta : llocs) {
        if (carpeta.isEmpty())
            continue;
        r.cami = carpeta + QStringLiteral("/quibolet.html");
        if (!pagina.isEmpty() && propia(carpeta) && desament::desar_atomic(r.cami, pagina)) {
            r.escrita = true;
            break;
        }
    }
    return r;
}
