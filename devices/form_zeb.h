#pragma once
// The tracking library's test window: movement, capture, the driver dialogs, the colour search with two
// histograms, a histogram taken from a click on the picture, and the movement threshold, all on one tracker.
// Nothing in the program opens it; it is kept for trying the library by hand.
#include <QDialog>
#include <QImage>

#include <array>
#include <cstdint>
#include <string>

struct AjustosWebcam;
class Caixes;
class Seguidor;
class QLabel;
class QPushButton;
class QScrollBar;
class QTimer;
class PictureCalib;

class FormZEB : public QDialog {
public:
    // carpeta: the program folder (the clicked histogram is saved there as kk.xml).
    FormZEB(Seguidor& seguidor, AjustosWebcam& webcam, Caixes& caixes, std::string carpeta,
            QWidget* propietari = nullptr);
    ~FormZEB() override;

    void Command1_Click(int index);
    void Timer1_Timer();
    void Command3_Click();
    void Command4_Click(int index);
    void Command2_Click();
    void Command5_Click();
    void Picture1_MouseDown(int x, int y);
    void HScroll1_Change();

    QPushButton* Command1(int i) const { return Command1_.at(static_cast<size_t>(i)); }
    QLabel* Label1() const { return Label1_; }
    QScrollBar* HScroll1() const { return HScroll1_; }
    QTimer* Timer1() const { return Timer1_; }
    PictureCalib* Picture1() const { return Picture1_; }
    const std::string& fitxer_histograma() const { return fitxer_histograma_; }

protected:
    bool eventFilter(QObject* objecte, QEvent* event) override;

private:
    Seguidor& s_;
    AjustosWebcam& w_;
    Caixes& caixes_;
    std::string carpeta_;
    std::string fitxer_histograma_ = "color_carn.xml";
    std::array<QPushButton*, 2> Command1_{};
    QLabel* Label1_ = nullptr;
    QScrollBar* HScroll1_ = nullptr;
    QTimer* Timer1_ = nullptr;
    PictureCalib* Picture1_ = nullptr;
};
