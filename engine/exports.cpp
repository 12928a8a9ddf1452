// The library's C boundary: each export checks its arguments, calls the engine and maps the result. No
// exception crosses it.
#include "engine/sorvin_engine.h"

#include "engine/motor.h"
#include "engine/text8.h"

#include <algorithm>
#include <cstring>

using sorvin::Motor;

namespace {

// Runs f on the engine instance and returns its result, or en_fallada when there is no instance or
// something throws. Fetching the instance sits inside the try as well. The function is noexcept,
// so an exception that got past the catch would end the process. Callers name R explicitly, which
// gives the fallback and the result the export's own type.
template <typename R, typename F>
R protegit(R en_fallada, F&& f) noexcept
{
    try {
        if (Motor* m = Motor::instancia())
            return f(*m);
    } catch (...) {
    }
    return en_fallada;
}

// The counterpart for exports without a result. With no instance or after an exception the caller
// gets no signal, and an output buffer keeps whatever had been written by then.
template <typename F>
void protegit_void(F&& f) noexcept
{
    try {
        if (Motor* m = Motor::instancia())
            f(*m);
    } catch (...) {
    }
}

// The elements 1..fins of an open array of short strings of capacity 255.
constexpr size_t kMidaCurt = 256;

} // namespace

extern "C" {

// A null sons is handed on as empty text. The final true is the only argument that differs from
// the call in the next export, which passes false. Both fall back to 4, not to the 1 used by the
// other starting calls.
SORVIN_API int16_t IniciarUnitReconeixementDeSons(SorvinFinestra finestra, int32_t nombre, const char* sons)
{
    return protegit<int16_t>(4, [&](Motor& m) {
        return m.IniciarUnitReconeixementDeSons(finestra, nombre, sons ? sons : "", true);
    });
}

SORVIN_API int16_t IniciarUnitReconeixementDeSonsSenseQuadreInicial(SorvinFinestra finestra, int32_t nombre,
                                                                    const char* sons)
{
    return protegit<int16_t>(4, [&](Motor& m) {
        return m.IniciarUnitReconeixementDeSons(finestra, nombre, sons ? sons : "", false);
    });
}

// Rebuilds the caller's array as a list with the same 1-based indexes: the list starts with one
// empty entry, and element k is read at byte k * 256, so word 3 comes from offset 768 and element
// 0 is skipped. With nombre 10 and index_maxim 5, words 1 to 5 are read, yet the engine still
// receives 10 as nombre. A null array or a negative bound leaves just the empty entry.
SORVIN_API int16_t IniciarUnitReconeixementDeParaules(SorvinFinestra finestra, const uint8_t* nom, int32_t nombre,
                                                      const uint8_t* paraules, int32_t index_maxim)
{
    return protegit<int16_t>(1, [&](Motor& m) {
        std::vector<std::string> llista(1);
        const int32_t fins = paraules ? std::min({nombre, index_maxim, int32_t(SORVIN_MAX_PARAULES)}) : 0;
        for (int32_t k = 1; k <= fins; ++k)
            llista.push_back(sorvin::text8::llegir_curt(paraules + size_t(k) * kMidaCurt));
        return m.IniciarUnitReconeixementDeParaules(finestra, sorvin::text8::llegir_curt(nom), nombre, llista);
    });
}

SORVIN_API int16_t IniciarCapturaNivellDeSo(SorvinFinestra finestra)
{
    return protegit<int16_t>(1, [&](Motor& m) { return m.IniciarCapturaNivellDeSo(finestra); });
}

SORVIN_API void FinalitzarCapturaNivellDeSo(void)
{
    protegit_void([](Motor& m) { m.FinalitzarCapturaNivellDeSo(); });
}

SORVIN_API int16_t IniciarEntrenament(void)
{
    return protegit<int16_t>(1, [](Motor& m) { return m.IniciarEntrenament(); });
}

// The experimentation window takes 0 from the engine as started, so the fallback here has to be
// nonzero.
SORVIN_API int16_t IniciarReconeixement(void)
{
    return protegit<int16_t>(1, [](Motor& m) { return m.IniciarReconeixement(); });
}

SORVIN_API void PararReconeixement(void)
{
    protegit_void([](Motor& m) { m.PararReconeixement(); });
}

SORVIN_API int16_t RetornarReconeixement(void)
{
    return protegit<int16_t>(0, [](Motor& m) { return m.RetornarReconeixement(); });
}

SORVIN_API int32_t RetornarNivellDeSo(void)
{
    return protegit<int32_t>(0, [](Motor& m) { return m.RetornarNivellDeSo(); });
}

// index_maxim is the highest index, not a count: 10 means that 11 floats are written, from 0 to
// 10, and the array must have room for them. Entries above SORVIN_MAX_PARAULES are left as they
// were.
SORVIN_API void TornarElsCoeficientsDeReconeixement(float* coeficients, int32_t index_maxim)
{
    if (!coeficients || index_maxim < 0)
        return;
    protegit_void([&](Motor& m) {
        const int32_t fins = std::min(index_maxim, int32_t(SORVIN_MAX_PARAULES));
        for (int32_t k = 0; k <= fins; ++k)
            coeficients[k] = m.dades().Coeficients[size_t(k)];
    });
}

SORVIN_API float NumeroVersio(void) { return 89.0f; }

SORVIN_API void DataVersio(uint8_t* data)
{
    // The text is ten characters long, exactly the capacity given, so a longer one would need a
    // larger capacity here and a larger buffer at the caller.
    if (data)
        sorvin::text8::escriure_curt(data, 10, "29/12/2002");
}

SORVIN_API void GuardarFitxerReconeixementDeParaules(void)
{
    protegit_void([](Motor& m) { m.GuardarFitxerReconeixementDeParaules(); });
}

SORVIN_API uint8_t ObrirFitxer(void)
{
    return protegit<uint8_t>(0, [](Motor& m) { return uint8_t(m.ObrirFitxerReconeixementDeParaules("")); });
}

SORVIN_API uint8_t ObrirFitxerReconeixementDeParaules(const uint8_t* cami)
{
    return protegit<uint8_t>(0, [&](Motor& m) {
        return uint8_t(m.ObrirFitxerReconeixementDeParaules(sorvin::text8::llegir_curt(cami)));
    });
}

SORVIN_API uint8_t ObrirFitxerReconeixementDeParaulesDeLaCarpeta(void)
{
    return protegit<uint8_t>(0, [](Motor& m) { return uint8_t(m.ObrirFitxerReconeixementDeParaulesDeLaCarpeta()); });
}

SORVIN_API uint8_t CopiarSonsQueSeReconeixerALaCarpeta(void)
{
    return protegit<uint8_t>(0, [](Motor& m) { return uint8_t(m.CopiarSonsQueSeReconeixerALaCarpeta()); });
}

SORVIN_API void RetornarSonsQueSeReconeixer(uint8_t* sons)
{
    if (!sons)
        return;
    // Cleared before the guarded call, so the caller finds an empty short string when there is no
    // instance or the engine throws. The buffer must hold 256 bytes, the length byte and up to 255
    // characters.
    sons[0] = 0;
    protegit_void([&](Motor& m) { sorvin::text8::escriure_curt(sons, 255, m.RetornarSonsQueSeReconeixer()); });
}

// An empty resultat reports success. When the unit has not been started, only resultat is written
// and the other outputs keep their old contents; without an engine instance not even that is
// touched, so the caller should set it beforehand. nombre and paraules may be null when they are
// not wanted.
SORVIN_API void ParaulesQueSeReconeixer(uint8_t* resultat, uint8_t* nom, int32_t capacitat_nom, int32_t* nombre,
                                        uint8_t* paraules, int32_t index_maxim)
{
    protegit_void([&](Motor& m) {
        if (!m.UnitatIniciada) {
            sorvin::text8::escriure_curt(resultat, 255, "No hi ha dades de reconeixement");
            return;
        }
        const auto& d = m.dades();
        sorvin::text8::escriure_curt(resultat, 255, "");
        // The length of a short string has to fit in one byte, hence the limit of 255; a negative
        // capacity becomes 0.
        sorvin::text8::escriure_curt(nom, std::clamp(capacitat_nom, 0, 255), d.Nom);
        if (nombre)
            *nombre = d.NumeroDeParaules;
        if (paraules) {
            // nombre has received the full word count even if the array is shorter: with 40 words
            // and index_maxim 20 the caller reads 40 but gets elements 1 to 20. Element 0 is not
            // written.
            const int32_t fins = std::min({d.NumeroDeParaules, index_maxim, int32_t(SORVIN_MAX_PARAULES)});
            for (int32_t k = 1; k <= fins; ++k)
                sorvin::text8::escriure_curt(paraules + size_t(k) * kMidaCurt, 255, d.ParaulesAReconeixer[size_t(k)]);
        }
    });
}

// actives is indexed from 1 like the words, so its first byte is ignored. Words above the bound
// keep their previous state.
SORVIN_API void AssignarBoolAquestaParaulaLHeDeReconeixer(const uint8_t* actives, int32_t index_maxim)
{
    if (!actives)
        return;
    protegit_void([&](Motor& m) {
        const int32_t fins = std::min(index_maxim, int32_t(SORVIN_MAX_PARAULES));
        for (int32_t k = 1; k <= fins; ++k)
            m.dades().ParaulaActiva[size_t(k)] = actives[k] != 0;
    });
}

SORVIN_API int32_t AssignarNumeroDeDecimesDeSegonDereconeixement(int32_t n)
{
    // The caller gets the engine's answer, which need not be the n passed in, or 1 when the engine
    // cannot be reached.
    return protegit<int32_t>(1, [&](Motor& m) { return m.AssignarNumeroDeDecimesDeSegonDereconeixement(n); });
}

SORVIN_API int32_t AssignarNumeroDeBuffersDeEntrada(int32_t n)
{
    return protegit<int32_t>(1, [&](Motor& m) { return m.AssignarNumeroDeBuffersDeEntrada(n); });
}

SORVIN_API int32_t AssignarNumeroDeBuffersDeFFT(int32_t n)
{
    return protegit<int32_t>(1, [&](Motor& m) { return m.AssignarNumeroDeBuffersDeFFT(n); });
}

SORVIN_API void AssignarTamanyBufferFFT(int32_t n)
{
    protegit_void([&](Motor& m) { m.AssignarTamanyBufferFFT(n); });
}

// Written straight into the engine's data. A nonzero byte counts as true, so 255 and 1 have the
// same effect.
SORVIN_API void AssignarBoolIncremetBufferFFTConstant(uint8_t valor)
{
    protegit_void([&](Motor& m) { m.dades().Configuracio.IncremetBufferFFTConstant = valor != 0; });
}

SORVIN_API void AssignarBoolDetectemNomesSons(uint8_t valor)
{
    protegit_void([&](Motor& m) { m.dades().Configuracio.DetectemNomesSons = valor != 0; });
}

// Besides the data's own use of it, this flag selects the distance formula and number format in
// the experimentation window, whose distance table is recomputed only when preparar runs.
SORVIN_API void AssignarBoolDividimPelValorDelPatro(uint8_t valor)
{
    protegit_void([&](Motor& m) { m.dades().DividimPelValorDelPatro = valor != 0; });
}

SORVIN_API void AssignarTipusDeReconeixement(int32_t tipus)
{
    protegit_void([&](Motor& m) { m.dades().TipusDeReconeixement = tipus; });
}

// Reads the member directly; 20 is the answer when there is no engine instance.
SORVIN_API int32_t DirValorMinimAGrabar(void)
{
    return protegit<int32_t>(20, [](Motor& m) { return m.ValorMinimAGrabar; });
}

SORVIN_API void QuadreAboutBox(void)
{
    protegit_void([](Motor& m) { m.QuadreAboutBox(); });
}

SORVIN_API void ShowAboutBox(const char* producte, const char* versio)
{
    // Null pointers are replaced by empty text, so the engine method does not receive them.
    protegit_void([&](Motor& m) { m.ShowAboutBox(producte ? producte : "", versio ? versio : ""); });
}

SORVIN_API void VeureFinestraGrafiques(void)
{
    protegit_void([](Motor& m) { m.VeureFinestraGrafiques(); });
}

SORVIN_API void ActivarVeureGrafiquesFFT(void)
{
    protegit_void([](Motor& m) { m.ActivarVeureGrafiquesFFT(); });
}

SORVIN_API void VeureNivellDeSo(void)
{
    protegit_void([](Motor& m) { m.VeureNivellDeSo(); });
}

SORVIN_API int32_t Experimentacio(void)
{
    return protegit<int32_t>(1, [](Motor& m) { return m.Experimentacio(); });
}

} // extern "C"
