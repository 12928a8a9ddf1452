#pragma once
// The chat window of network play, FXARXA: a nick, connect and disconnect, the chat log, the connected users and
// a line to send. It is a station of its own (its own socket on the play port: while the main window's play
// socket holds the port, this one hears nothing, and the other way round). Connecting makes the nick this
// station's network name, which later network play uses.
#include "devices/xarxa.h"

#include <QDialog>

#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class ObridorsFinestres;
struct EstatConnexions;
struct Model;
class ServeisDispositius;
struct EstatDispositius;

class FXARXA : public QDialog {
public:
    // con: the station's network name (nom_xarxa), which connecting replaces; dispositius: whether this station is
    // the server; model: the exercise (the range check of the server's stimuli); transport: the network settings.
    FXARXA(EstatConnexions& con, const EstatDispositius& dispositius, const Model& model,
           const xarxa::Transport& transport,
           udp::FabricaUdp fabrica = udp::enllac_real, QWidget* pare = nullptr);
    ~FXARXA() override;

    void TxtNick_Change();
    void BtnConectar_Click();
    void BtnDesconectar_Click();
    void BtnEnviar_Click();
    // Removes a name from the user list.
    void EliminarUsuario(const std::string& nom);

    QLabel* Label1;
    QLineEdit* TxtNick;
    QPushButton* BtnConectar;
    QPushButton* BtnDesconectar;
    QListWidget* LstChat;
    QListWidget* LstUser;
    QLineEdit* TxtChat;
    QPushButton* BtnEnviar;
    xarxa::Estacio& Winsock1() { return estacio_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* objecte, QEvent* e) override;

private:
    void rebre(const xarxa::Rebut& r);
    void mostrar_usuaris();
    void connectat(bool si);

    EstatConnexions& con_;
    xarxa::Estacio estacio_;
    // The caption's first part: the program's version comment, which it does not have.
    QString comentari_;
    bool descarregat_ = false;
};

// Registers FXARXA with the window opener: one window, shown without blocking, raised when already open.
// transport: the network settings as the play partner read them.
void registrar_fxarxa(ObridorsFinestres& obridors, ServeisDispositius& serveis, const Model& model,
                      std::function<xarxa::Transport()> transport);
