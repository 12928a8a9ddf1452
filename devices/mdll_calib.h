#pragma once
// The webcam settings window: the engine (colour marker or movement), the mirror flags and the two polling
// delays; a colour test that shows where the colour library sees the marker on a snapshot of the camera; a
// movement test that shows the live picture, the movement picture or the exercise's zones coloured by their
// movement; the outside Morix program's launcher; and the live camera picture. Every change goes into the
// model's webcam settings at once; closing writes them to the settings file.
#include "platform/formularis.h"

#include <QColor>
#include <QDialog>
#include <QImage>
#include <QRect>
#include <QSize>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace registre {
class Registre;
}
namespace programes {
class Programes;
}

struct Model;
struct AjustosWebcam;
struct PuntsCalibratge;
struct Zona;
class Caixes;
class ObridorsFinestres;
class Punter;
class ServeisDispositius;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;

// A delay box's text as milliseconds: its leading number rounded half to even; 100 for 0, for an empty or
// non-numeric text and for anything outside 1..32767.
int16_t retard_caixa(const std::string& text);
// A zone label's colour in the movement test: above the sensitivity, a red whose strength is the zone's share
// of the most-moving zone's percentage (halves to even); white otherwise.
QColor color_zona(int16_t percentatge, int16_t maxim, int16_t sensibilitat);
// A zone's label over the 640 x 480 camera picture, for a screen of the given size.
QRect lloc_zona(const Zona& z, QSize pantalla);
// The whole frame's movement percentage: moving pixels of the 640 x 480 working picture over its area.
int16_t percentatge_quadre(int32_t pixels);
// A marker the colour library saw at (x, y), mirrored as the settings ask, in the 640 x 480 picture.
QPoint punt_marcador(int16_t x, int16_t y, const AjustosWebcam& w);
// A press at (x, y) of the picture while calibrating moves the corner of its quarter outward: top-left keeps the
// smallest x and y, top-right the largest x and smallest y, bottom-right the largest of both, bottom-left the
// smallest x and largest y. A press on row 240, or at x = 0 or y = 0, moves none.
void moure_cantonada(PuntsCalibratge& c, int16_t x, int16_t y);

// The picture box: the camera's 640 x 480 frame, drawn stretched over the box.
class PictureCalib : public QWidget {
public:
    explicit PictureCalib(QWidget* pare);
    void posar_imatge(const QImage& imatge);
    void netejar() { posar_imatge({}); }
    const QImage& imatge() const { return imatge_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage imatge_;
};

// What the window asks of the program beyond the model and the devices: the screen and the outside Morix program.
class EntornCalib {
public:
    virtual ~EntornCalib() = default;
    // The screen's size in pixels.
    virtual QSize pantalla() const = 0;
    // Starts the outside Morix program; its handle, or 0 when it did not start.
    virtual int32_t engegar_morix() = 0;
    // Whether the started program's window is still there.
    virtual bool finestra_viva(int32_t finestra) const = 0;
};

class MDLL_CALIB : public QDialog {
public:
    // punter: the mouse pointer, busy during the long steps; fitxer_ajustos: the settings file; carpeta: the
    // folder of the colour test's snapshot (tmp.bmp).
    MDLL_CALIB(Model& model, ServeisDispositius& dispositius, Caixes& caixes, Punter& punter, EntornCalib& entorn,
               std::string fitxer_ajustos, std::string carpeta, QWidget* propietari = nullptr);
    ~MDLL_CALIB() override;

    // Handlers under the window's own names; tests call them as a click or a tick would.
    void T_webcam_Click(int index);
    void WEBCAM_INV_H_Click();
    void WEBCAM_INV_V_Click();
    void M_webc_Click(int index);
    void Text1_Change();
    void Text2_Change();
    void F_opcions_Click();
    void chkToggleAlarm_Click();
    void ctrlTimer_Timer();
    void Check0_Click();
    void M_color_gris_Click(int index);
    void Timer1_Timer();
    void morix_engega_Click();
    void Timer_mrx_Timer();
    void webcam_Click();
    void mides_defecte_Click();
    void calibrar_Click();
    // A press on the picture, in its 640 x 480 units.
    void Picture1_MouseDown(int16_t x, int16_t y);
    void Command3_Click();

