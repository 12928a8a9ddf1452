#pragma once
// The sound engine binding: the recognition unit and pattern sets (ReconeixementSonsMotor) and the level capture
// (NivellSoMotor), each with its own event filter on the main window, which receives the engine's synchronous
// MissatgeDelMotor. The filters only store or post: a recognised sound's name is typed later, through the
// device receiver, one key per character, literally.
#include "devices/dispositius.h"
#include "devices/motor_sons.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <array>
#include <string>

class Caixes;
struct EstatConnexions;
struct Model;
class ServeisDispositius;

class ReconeixementSonsMotor : public QObject, public ReconeixementSons {
public:
    // finestra: the main window, the engine's host and where the names are typed.
    ReconeixementSonsMotor(ServeisDispositius& dispositius, Model& model, Caixes& caixes, QWidget* finestra);
    ~ReconeixementSonsMotor() override;

    bool engegar_reconeixement_sons() override;
    bool obrir_patrons_carpeta(std::string& cami) override;
    void restaurar_procediments() override;

    // llista_sons(1..32) as split at the unit start: what a recognition of word k types.
    const std::array<std::string, 33>& llista_sons() const { return llista_; }

protected:
    bool eventFilter(QObject* objecte, QEvent* event) override;

private:
    void patrons_entrenats();

    ServeisDispositius& d_;
    Model& m_;
    Caixes& caixes_;
    QPointer<QWidget> finestra_;
    std::array<std::string, 33> llista_{};
};

class NivellSoMotor : public QObject, public NivellSo {
public:
    NivellSoMotor(ServeisDispositius& dispositius, Model& model);
    ~NivellSoMotor() override;

    std::optional<std::string> engegar_nivell_so(QObject* finestra) override;
    void aturar_nivell_so() override;
    void restaurar_procediments() override;

protected:
    bool eventFilter(QObject* objecte, QEvent* event) override;

private:
    ServeisDispositius& d_;
    Model& m_;
    QPointer<QObject> finestra_;
};
