#pragma once
/* The C interface of the SorvinSpeechRecognitionEngine shared library, shared by the library and its host.
 *
 * Types at the boundary:
 *  - results are int16_t (or int32_t where stated); Booleans are one byte, 1 true and 0 false (callers test
 *    zero against non-zero); a Boolean argument is read from its low byte only;
 *  - a "host text" is a zero-terminated run of 8-bit (Windows-1252) characters, only read;
 *  - a short string of capacity n is one length byte followed by n bytes (a buffer for one is n + 1 bytes);
 *  - an open array is the address of element 0 and the array's highest index;
 *  - the window handle is the host window's WId (QWidget::winId()).
 * The engine notifies its host with MissatgeDelMotor (see missatge_motor.h), sent synchronously to that window.
 */
#include <stdint.h>

#if defined(SORVIN_BUILDING)
#define SORVIN_API __attribute__((visibility("default")))
#else
#define SORVIN_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef uintptr_t SorvinFinestra;

enum {
    SORVIN_ENTRENAMENT_ACABAT = -1,
    SORVIN_INFORME_DE_NIVELL = 0,
    SORVIN_MAX_PARAULES = 32,
    SORVIN_CAPACITAT_RESULTAT = 255, /* results and paths */
    SORVIN_CAPACITAT_NOM = 128,      /* the set name */
    SORVIN_CAPACITAT_PARAULA = 32    /* a word name */
};

/* Start and stop */
SORVIN_API int16_t IniciarUnitReconeixementDeSons(SorvinFinestra finestra, int32_t nombre, const char* sons);
SORVIN_API int16_t IniciarUnitReconeixementDeSonsSenseQuadreInicial(SorvinFinestra finestra, int32_t nombre,
                                                                    const char* sons);
/* nom: short string of capacity 255; paraules: open array of short strings of capacity 255 (element 0 unused). */
SORVIN_API int16_t IniciarUnitReconeixementDeParaules(SorvinFinestra finestra, const uint8_t* nom, int32_t nombre,
                                                      const uint8_t* paraules, int32_t index_maxim);
SORVIN_API int16_t IniciarCapturaNivellDeSo(SorvinFinestra finestra);
SORVIN_API void FinalitzarCapturaNivellDeSo(void);

/* Run */
SORVIN_API int16_t IniciarEntrenament(void);
SORVIN_API int16_t IniciarReconeixement(void);
SORVIN_API void PararReconeixement(void);
SORVIN_API int16_t RetornarReconeixement(void);
SORVIN_API int32_t RetornarNivellDeSo(void);
/* Writes at most min(33, index_maxim + 1) coefficients. */
SORVIN_API void TornarElsCoeficientsDeReconeixement(float* coeficients, int32_t index_maxim);

/* Version */
SORVIN_API float NumeroVersio(void);
SORVIN_API void DataVersio(uint8_t* data /* 11 bytes */);

/* Pattern files */
SORVIN_API void GuardarFitxerReconeixementDeParaules(void);
SORVIN_API uint8_t ObrirFitxer(void);
SORVIN_API uint8_t ObrirFitxerReconeixementDeParaules(const uint8_t* cami /* short string, capacity 255 */);
SORVIN_API uint8_t ObrirFitxerReconeixementDeParaulesDeLaCarpeta(void);

/* Words */
SORVIN_API uint8_t CopiarSonsQueSeReconeixerALaCarpeta(void);
SORVIN_API void RetornarSonsQueSeReconeixer(uint8_t* sons /* 256 bytes */);
SORVIN_API void ParaulesQueSeReconeixer(uint8_t* resultat /* 256 bytes */, uint8_t* nom, int32_t capacitat_nom,
                                        int32_t* nombre, uint8_t* paraules /* short strings of capacity 255 */,
                                        int32_t index_maxim);
SORVIN_API void AssignarBoolAquestaParaulaLHeDeReconeixer(const uint8_t* actives, int32_t index_maxim);

/* Settings */
SORVIN_API int32_t AssignarNumeroDeDecimesDeSegonDereconeixement(int32_t n);
SORVIN_API int32_t AssignarNumeroDeBuffersDeEntrada(int32_t n);
SORVIN_API int32_t AssignarNumeroDeBuffersDeFFT(int32_t n);
SORVIN_API void AssignarTamanyBufferFFT(int32_t n);
SORVIN_API void AssignarBoolIncremetBufferFFTConstant(uint8_t valor);
SORVIN_API void AssignarBoolDetectemNomesSons(uint8_t valor);
SORVIN_API void AssignarBoolDividimPelValorDelPatro(uint8_t valor);
SORVIN_API void AssignarTipusDeReconeixement(int32_t tipus);
SORVIN_API int32_t DirValorMinimAGrabar(void);

/* Windows */
SORVIN_API void QuadreAboutBox(void);
SORVIN_API void ShowAboutBox(const char* producte, const char* versio);
SORVIN_API void VeureFinestraGrafiques(void);
SORVIN_API void ActivarVeureGrafiquesFFT(void);
SORVIN_API void VeureNivellDeSo(void);
SORVIN_API int32_t Experimentacio(void);

#ifdef __cplusplus
}
#endif
