#pragma once
// What the reader window works with, as the program (or a test) hands it in: the window, its links and its
// parameter window share it.
#include "platform/serie.h"
#include "platform/tcp.h"

#include <cstdint>
#include <string>

struct AjustosRfid;
class Caixes;
class Dialegs;
class ObridorsFinestres;
namespace programes {
class Programes;
}
namespace rfid {
class ProtocolRfid;
}

struct EntornLector {
    int16_t& estat_lector_rfid;   // the program's reader link state: 0 closed, 1 serial, 2 network
    std::string& codi_targeta;     // the model's card code
    rfid::ProtocolRfid& protocol;  // the program's reader protocol (built on the two above)
    const AjustosRfid& ajustos;    // [RFID]: the card key, the network port
    ObridorsFinestres& obridors;   // the reader parameter window "frmConfig"
    Caixes& caixes;
    programes::Programes& programes;
    serie::FabricaEnllac fabrica_serie = serie::enllac_real;
    tcp::FabricaTcp fabrica_tcp = tcp::enllac_real;
    Dialegs* dialegs = nullptr;   // the parameter window's file dialog; Qt's own when none is given
};

class EnllacLector;
class QWidget;

// What the reader parameter window asks of the reader window it opens over: the reader window implements it.
class LectorObert {
public:
    virtual ~LectorObert() = default;
    // The reader window itself (the parameter window's owner).
    virtual QWidget* finestra_lector() = 0;
    virtual const EntornLector& entorn() const = 0;
    virtual EnllacLector& enllac() = 0;
    virtual rfid::ProtocolRfid& protocol() = 0;
    virtual Dialegs& dialegs() = 0;
    // Message n of the reader message files, in the window's language.
    virtual const std::string& GetMis(int n) const = 0;
};
