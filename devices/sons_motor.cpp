/*
 * Connects the sound engine to the player: its messages become keys, level readings and a notice
 * that training has ended. Each of the two devices filters the events of a window and marks its
 * hook in the shared EstatConnexions. Each refuses to start while the other's hook is marked, so
 * only one of them listens at a time. Recognition must start its unit before patterns are opened,
 * and text passes to and from the engine through the clipboard.
 */
#include "devices/sons_motor.h"

#include "text/cp1252.h"
#include "core/model.h"
#include "core/rellotge.h"
#include "core/textos/textos.h"
#include "devices/reconeixement_sons.h"
#include "devices/serveis_dispositius.h"
#include "engine/missatge_motor.h"
#include "platform/caixes.h"
#include "platform/espera.h"
#include "platform/finestres.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>

#include <cmath>

namespace {

// The hooks have no window procedure to keep: a non-zero value marks one installed.
constexpr int32_t ganxo_installat = 1;

// Null tells the filters that the event is not theirs. The type check must come first, as it is
// what makes the static_cast valid.
const sorvin::MissatgeDelMotorEvent* missatge_motor(QEvent* e)
{
    return e->type() == sorvin::TipusMissatgeDelMotor ? static_cast<const sorvin::MissatgeDelMotorEvent*>(e) : nullptr;
}

// The pause after a unit start: until the clock passes the start second, rounded, by more than one second.
void pausa_engegada()
{
    // At 100.25 s the target is 101, so the wait is 751 ms; at 100.75 s the rounding gives 102 and
    // 1251 ms. The wait thus runs from about half a second to one and a half, below the 1600 cap.
    const double ara = Rellotge::actual().segons();
    const double fins = std::nearbyint(ara) + 1;
    const double ms = std::ceil((fins - ara) * 1000) + 1;
    if (ms > 0)
        espera::esperar_sense_despatxar(int(std::min(ms, 1600.0)));
}

} // namespace

ReconeixementSonsMotor::ReconeixementSonsMotor(ServeisDispositius& dispositius, Model& model, Caixes& caixes,
                                               QWidget* finestra)
    : d_(dispositius), m_(model), caixes_(caixes), finestra_(finestra)
{
}

// Also clears the hook mark, without which the level device would go on refusing to start.
ReconeixementSonsMotor::~ReconeixementSonsMotor() { restaurar_procediments(); }

bool ReconeixementSonsMotor::engegar_reconeixement_sons()
{
    EstatConnexions& con = d_.estat();
    const std::string copia = m_.llista_sons;
    // A recorded version means an engine start has already gone through, so a second start is
    // refused as well as one during level capture.
    if (d_.dispositius().versio_motor_sons != 0 || con.proc_anterior_nivell != 0) {
        caixes_.mostrar(missatge(54), Caixes::Botons::ok, Caixes::Icona::cap);
        return false;
    }
    if (copia.empty()) {
        caixes_.mostrar(missatge(56), Caixes::Botons::ok, Caixes::Icona::cap);
        return false;
    }
    const SonsDividits sons = dividir_llista_sons(copia);
    llista_ = sons.llista;
    m_.fitxer_patrons.clear();
    // The corrected value is written back to the model, and the same value is handed to the engine
    // after the pause.
    m_.decimes_reconeixement = corregir_decimes(m_.decimes_reconeixement);
    if (!sons.amb_coma)
        return false;
    MotorSons& motor = d_.motor();
    const std::optional<int16_t> r = motor.IniciarUnitReconeixementDeSonsSenseQuadreInicial(finestra_, sons.nombre, copia);
    // A library that cannot be loaded refuses as the engine does; its box says why the loader refused it.
    if (!r || *r != 0) {
        std::string text = missatge(55);
        if (const std::string motiu = motor.motiu_refus(); !motiu.empty())
            text += (text.empty() ? "" : "\r") + motiu;
        caixes_.mostrar(text, Caixes::Botons::ok, Caixes::Icona::cap);
        return false;
    }
    // A non-zero version recorded here blocks another start and keeps nou_exercici from removing
    // the hooks.
    d_.dispositius().versio_motor_sons = motor.NumeroVersio();
    d_.dispositius().patrons_preparats = 0;
    pausa_engegada();
    motor.AssignarNumeroDeDecimesDeSegonDereconeixement(m_.decimes_reconeixement);
    // The mark keeps the filter from being installed twice. Without a window no hook is set, yet
    // the start still counts as successful.
    if (con.proc_anterior_sons == 0 && finestra_) {
        finestra_->installEventFilter(this);
        con.proc_anterior_sons = ganxo_installat;
    }
    return true;
}

bool ReconeixementSonsMotor::obrir_patrons_carpeta(std::string& cami)
{
    EstatConnexions& con = d_.estat();
    if (m_.llista_sons.empty())
        m_.llista_sons = "A,I";
    // Only state 0 needs a start; -1 and -2 mean the unit is already there. The start clears the
    // pattern file and the ready flag, so it has to come before both are set below.
    if (con.estat_reconeixement == 0) {
        con.estat_reconeixement = engegar_reconeixement_sons() ? -1 : 0;
        if (con.estat_reconeixement == 0)
            return false;
    }
    QClipboard* porta = QGuiApplication::clipboard();
    // The open call takes no argument: the engine finds the path on the clipboard, so it must be
    // there before the call. What the user had copied is lost.
    porta->clear();
    porta->setText(cp1252::a_qstring(cami));
    MotorSons& motor = d_.motor();
    if (!motor.ObrirFitxerReconeixementDeParaulesDeLaCarpeta())
        return false;
    m_.fitxer_patrons = cami;
    // When the engine put no names there the clipboard still holds the path: the list stays as it was.
    if (motor.CopiarSonsQueSeReconeixerALaCarpeta())
        m_.llista_sons = cp1252::de_qstring(porta->text());
    d_.dispositius().patrons_preparats = -1;
    return true;
}

