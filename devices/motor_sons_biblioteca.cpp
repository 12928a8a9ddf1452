/*
 * Forwards the calls of the sound engine interface to functions looked up by name in the engine
 * library. One macro list produces an enum, the C type of each function and the table of name
 * strings, so an enumerator serves as the index of its own name. Each call fetches its typed
 * pointer from the shared library object, runs it if there is one, and otherwise gives the
 * fallback: nullopt, false, zero or nothing. Results are passed on without being interpreted,
 * apart from the conversions to bool and to 16 bits.
 */
#include "devices/motor_sons_biblioteca.h"

#include "core/textos/avisos.h"
#include "engine/sorvin_engine.h"

#include <QWidget>

namespace {

// The engine knows its host by the window's native id.
SorvinFinestra id_finestra(QObject* finestra)
{
    // The cast gives null for a null pointer or an object that is not a widget, and the engine
    // then receives id 0. winId() makes Qt create the native window if the widget has none yet.
    auto* w = qobject_cast<QWidget*>(finestra);
    return w ? SorvinFinestra(w->winId()) : SorvinFinestra(0);
}

} // namespace

// Every name the program binds from the engine, once: the names the load checks (in this order) and the typed
// look-ups of the calls below both come from here.
#define SORVIN_NOMS(X) \
    X(IniciarUnitReconeixementDeSonsSenseQuadreInicial) \
    X(NumeroVersio) \
    X(AssignarNumeroDeDecimesDeSegonDereconeixement) \
    X(IniciarCapturaNivellDeSo) \
    X(FinalitzarCapturaNivellDeSo) \
    X(ObrirFitxerReconeixementDeParaulesDeLaCarpeta) \
    X(CopiarSonsQueSeReconeixerALaCarpeta) \
    X(IniciarEntrenament) \
    X(IniciarReconeixement) \
    X(PararReconeixement) \
    X(GuardarFitxerReconeixementDeParaules) \
    X(ObrirFitxer) \
    X(VeureFinestraGrafiques) \
    X(VeureNivellDeSo) \
    X(IniciarUnitReconeixementDeSons) \
    X(QuadreAboutBox) \
    X(Experimentacio)

namespace {

enum class Nom {
#define SORVIN_ENUM(nom) nom,
    // Enumerators count from 0 in list order, as do the strings of noms(): NumeroVersio is 1 and
    // noms()[1] is "NumeroVersio". Reordering the list moves both together.
    SORVIN_NOMS(SORVIN_ENUM)
#undef SORVIN_ENUM
};

// Each name's C type, as the engine's header declares it.
template <Nom N>
struct Tipus;
// decltype does not evaluate its operand, so the engine's header supplies the signature without
// the program having to link against the function. The leading :: picks the global declaration
// over the class method of the same name.
#define SORVIN_TIPUS(nom) \
    template <> \
    struct Tipus<Nom::nom> { \
        using T = decltype(&::nom); \
    };
SORVIN_NOMS(SORVIN_TIPUS)
#undef SORVIN_TIPUS

} // namespace

// The bound function of a listed name (nullptr when the library is refused); a name not listed does not compile.
#define SORVIN_FUNCIO(nom) biblioteca_.funcio<Tipus<Nom::nom>::T>(noms()[size_t(Nom::nom)])

const std::vector<std::string>& MotorSonsBiblioteca::noms()
{
#define SORVIN_TEXT(nom) #nom,
    // Built at the first call and kept for the whole run, so the returned reference stays valid.
    static const std::vector<std::string> n = {SORVIN_NOMS(SORVIN_TEXT)};
#undef SORVIN_TEXT
    return n;
}

// noms() touches no member, so it can be called here while biblioteca_ is still being constructed.
MotorSonsBiblioteca::MotorSonsBiblioteca() : biblioteca_(nom_biblioteca_motor, noms()) {}

std::string MotorSonsBiblioteca::motiu_refus() const { return avis_biblioteca(biblioteca_); }

std::optional<int16_t> MotorSonsBiblioteca::IniciarUnitReconeixementDeSonsSenseQuadreInicial(QObject* finestra,
                                                                                             int32_t nombre,
                                                                                             const std::string& sons)
{
    if (auto f = SORVIN_FUNCIO(IniciarUnitReconeixementDeSonsSenseQuadreInicial))
        return f(id_finestra(finestra), nombre, sons.c_str());
    return std::nullopt;
}

