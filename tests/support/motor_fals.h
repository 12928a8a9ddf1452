#pragma once
// A fake sound engine library of our own (libSorvinSpeechRecognitionEngine.so built for tests only): it exports
// the engine names the program binds and answers what the test sets in its control record, which the test
// reaches through the extra export MotorFalsControl of the same loaded file.
#include <cstdint>
#include <string>
#include <vector>

struct ControlMotorFals {
    // Answers.
    int16_t resultat_unitat = 0;   // IniciarUnitReconeixementDeSonsSenseQuadreInicial
    float versio = 89;             // NumeroVersio
    int16_t resultat_nivell = 0;   // IniciarCapturaNivellDeSo
    uint8_t resultat_obrir = 1;    // ObrirFitxerReconeixementDeParaulesDeLaCarpeta
    uint8_t resultat_copiar = 1;   // CopiarSonsQueSeReconeixerALaCarpeta
    std::string sons_de_la_carpeta = "X,Y"; // what the copy puts on the clipboard

    // What was asked: each call by name, with its arguments.
    std::vector<std::string> crides;
    uintptr_t finestra = 0;        // the host window of the last start
    std::string cami_llegit;       // the clipboard's text when the set was opened

    // Sends MissatgeDelMotor synchronously to the host window, as the engine does from its capture.
    void (*notificar)(int32_t w, int32_t l) = nullptr;
};

using MotorFalsControlFn = ControlMotorFals* (*)();
