#pragma once
// The program's own loaded windows: constructed and not yet unloaded, shown or not. "How many windows are
// loaded" means this list, never Qt's top-level widgets (menus, message boxes and the engine's hidden windows
// are not ours). When one of our windows hides or goes away while the main window stays, the main window's
// activation step runs, at once, as the classic runtime ran it when the activation came back.
#include <QObject>
#include <QPointer>
#include <vector>

class QWidget;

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
    // The loaded windows, in loading order.
    std::vector<QWidget*> carregades() const;
    bool esta_carregada(const QWidget* finestra) const;

    // The main window and its activation step (not owned: it runs only while that window exists and is loaded).
    void posar_principal(QWidget* finestra, ActivacioPrincipal& activacio);
    void activar_principal();
    // Raises the main window, when it is shown, and gives it the keyboard: for when a window that is not ours
    // (an outside program's) goes away. Its activation step does not run.
    void donar_focus_principal();

protected:
    bool eventFilter(QObject* objecte, QEvent* event) override;

private:
    void treure(const QObject* finestra, bool activar);

    std::vector<QPointer<QWidget>> finestres_;
    QPointer<QWidget> principal_;
    ActivacioPrincipal* activacio_ = nullptr;
};
