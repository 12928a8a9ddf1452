#pragma once
// The engine: one state for the whole process, made at the first call into the library. Every export is one
// method here; capture, training and recognition run inside the handling of captured buffers on the UI thread.
#include "engine/dades.h"
#include "engine/font_aleatoria.h"
#include "engine/motor_finestres.h"
#include "engine/segmentacio.h"

#include <QtGlobal>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace sorvin {

class EntradaOna;
class FormDiguesParaula;
class FormNivellEntradaDAudio;
class TAboutBox;
class FormInformacioCopyRight;
class FormGrafiques;
class FormExperimentacio;

class Motor : public MotorFinestres {
public:
    // The library's engine, made at the first call with the default splash and random source. Null without a
    // QApplication.
    static Motor* instancia();
    // An engine loaded at once (windows made, splash shown for durada_splash ms; 0: none), drawing the
    // experiment's prompted words from aleatori.
    explicit Motor(int durada_splash = 2000, FontAleatoria& aleatori = aleatori_global());

    // Start and stop
    int16_t IniciarUnitReconeixementDeSons(quintptr finestra, int32_t nombre, const std::string& sons, bool quadre);
    int16_t IniciarUnitReconeixementDeParaules(quintptr finestra, const std::string& nom, int32_t nombre,
                                               const std::vector<std::string>& paraules);
    int16_t IniciarCapturaNivellDeSo(quintptr finestra);
    void FinalitzarCapturaNivellDeSo();
    void FinalitzarUnitReconeixementDeParaules(bool descarrega = false);

    // Run
    int16_t IniciarEntrenament();
    int16_t IniciarReconeixement() override;
    void PararReconeixement();
    bool RegravarParaula(int32_t n) override;
    int16_t RetornarReconeixement() const { return UltimResultat; }
    int32_t RetornarNivellDeSo() const { return UltimNivell; }

    // Words and settings
    std::string RetornarSonsQueSeReconeixer() const;
    bool CopiarSonsQueSeReconeixerALaCarpeta();
    int32_t AssignarNumeroDeDecimesDeSegonDereconeixement(int32_t n);
    int32_t AssignarNumeroDeBuffersDeEntrada(int32_t n);
    int32_t AssignarNumeroDeBuffersDeFFT(int32_t n);
    void AssignarTamanyBufferFFT(int32_t n);

    // Pattern files
    void GuardarFitxerReconeixementDeParaules();
    bool ObrirFitxerReconeixementDeParaules(const std::string& cami);
    bool ObrirFitxerReconeixementDeParaulesDeLaCarpeta();

    // Words as WAV: play (waits without dispatching) and save
    void ReproduirParaula(int32_t n) override;
    int GuardarParaulaComAWav(int32_t n, const std::string& cami) override;

    // Windows
    void QuadreAboutBox() override;
    void ShowAboutBox(const std::string& producte, const std::string& versio);
    void VeureNivellDeSo();
    void VeureFinestraGrafiques();
    void ActivarVeureGrafiquesFFT();
    int32_t Experimentacio();
    void LabelParaulaClick();

    // Capture (the wave input's data arrives here)
    void rebre_bytes(const uint8_t* bytes, size_t n);
    int32_t EngegarGravacio();
    void AturarGravacio(); // a stop from outside the capture's own steps

    DadesReconeixement& dades() override { return *d_; }
    QWidget* finestra_host() const;

    // EstatCaptura
    quintptr FinestraDestinacio = 0;
    bool UnitatIniciada = false;
    bool NomesNivell = false;
    bool UnitatFinalitzada = false;
    bool CondicionsMostrades = false;
    int16_t UltimResultat = 0;
    int32_t UltimNivell = 0;
    std::string FitxerActual;
    bool DispositiuObert = false;
    bool CapturaAturada = true;
    bool Armat = false;
    bool Regravant = false;
    int32_t BufferActual = 0;
    int32_t ValorMinimAGrabar = 20;

    FormDiguesParaula* prompt() const { return prompt_; }
    FormNivellEntradaDAudio* finestra_nivell() const { return nivell_; }
    TAboutBox* about() const { return about_; }
    FormInformacioCopyRight* condicions() const { return condicions_; }
    FormGrafiques* grafiques(); // made at the first call
    FormExperimentacio* experimentacio() const { return experimentacio_; }
    // What the graphs and experimentation windows ask beyond the exports.
    int32_t valor_minim_a_gravar() const override { return ValorMinimAGrabar; }
    void parar_i_amagar_prompt() override;
    void veure_grafiques_fft() override;
    // The experimentation window is visible: it takes the levels and the recognised words meanwhile.
    bool experimentant() const override;

private:
    void CarregarLlibreria(int durada_splash);
    int32_t ProcessarBufferDeSo();
    bool EntrenarParaula();
    bool ReconeixerParaula();
    void aturar_dispositiu();
    void enviar(int32_t w, int32_t l);
    int mida_buffer() const;
    const uint8_t* buffer_actual() const;
    void avis_motor(int numero);

    std::unique_ptr<DadesReconeixement> d_;
    Segmentador seg_;
    std::array<uint8_t, kMidaBufferCaptura * kBuffersCaptura> BlocDeMostres{};
    std::vector<uint8_t> pendents_;   // bytes received but not yet a whole buffer
    uint64_t generacio_ = 0;          // bumped by every start and stop of capture
    uint64_t aturades_ = 0;           // stops asked from outside the capture's steps
    bool engegat_ = false;
    std::unique_ptr<EntradaOna> entrada_;
    FormDiguesParaula* prompt_ = nullptr;
    FormNivellEntradaDAudio* nivell_ = nullptr;
    TAboutBox* about_ = nullptr;
    FormInformacioCopyRight* condicions_ = nullptr;
    FormGrafiques* grafiques_ = nullptr;
    FormExperimentacio* experimentacio_ = nullptr;
    FontAleatoria& aleatori_;
};

} // namespace sorvin
