#pragma once
// The main window's controls. The window makes them once and keeps them to itself: the run draws on them only
// through the window's screen (player/pantalla_form1.h); the zones' texts and pictures of a run are loaded by the
// layout and unloaded (hidden) by the stop.
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <string>
#include <vector>

class QMainWindow;
class CapaTextosZona;
class CapaImatgesZona;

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
    // The four top-level menus, hidden during a run.
    QMenu* mn_opcions = nullptr;
    QMenu* mn_conf = nullptr;
    QMenu* mn_id = nullptr;
    QMenu* mn_Ajuda = nullptr;
};
