#pragma once
// The pupil's keyboard and mouse on the main window: key-down (Esc, Shift+Esc, the home code, the keyboard
// card reader's start key, the menus and windows gate, the answer), mouse-down (the general menu's editing
// click, the answer), pointer movement, and the keyboard card reader's text box. The handlers take the
// classic arguments (virtual-key code and Shift mask; button, Shift mask and window pixels) so that the
// window's Qt events and other callers (the run start's Esc, posted keystrokes of recognised sounds) meet in
// one place. The answer itself is decided by the evaluators and the shared dispatch on the window's run state, and
// the run carries the decision out, as for the timers' polled devices.
#include "devices/dispositius.h"
#include "devices/sense_dispositius.h"
#include "player/avaluadors.h"
#include "player/escenari.h"
#include "player/pantalla_partida.h"
#include "player/respostes_dispositius.h"

#include <QLineEdit>
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <optional>
#include <string>

class Final;
class Caixes;
class MenusForm1;
class Partida;
class ServeisDispositius;
class QEvent;
class QKeyEvent;
class QMouseEvent;
struct Model;

// A mouse press as the window system timed it (ms; 0 when unknown, as in a hand-made event).
struct PremudaRatoli {
    uint64_t temps = 0;
    int boto = 0;
};
// Whether `ara` is the second press of a double click begun by `anterior`: the same button within the double-click
// time, wherever it falls (the program may have moved the pointer in between). Presses without a time are never
// paired.
bool segona_de_doble_clic(const std::optional<PremudaRatoli>& anterior, const PremudaRatoli& ara, int interval_ms);

// What the answers ask of the window they come from.
class VistaRespostes {
public:
    virtual ~VistaRespostes() = default;
    // Esc: the window leaves full screen for 90 % of its screen, kept inside it.
    virtual void restaurar_finestra() = 0;
    virtual void posar_titol(const std::string& titol) = 0;
    virtual void repintar() = 0;
    // The window takes the keyboard back from the card reader's box.
    virtual void recuperar_focus() = 0;
    // Enables items des_de..fins_a of the pattern menu.
    virtual void activar_patrons(int des_de, int fins_a) = 0;
    // The general menu's configuration mode, where a right click on an entry edits it.
    virtual bool configurant_menu_general() const = 0;
    // The general menu's edit popup for the zone, at the pointer.
    virtual void obrir_mn_medit(int16_t zona) = 0;
};

// What comes from the devices reaches the run here too (ReceptorDispositius); the control board's bytes are
// dropped, as SenseReceptor drops them.
class RespostesForm1 : public QObject, public SenseReceptor {
public:
    // The answers are judged on the run's state and reach the run through its output; pantalla: what the
    // window shows (a click on a zone's text or the pointer picture); fitxa: the keyboard card reader's box.
    RespostesForm1(PantallaPartida& pantalla, QLineEdit* fitxa, MenusForm1& menus, Partida& partida,
                   VistaRespostes& vista, Model& model, ServeisDispositius& dispositius, Caixes& caixes, Final& final,
                   QObject* pare);
    ~RespostesForm1() override;

    // KeyDown: tecla is the virtual-key code (the keypad's digits become the main digits on the way, as the
    // caller sees afterwards); shift: 1 Shift, 2 Ctrl, 4 Alt.
    void tecla_avall(int& tecla, int shift);
    // MouseDown / MouseMove: boto 1 left, 2 right, 4 middle (movement: the buttons held).
    void ratoli_avall(int boto, int shift, float x, float y);
    void ratoli_moure(int boto, int shift, float x, float y);
    // The keyboard card reader's text box.
    void fitxa_focus();
    // True when the key was the end key (taken here: the typed text is judged as the card's code); other keys are
    // typed into the box.
    bool fitxa_tecla(int tecla);
    // Judges codi_targeta (both card readers end here).
    void rfid_avaluacio();
    // A level report of the sound engine: the current level, and the next of the two slots, in turn.
    void nivell_so(int16_t nivell) override;
    // A key of a recognised sound's name, handled as a key pressed on the main window.
    void tecla_reconeguda(int tecla, int shift) override;
    // The first end of a training: the pattern menu's create, improve, save and volume items.
    void patrons_entrenats() override;
    // The serial card reader's bytes: each card they complete is judged (only while the link is serial).
    void bytes_lector_rfid(const std::string& bytes) override;
    // Network play: the server's stimulus on a client, another station's right answer on the server.
    void datagrama_xarxa(const EsdevenimentXarxa& e) override;

    // The window's Qt events, translated; true when taken.
    bool tecla_qt(QKeyEvent& e);
    bool ratoli_qt(QObject* origen, QEvent& e);

    EstatTorn& torn() { return torn_; }
    NivellsSo& nivells() { return nivells_; }
    ContextAvaluacio context() { return {m_, torn_, nivells_}; }

protected:
    bool eventFilter(QObject* objecte, QEvent* event) override;

private:
    bool menus_o_finestres(int maxim_finestres) const;
    void esc();
    void editar_menu_general(float x, float y);

    PantallaPartida& pantalla_;
    // Kept apart: the filter may still hear the box while the window is being destroyed.
    QPointer<QObject> fitxa_;
    MenusForm1& menus_;
    Partida& partida_;
    VistaRespostes& vista_;
    Model& m_;
    ServeisDispositius& d_;
    EntradaRfid entrada_rfid_;
    Caixes& caixes_;
    Final& final_;
    EstatTorn& torn_;
    NivellsSo& nivells_;
    // The last press that was an answer, to know the second press of a double click.
    std::optional<PremudaRatoli> darrera_premuda_;
};

// The Shift mask of a Qt event: 1 Shift, 2 Ctrl, 4 Alt.
int mascara_shift(unsigned modificadors);
// A Qt mouse button as the classic button number (1 left, 2 right, 4 middle; 0 for others).
int boto_windows(int boto_qt);