std::optional<int16_t> MotorSonsBiblioteca::IniciarUnitReconeixementDeSons(QObject* finestra, int32_t nombre,
                                                                           const std::string& sons)
{
    // This name stands at index 14 of the list, far from its sibling at 0; the order of the
    // methods here does not matter, since the look-up goes through the enumerator.
    if (auto f = SORVIN_FUNCIO(IniciarUnitReconeixementDeSons))
        return f(id_finestra(finestra), nombre, sons.c_str());
    return std::nullopt;
}

float MotorSonsBiblioteca::NumeroVersio()
{
    auto f = SORVIN_FUNCIO(NumeroVersio);
    // There is no optional here, so a missing library shows as version 0.
    return f ? f() : 0.0f;
}

std::optional<int32_t> MotorSonsBiblioteca::AssignarNumeroDeDecimesDeSegonDereconeixement(int32_t decimes)
{
    if (auto f = SORVIN_FUNCIO(AssignarNumeroDeDecimesDeSegonDereconeixement))
        return f(decimes);
    return std::nullopt;
}

std::optional<int16_t> MotorSonsBiblioteca::IniciarCapturaNivellDeSo(QObject* finestra)
{
    if (auto f = SORVIN_FUNCIO(IniciarCapturaNivellDeSo))
        return f(id_finestra(finestra));
    return std::nullopt;
}

void MotorSonsBiblioteca::FinalitzarCapturaNivellDeSo()
{
    // With no result to return, a refused library makes this a silent no-op.
    if (auto f = SORVIN_FUNCIO(FinalitzarCapturaNivellDeSo))
        f();
}

bool MotorSonsBiblioteca::ObrirFitxerReconeixementDeParaulesDeLaCarpeta()
{
    auto f = SORVIN_FUNCIO(ObrirFitxerReconeixementDeParaulesDeLaCarpeta);
    // The test of f comes first so that a null pointer is never called. False therefore means
    // either no library or an engine answer of 0.
    return f && f() != 0;
}

bool MotorSonsBiblioteca::CopiarSonsQueSeReconeixerALaCarpeta()
{
    auto f = SORVIN_FUNCIO(CopiarSonsQueSeReconeixerALaCarpeta);
    return f && f() != 0;
}

std::optional<int16_t> MotorSonsBiblioteca::IniciarReconeixement()
{
    if (auto f = SORVIN_FUNCIO(IniciarReconeixement))
        return f();
    // 0 would mean that recognition started, so a missing library needs an answer outside the
    // engine's own codes.
    return std::nullopt;
}

void MotorSonsBiblioteca::PararReconeixement()
{
    if (auto f = SORVIN_FUNCIO(PararReconeixement))
        f();
}

std::optional<int16_t> MotorSonsBiblioteca::IniciarEntrenament()
{
    if (auto f = SORVIN_FUNCIO(IniciarEntrenament))
        return f();
    return std::nullopt;
}

void MotorSonsBiblioteca::GuardarFitxerReconeixementDeParaules()
{
    if (auto f = SORVIN_FUNCIO(GuardarFitxerReconeixementDeParaules))
        f();
}

std::optional<int16_t> MotorSonsBiblioteca::ObrirFitxer()
{
    if (auto f = SORVIN_FUNCIO(ObrirFitxer))
        return int16_t(f());
    return std::nullopt;
}

void MotorSonsBiblioteca::VeureFinestraGrafiques()
{
    if (auto f = SORVIN_FUNCIO(VeureFinestraGrafiques))
        f();
}

void MotorSonsBiblioteca::VeureNivellDeSo()
{
    if (auto f = SORVIN_FUNCIO(VeureNivellDeSo))
        f();
}

void MotorSonsBiblioteca::QuadreAboutBox()
{
    if (auto f = SORVIN_FUNCIO(QuadreAboutBox))
        f();
}

std::optional<int32_t> MotorSonsBiblioteca::Experimentacio()
{
    // Since it is in SORVIN_NOMS, this name is among those checked at load; taking it off the list
    // would change what the library must provide.
    if (auto f = SORVIN_FUNCIO(Experimentacio))
        return f();
    return std::nullopt;
}
