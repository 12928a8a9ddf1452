#pragma once
// The main window's controls, as the run start, the run stop and the layout use them. The window makes them
// once; the zones' texts and pictures of a run are loaded by the layout and unloaded (hidden) by the stop.
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <string>
#include <vector>

class QMainWindow;
class CapaTextosZona;
class CapaImatgesZona;

// A hidden label whose caption is the run's start time when the run has a time limit; a change of caption is
// reported at once (the time-limit handler ends the run on a negative number).
class EtiquetaTotal : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    const std::string& caption() const { return caption_; }
    void posar_caption(const std::string& c)
    {
        if (c == caption_)
            return;
        caption_ = c;
        emit canviat();
    }
signals:
    void canviat();

private:
    std::string caption_;
};

// The scanning frame: a rectangle outline that never takes a click.
class MarcEscaneig : public QWidget {
public:
    explicit MarcEscaneig(QWidget* pare);
    void posar_estil(int32_t color_rgb_windows, int gruix);
    QColor color() const { return color_; }
    int gruix() const { return gruix_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor color_{255, 0, 0};
    int gruix_ = 3;
};

struct ControlsForm1 {
    QMainWindow* finestra = nullptr;
    QWidget* llenc = nullptr; // the canvas: its size is the window's inner size
    QLabel* ImaTge_fons = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* Label_par = nullptr;
    QLabel* guanyador = nullptr;
    QWidget* Picture1 = nullptr; // the surface of videos
    QLabel* I_zona0 = nullptr; // templates of the zone controls
    QLabel* e_zona0 = nullptr;
    // The zones' texts and pictures of a run, 1..n, loaded by the layout.
    CapaTextosZona* textos_zona = nullptr;
    CapaImatgesZona* imatges_zona = nullptr;
    MarcEscaneig* scan_marc = nullptr;
    QLabel* web_cursor = nullptr;
    QLineEdit* fitxa = nullptr;
    QLineEdit* forat = nullptr;
    EtiquetaTotal* t_total = nullptr;
    QTimer* t_estimular = nullptr;
    QTimer* t_joystick = nullptr;
    QTimer* T_so = nullptr;
    QTimer* t_web = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* t_web_control = nullptr;
    // The four top-level menus, hidden during a run.
    QMenu* mn_opcions = nullptr;
    QMenu* mn_conf = nullptr;
    QMenu* mn_id = nullptr;
    QMenu* mn_Ajuda = nullptr;
};