    QRadioButton* T_webcam(int i) const { return T_webcam_.at(static_cast<size_t>(i)); }
    QCheckBox* WEBCAM_INV_H() const { return WEBCAM_INV_H_; }
    QCheckBox* WEBCAM_INV_V() const { return WEBCAM_INV_V_; }
    QGroupBox* F_opcions() const { return F_opcions_; }
    QGroupBox* F_Color() const { return F_Color_; }
    QGroupBox* f_moviment() const { return f_moviment_; }
    QPushButton* morix_engega() const { return morix_engega_; }
    QRadioButton* M_webc(int i) const { return M_webc_.at(static_cast<size_t>(i)); }
    QLineEdit* Text1() const { return Text1_; }
    QLineEdit* Text2() const { return Text2_; }
    QPushButton* chkToggleAlarm() const { return chkToggleAlarm_; }
    QPushButton* Check0() const { return Check0_; }
    QRadioButton* M_color_gris(int i) const { return M_color_gris_.at(static_cast<size_t>(i)); }
    QLabel* Label1_1() const { return Label1_1_; }
    PictureCalib* Picture1() const { return Picture1_; }
    QLabel* Image1() const { return Image1_; }
    QLabel* tpunt(int i) const { return tpunt_.at(static_cast<size_t>(i)); }
    // web_z(0) is the template; 1..n_zones one per zone.
    QLabel* web_z(int i) const { return web_z_.at(static_cast<size_t>(i)); }
    QPushButton* webcam() const { return webcam_; }
    QPushButton* Command3() const { return Command3_; }
    QPushButton* calibrar() const { return calibrar_; }
    QLabel* ppunt(int i) const { return ppunt_.at(static_cast<size_t>(i)); }
    const PuntsCalibratge& cantonades() const { return *cantonades_; }
    QTimer* ctrlTimer() const { return ctrlTimer_; }
    QTimer* Timer1() const { return Timer1_; }
    QTimer* Timer_mrx() const { return Timer_mrx_; }
    const std::string& mode_calib() const { return mode_calib_; }
    int32_t finestra_morix() const { return finestra_morix_; }
    bool captura_oberta() const { return captura_oberta_; }

    void reject() override;
    void done(int r) override;

protected:
    bool eventFilter(QObject* objecte, QEvent* event) override;

private:
    void Form_Load();
    void Form_Unload();
    void seleccionar_motor(int index);
    void pintar_frame(QGroupBox* frame, bool actiu);
    void amb_rellotge_ocupat(const std::function<void()>& f);
    void mostrar_missatge(int n);

    Model& m_;
    ServeisDispositius& d_;
    Caixes& caixes_;
    Punter& punter_;
    EntornCalib& entorn_;
    const std::string fitxer_ajustos_;
    const std::string carpeta_;
    formularis::RegistreFormulari registre_;

    std::string mode_calib_;
    int16_t punt_x_ = 0, punt_y_ = 0;
    std::unique_ptr<PuntsCalibratge> cantonades_;
    int32_t finestra_morix_ = 0;
    bool captura_oberta_ = false;
    bool descarregada_ = false;

    QGroupBox* F_opcions_ = nullptr;
    std::array<QRadioButton*, 2> T_webcam_{};
    QButtonGroup* grup_motor_ = nullptr;
    QCheckBox* WEBCAM_INV_H_ = nullptr;
    QCheckBox* WEBCAM_INV_V_ = nullptr;
    QGroupBox* F_Color_ = nullptr;
    QPushButton* morix_engega_ = nullptr;
    std::array<QRadioButton*, 2> M_webc_{};
    QLineEdit* Text1_ = nullptr;
    QPushButton* chkToggleAlarm_ = nullptr;
    QGroupBox* f_moviment_ = nullptr;
    QPushButton* Check0_ = nullptr;
    std::array<QRadioButton*, 3> M_color_gris_{};
    QLabel* Label1_1_ = nullptr;
    QLineEdit* Text2_ = nullptr;
    PictureCalib* Picture1_ = nullptr;
    QLabel* Image1_ = nullptr;
    std::array<QLabel*, 2> tpunt_{};
    std::vector<QLabel*> web_z_;
    std::array<QLabel*, 4> ppunt_{};
    QPushButton* webcam_ = nullptr;
    QPushButton* Command3_ = nullptr;
    QPushButton* calibrar_ = nullptr;
    QPushButton* mides_defecte_ = nullptr;
    QTimer* ctrlTimer_ = nullptr;
    QTimer* Timer1_ = nullptr;
    QTimer* Timer_mrx_ = nullptr;
};

// Registers the window with the opener under its name: shown modally. Morix's folder is read from the registry;
// the program starts, and is watched, through `programes`.
void registrar_mdll_calib(ObridorsFinestres& obridors, Model& model, ServeisDispositius& dispositius,
                          Caixes& caixes, Punter& punter, registre::Registre& registre,
                          programes::Programes& programes, std::string fitxer_ajustos);
