#pragma once
// The pattern graphs window: every word's recorded wave (the last utterance on top), with play, save as WAV and
// re-record of a chosen word; behind an access code, the spectral patterns too. Made once, at its first use.
#include <QString>
#include <QWidget>

#include <cstdint>

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QMenuBar;
class QToolButton;

namespace sorvin {

class MotorFinestres;

// The edits' rules, as values: the increment box (not a whole number "6", above 128 "128", below 1 "1") and the
// first word drawn (not a whole number or out of 1..paraules: "1"). Unchanged text comes back as it is.
QString normalitzar_increment(const QString& text);
QString normalitzar_primera_paraula(const QString& text, int32_t paraules);

// The access code of the hidden views: key `codi` of [Grafiques] in SorvinSpeechRecognitionEngine.ini beside the
// library, "vaskel" when the file or key is missing. Never shown or logged.
QString fitxer_configuracio();
void establir_fitxer_configuracio(const QString& cami); // tests; empty: beside the library again
bool codi_acces_correcte(const QString& text);

class FormGrafiques : public QWidget {
    Q_OBJECT
public:
    explicit FormGrafiques(MotorFinestres& motor);

    // The exports' entries.
    void VeureFinestraGrafiques(); // shows it when hidden, hides it when shown
    void ActivarVeureGrafiquesFFT();
    void mostrar_menus_fft(); // "&FFT" and "Opc&ions" visible (the access code's and the experiment's way)

    // Handlers, named after the control and its event.
    void ComboBoxParaulesAReconeixerChange();
    void SpinButtonDownClick();
    void SpinButtonUpClick();
    void EditIncrementXChange();
    void EditParaulaQueComensoChange();
    void MaskEditContrasenyaExit();
    void SpeedButtonReproduirClick();
    void SpeedButtonGuardarClick();
    void SpeedButtonGravarClick();
    void SpeedButtonEscoltarTotesLesParaulesClick();
    void MenuGrafiquesCopiarALKaCarpetaClick();
    void MenuFFTPetitClick();
    void MenuGrafiquesOnaFFTClick();

    int alcada_fila() const; // 80 with "&Petit", else 40
    QWidget* dibuix() const { return dibuix_; }
    QWidget* client() const { return client_; }

    QMenuBar* MainMenu1;
    QAction* MenuGrafiquesCopiarALKaCarpeta;
    QAction* MenuFFTPetit;
    QAction* MenuGrafiquesOnaFFT;
    QMenu* MenuGrafiquesOpcions;
    QAction* MenuGrafiquesVeureFFTDelsPatrons;
    QAction* MenuGrafiquesVeureFFTEnTotsElsPatrons;
    QAction* MenuGrafiquesVeureFFTDiferenciaEnTotsElsPatrons;
    QAction* MenuGrafiquesAboutBox;
    QWidget* Panel1;
    QToolButton* SpeedButtonReproduir;
    QToolButton* SpeedButtonGuardar;
    QToolButton* SpeedButtonGravar;
    QToolButton* SpeedButtonEscoltarTotesLesParaules;
    QLineEdit* EditIncrementX;
    QLineEdit* EditParaulaQueComenso;
    QComboBox* ComboBoxParaulesAReconeixer;
    QToolButton* SpinButtonAmunt;
    QToolButton* SpinButtonAvall;
    QComboBox* ComboBoxPuntsFFT;
    QLineEdit* MaskEditContrasenya;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

public:
    // The rows of words, painted on the drawing area (its paint event calls this).
    void pintar(QWidget& on);

private:
    int paraula_triada() const;

    MotorFinestres& motor_;
    QWidget* client_;
    QWidget* dibuix_;
};

} // namespace sorvin
