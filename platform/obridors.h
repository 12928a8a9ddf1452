#pragma once
// The windows that the main window's menus open by name (the planning window, the webcam settings, the RFID
// reader, the network chat, ...). Each window's owner registers how to open it; a name nobody has registered
// opens a small stand-in window with that name, loaded and counted like any other of our windows, so that the
// menus behave the same before and after the window itself exists.
#include <QDialog>
#include <QPointer>

#include <functional>
#include <map>
#include <string>

class QWidget;

class ObridorsFinestres {
public:
    // modal: shown modally (the call returns when the window closes); otherwise shown and the call returns.
    using Obridor = std::function<void(QWidget* propietari, bool modal)>;

    void registrar(const std::string& nom, Obridor obridor);
    bool registrat(const std::string& nom) const { return obridors_.count(nom) != 0; }
    void obrir(const std::string& nom, QWidget* propietari, bool modal);

    // The stand-ins opened so far that are still there (tests).
    QWidget* substitut(const std::string& nom) const;

private:
    std::map<std::string, Obridor> obridors_;
    std::map<std::string, QPointer<QDialog>> substituts_;
};
