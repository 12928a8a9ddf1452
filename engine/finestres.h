#pragma once
// The engine's own windows: the say-the-word prompt, the input-level window, the about box and the
// conditions-of-use window. They are made once, at the first call into the library, and only shown and hidden.
#include <QDialog>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSlider;
class QPlainTextEdit;
class QFrame;

namespace sorvin {

class FormDiguesParaula : public QWidget {
    Q_OBJECT
public:
    explicit FormDiguesParaula(std::function<void()> en_clic);
    void mostrar_paraula(const std::string& paraula); // Windows-1252
    QLabel* LabelParaula;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    std::function<void()> en_clic_;
};

class FormNivellEntradaDAudio : public QDialog {
    Q_OBJECT
public:
    explicit FormNivellEntradaDAudio(int32_t& valor_minim);
    void mostrar_nivell(int32_t nivell); // only while visible
    void TrackBar1Change(int posicio);
    void BitBtn1Click();
    void BitBtn2Click();
    QProgressBar* ProgressBarVolum;
    QSlider* TrackBar1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void posar_pista();
    int32_t& valor_minim_;
};

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    TAboutBox();
    void splash(int ms); // the load-time showing, without the OK button
    QLabel* ProductName;
    QLabel* Version;
    QLabel* Comments;
    QPushButton* OKButton;
    QTimer Timer1, Timer2;
    QWidget* Panel1;
    QWidget* Panel2;
    QLabel *Image1, *Image2, *ImageInteligencia, *Label2, *Image3, *ImageOrella, *ImageOrdinador;
    QPlainTextEdit* Memo1;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void cicle();
    void parpelleig();
};

class FormInformacioCopyRight : public QDialog {
    Q_OBJECT
public:
    explicit FormInformacioCopyRight(std::function<void()> mostrar_about);
    QLineEdit* EditCarpeta;
    QPushButton* BitBtnSi;
    QPushButton* BitBtn2;
};

// The mixer programs tried, in order, for the level window's microphone button.
QStringList programes_de_volum();

} // namespace sorvin