void ReconeixementSonsMotor::restaurar_procediments()
{
    EstatConnexions& con = d_.estat();
    // Makes a second call harmless, as when the destructor follows an explicit one.
    if (con.proc_anterior_sons == 0)
        return;
    if (finestra_)
        finestra_->removeEventFilter(this);
    con.proc_anterior_sons = 0;
}

bool ReconeixementSonsMotor::eventFilter(QObject* objecte, QEvent* event)
{
    const auto* e = missatge_motor(event);
    if (!e || d_.estat().proc_anterior_sons == 0)
        return QObject::eventFilter(objecte, event);
    try {
        const AccioMissatge a =
            encaminar_missatge(GanxoMotor::sons, d_.dispositius().patrons_preparats, e->wParam, e->lParam);
        // Each key is copied into its own queued call, so the keys keep their order. With this
        // object as context, Qt drops calls still pending when it is destroyed.
        if (a.tipus == AccioMissatge::teclejar) {
            // Typed after the engine's send has returned, character by character, as keys of our own window.
            for (const TeclaNom& t : tecles_del_nom(llista_[size_t(a.paraula)]))
                QMetaObject::invokeMethod(
                    this, [this, t] { d_.receptor().tecla_reconeguda(t.tecla, t.shift); }, Qt::QueuedConnection);
        } else if (a.tipus == AccioMissatge::entrenament_acabat) {
            // Set at once rather than in the queued call, so that the next engine message is
            // already routed with the patterns ready.
            d_.dispositius().patrons_preparats = -1;
            QMetaObject::invokeMethod(this, [this] { patrons_entrenats(); }, Qt::QueuedConnection);
        }
    } catch (...) {
    }
    // Engine messages stop here even when handling them threw; other events went on to the base
    // class above.
    return true;
}

void ReconeixementSonsMotor::patrons_entrenats()
{
    d_.receptor().patrons_entrenats();
    // Only the first loaded window named ACCIONS is updated, and a button it lacks is skipped.
    for (QWidget* w : RegistreFinestres::actual().carregades()) {
        if (!w || w->objectName() != QStringLiteral("ACCIONS"))
            continue;
        for (const char* nom : {"CommandGuardar", "CommandObrir", "CommandVeureLesFuncions"})
            if (auto* b = w->findChild<QWidget*>(QString::fromLatin1(nom)))
                b->setEnabled(true);
        break;
    }
}

NivellSoMotor::NivellSoMotor(ServeisDispositius& dispositius, Model& model) : d_(dispositius), m_(model) {}

NivellSoMotor::~NivellSoMotor() { restaurar_procediments(); }

// Gives "ok" when capture runs, a message text when it is refused, and nullopt when the library
// cannot be loaded.
std::optional<std::string> NivellSoMotor::engegar_nivell_so(QObject* finestra)
{
    EstatConnexions& con = d_.estat();
    if (con.proc_anterior_sons != 0)
        return missatge(53) + "procOld_rec = " + std::to_string(con.proc_anterior_sons);
    MotorSons& motor = d_.motor();
    const float versio = motor.NumeroVersio();
    if (versio == 0)
        return std::nullopt; // the library cannot be loaded: nothing is installed
    if (con.proc_anterior_nivell == 0 && finestra) {
        finestra_ = finestra;
        finestra->installEventFilter(this);
        con.proc_anterior_nivell = ganxo_installat;
    }
    d_.dispositius().versio_motor_sons = versio;
    // Version 88 is refused and 89 goes on. The hook is already installed by now, so it stays
    // after this refusal until restaurar_procediments.
    if (versio < 89)
        return missatge(51);
    const std::optional<int16_t> r = motor.IniciarCapturaNivellDeSo(finestra);
    if (!r)
        return std::nullopt;
    if (*r != 0)
        return missatge(52);
    return std::string("ok");
}

// Ends the capture only; the event filter and its mark remain.
void NivellSoMotor::aturar_nivell_so() { d_.motor().FinalitzarCapturaNivellDeSo(); }

void NivellSoMotor::restaurar_procediments()
{
    EstatConnexions& con = d_.estat();
    if (con.proc_anterior_nivell == 0)
        return;
    if (finestra_)
        finestra_->removeEventFilter(this);
    con.proc_anterior_nivell = 0;
}

bool NivellSoMotor::eventFilter(QObject* objecte, QEvent* event)
{
    const auto* e = missatge_motor(event);
    if (!e || d_.estat().proc_anterior_nivell == 0)
        return QObject::eventFilter(objecte, event);
    // The level hook has no patterns, hence the 0. The reading is delivered directly, so the
    // receiver runs inside the event, unlike the recognised keys, which are queued.
    const AccioMissatge a = encaminar_missatge(GanxoMotor::nivell, 0, e->wParam, e->lParam);
    try {
        d_.receptor().nivell_so(a.valor);
    } catch (...) {
    }
    return true;
}
