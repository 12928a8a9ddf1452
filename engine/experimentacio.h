#pragma once
// The experimentation window: while it is visible the engine prompts randomly drawn words and books each
// recognised utterance here (confusion table, hits, last distances, a log of the wrong trials, computing times)
// instead of reporting it to the host; a second table holds the distances between the stored patterns.
#include "engine/dades.h"

#include <QDialog>

#include <array>
#include <cstdint>
#include <string>

class QAction;
class QDateTime;
class QElapsedTimer;
class QLocale;
class QMenuBar;
class QTabWidget;
class QTableWidget;

namespace sorvin {

class MotorFinestres;

// The experiment's counters, reset each time the window is opened.
struct EstatExperiment {
    int32_t ParaulaEsperada = 1;
    int32_t ParaulaReconeguda = 0;
    int32_t TotalProves = 0;
    int32_t Encerts = 0;
    double PercentatgeEncerts = 0;
    int32_t FilesErrors = 0;
    // Row r: the prompted word r; column 0 its prompts, column k its recognitions as word k, column N + 1 its
    // hit percentage.
    std::array<std::array<int32_t, kMaxParaules + 2>, kMaxParaules + 1> MatriuConfusio{};
};

// Books one trial of the prompted word (clamped to 1..paraules) recognised as millor. True when it was wrong.
bool reservar_prova(EstatExperiment& e, int32_t paraules, int32_t millor);

class FormExperimentacio : public QDialog {
    Q_OBJECT
public:
    explicit FormExperimentacio(MotorFinestres& motor);

    // Opening: empty tables, counters at 0, labels, names and the pattern distances.
    void preparar();

    // The engine's hooks while the window is visible.
    void mostrar_nivell(int32_t nivell);
    void temps_calcul(qint64 ms);
    // Books the trial recognised as millor; desde_patro runs since the pattern was finished. False when this
    // was a hundredth trial: the run has then been stopped.
    bool reservar(int32_t millor, const QElapsedTimer& desde_patro);

    // The tab-separated report, lines ended by a carriage return, as Windows-1252 bytes.
    std::string informe(const QDateTime& ara, const QLocale& format) const;

    // Menu handlers.
    void MenuExperimentacioExperimentarClick();
    void MenuExperimentacioPararClick();
    void MenuExperimentacioVeurelesFuncionsDOnaClick();
    void MenuExperimentacioCopiarALaCarpetaElsResultatsClick();

    QString cela(const QTableWidget* grid, int columna, int fila) const;

    EstatExperiment estat;
    QMenuBar* MainMenu1;
    QAction* MenuExperimentacioCopiarALaCarpetaElsResultats;
    QAction* MenuExperimentacioExperimentar;
    QAction* MenuExperimentacioParar;
    QAction* MenuExperimentacioVeurelesFuncionsDOna;
    QTabWidget* PageControl1;
    QTableWidget* GridErrors;
    QTableWidget* GridDiferencies;

private:
    void posar(QTableWidget* grid, int columna, int fila, const QString& text);
    int paraules() const;
    QString nom(int k) const;
    void escriure_matriu();

    MotorFinestres& motor_;
};

} // namespace sorvin
