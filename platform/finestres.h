#pragma once
// The program's own loaded windows: constructed and not yet unloaded, shown or not. "How many windows are
// loaded" means this list, never Qt's top-level widgets (menus, message boxes and the engine's hidden windows
// are not ours). When one of our windows hides or goes away while the main window stays, the main window's
// activation step runs, at once, as the classic runtime ran it when the activation came back.
#include <QObject>
#include <QPointer>

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

class QWidget;

// Raises w (a window that keeps itself on top, such as a run's) and, over it again, the program's own windows
// open in front of it (boxes, dialogs, the chooser, menus), so that the run's raise at each stimulus hides none
// of them. With activar, the keyboard goes to the frontmost of those that takes it (an open menu, a modal box),
// else to w.
void portar_al_davant(QWidget* w, bool activar);

// Raises w and gives it the keyboard now, also from another program's window (the request carries the server's
// time, which the X server never finds too old).
void activar_ara(QWidget* w);
// What the screen shows of an outside program started in a process group of its own (`grup`, the number of its
// first process), as the X server tells it. Its windows are those of the X clients that its processes opened: a
// client is known by a window that names one of them (_NET_WM_PID), and every window of that client is the
// program's, named or not.
struct FinestresPrograma {
    // Every window of the program's clients, shown or not.
    std::vector<uint32_t> totes;
    // One of them is shown over the whole screen as a presentation is: kept above everything by the program itself
    // (no window manager) or put in the full-screen state at its program's own request.
    bool pantalla_completa = false;
    // That window (0: none), and whether it is in front: no window of another program (the run's) is stacked over
    // it, which is what the pupil sees; a mapped window may be covered.
    uint32_t presentacio = 0;
    bool al_davant = false;
    // The process that made that window (0: none).
    int64_t proces_presentacio = 0;
    // The first of them shown as a window of its own (a top-level window, framed by a window manager or not; no menu
    // or tooltip), 0: none; and whether it is in front, as for the presentation.
    uint32_t finestra = 0;
    bool finestra_al_davant = false;
    // The keyboard is on one of the program's windows, that one or another.
    bool finestra_teclat = false;
    // That window has the keyboard.
    bool teclat = false;
};
// nullopt when there is no X display to look at (another platform, or no program group). Of the windows
// `posades`, put over the whole screen by another (this program) than their own program, none is its presentation.
std::optional<FinestresPrograma> finestres_programa(int64_t grup, const std::set<uint32_t>& posades = {});
// True while one of the windows is still on the screen (mapped and viewable); false for windows that are gone,
// and without an X display.
bool alguna_visible(const std::vector<uint32_t>& finestres);
// The window that holds w on the screen, as the X server stacks it: a window manager's frame around it, or w's own
// native window; 0 without an X display or a native window.
uint32_t finestra_de_dalt(QWidget* w);

// The main window's activation step, as the registry runs it: the main window implements it.
class ActivacioPrincipal {
public:
    virtual ~ActivacioPrincipal() = default;
    virtual void activacio_principal() = 0;
};

class RegistreFinestres : public QObject {
public:
    static RegistreFinestres& actual();

    // A window of ours was loaded; it is counted until it is destroyed or unloaded.
    void registrar(QWidget* finestra);
    // Unload without destroying (the window may still be on the stack of a nested wait).
    void descarregar(QWidget* finestra);
    int comptar() const;
    // The loaded windows that take the pupil's input themselves (not those handed on to the main window below):
    // the count that holds the pupil's answers back.
    int comptar_amb_entrada() const;
    // w, a window of ours in front of the main one (the Flash window over a run), hands every key, click and
    // pointer move it gets to the main window, at the same place on the screen, as if w were not there; it is
    // then not counted by comptar_amb_entrada. Its native window is made now.
    void passar_entrada_a_principal(QWidget* w);
    // w, just shown in front of the main window, is raised and kept above it: a window manager stacks a window
    // that takes no keyboard below the one that has it, when it maps and again whenever the keyboard moves or
    // the main window is activated (openbox does), but keeps a transient of the main window above it.
    void posar_davant_principal(QWidget* w);
    // The loaded windows, in loading order.
    std::vector<QWidget*> carregades() const;
    bool esta_carregada(const QWidget* finestra) const;

    // The main window and its activation step (not owned: it runs only while that window exists and is loaded).
    void posar_principal(QWidget* finestra, ActivacioPrincipal& activacio);
    void activar_principal();
    // Raises the main window, when it is shown, and gives it the keyboard: for when a window that is not ours
    // (an outside program's) goes away. Its activation step does not run. For a while after, the keyboard is
    // taken back whenever it is found on no window of ours (the gone program's last requests may move it), and
    // the keys kept since retenir_teclat come to the main window meanwhile.
    void donar_focus_principal();
    // Until donar_focus_principal has given the keyboard back, every key comes to the main window: for just
    // before an outside program's window that has the keyboard is closed, which leaves it on no window.
    void retenir_teclat();
    // The main window gives way to an outside program's window (an X window, a slide show's) until
    // donar_focus_principal: it leaves the layer kept on top for the one kept below (a window manager keeps a window
    // on top over any other program's, and over a newly mapped one that has not the keyboard), the other window is
    // activated through the window manager, as a launcher asks, and raised (without one), and the keyboard is not
    // taken back from it meanwhile. Asked again, the window is activated and raised again. With 0, the main window
    // gives way to a window still to come (an outside program just started): what a program draws where another
    // window covers its own is lost, and one that draws its window once, as it appears, never shows what the main
    // window covered then.
    void cedir_davant(uint32_t finestra);
    // The give-way in course (from cedir_davant until the main window takes its place back), by a number the next
    // give-way does not share: who gave way learns that it is over; nullopt while the main window holds its place.
    std::optional<uint32_t> cessio() const;
    // The main window takes its layer and its place in front back from an outside window it gave way to, and the
    // keyboard, while that window stays: for a run that starts. Nothing when it gives way to none.
    void reprendre_davant();
    // The keyboard goes now, with the server's time, to an outside program's window, or with 0 to the main window's
    // side (while it gives way: to an unseen window of its own, which nothing stacks, so that the other window
    // stays in front; the keys typed meanwhile are lost).
    void passar_teclat(uint32_t finestra);

protected:
    bool eventFilter(QObject* objecte, QEvent* event) override;

private:
    void treure(const QObject* finestra, bool activar);

    void vigilar_focus();
    void deixar_teclat();
    // Back to the main window's own layer, from the one it gave way in.
    void tornar_capa();

    std::vector<QPointer<QWidget>> finestres_;
    std::vector<QPointer<QWidget>> de_pas_; // handing their input to the main window
    QObject* reenviador_ = nullptr;
    bool teclat_retingut_ = false;
    bool cedida_ = false; // the main window gives way to an outside window
    uint32_t tenidor_teclat_ = 0; // the window that holds the keyboard for the main window while it gives way
    uint32_t cessions_ = 0; // give-ways begun
    int vigilancies_ = 0; // focus checks left
    int vigilancies_retingut_ = 0; // of them, with the keys held
    QPointer<QWidget> principal_;
    ActivacioPrincipal* activacio_ = nullptr;
};
