// The fake engine library: every bound name records its call and answers from the control record. One build
// leaves out VeureNivellDeSo, to stand for a library that lacks a name.
#define SORVIN_BUILDING
#include "engine/missatge_motor.h"
#include "engine/sorvin_engine.h"
#include "support/motor_fals.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>

namespace {

ControlMotorFals& control()
{
    static ControlMotorFals c;
    return c;
}

void crida(std::string nom) { control().crides.push_back(std::move(nom)); }

void notificar(int32_t w, int32_t l)
{
    if (QWidget* host = QWidget::find(WId(control().finestra))) {
        sorvin::MissatgeDelMotorEvent ev(w, l);
        QCoreApplication::sendEvent(host, &ev);
    }
}

} // namespace

extern "C" {

SORVIN_API ControlMotorFals* MotorFalsControl()
{
    control().notificar = notificar;
    return &control();
}

SORVIN_API int16_t IniciarUnitReconeixementDeSons(SorvinFinestra, int32_t, const char*)
{
    crida("IniciarUnitReconeixementDeSons");
    return 0;
}

SORVIN_API int16_t IniciarUnitReconeixementDeSonsSenseQuadreInicial(SorvinFinestra finestra, int32_t nombre,
                                                                    const char* sons)
{
    crida("IniciarUnitReconeixementDeSonsSenseQuadreInicial " + std::to_string(nombre) + " " + (sons ? sons : ""));
    control().finestra = finestra;
    return control().resultat_unitat;
}

SORVIN_API int16_t IniciarCapturaNivellDeSo(SorvinFinestra finestra)
{
    crida("IniciarCapturaNivellDeSo");
    control().finestra = finestra;
    return control().resultat_nivell;
}

SORVIN_API void FinalitzarCapturaNivellDeSo(void) { crida("FinalitzarCapturaNivellDeSo"); }
SORVIN_API int16_t IniciarEntrenament(void)
{
    crida("IniciarEntrenament");
    return 0;
}
SORVIN_API int16_t IniciarReconeixement(void)
{
    crida("IniciarReconeixement");
    return 0;
}
SORVIN_API void PararReconeixement(void) { crida("PararReconeixement"); }

SORVIN_API float NumeroVersio(void)
{
    crida("NumeroVersio");
    return control().versio;
}

SORVIN_API void GuardarFitxerReconeixementDeParaules(void) { crida("GuardarFitxerReconeixementDeParaules"); }
SORVIN_API uint8_t ObrirFitxer(void)
{
    crida("ObrirFitxer");
    return 1;
}

SORVIN_API uint8_t ObrirFitxerReconeixementDeParaulesDeLaCarpeta(void)
{
    crida("ObrirFitxerReconeixementDeParaulesDeLaCarpeta");
    control().cami_llegit = QGuiApplication::clipboard()->text().toStdString();
    return control().resultat_obrir;
}

SORVIN_API uint8_t CopiarSonsQueSeReconeixerALaCarpeta(void)
{
    crida("CopiarSonsQueSeReconeixerALaCarpeta");
    if (control().resultat_copiar)
        QGuiApplication::clipboard()->setText(QString::fromStdString(control().sons_de_la_carpeta));
    return control().resultat_copiar;
}

SORVIN_API int32_t AssignarNumeroDeDecimesDeSegonDereconeixement(int32_t n)
{
    crida("AssignarNumeroDeDecimesDeSegonDereconeixement " + std::to_string(n));
    return 1;
}

SORVIN_API void QuadreAboutBox(void) { crida("QuadreAboutBox"); }
SORVIN_API void VeureFinestraGrafiques(void) { crida("VeureFinestraGrafiques"); }
#ifndef MOTOR_FALS_SENSE_UN_NOM
SORVIN_API void VeureNivellDeSo(void) { crida("VeureNivellDeSo"); }
#endif
SORVIN_API int32_t Experimentacio(void)
{
    crida("Experimentacio");
    return 0;
}

} // extern "C"
