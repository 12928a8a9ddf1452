#pragma once
// The serial control board: its settings ([PlacaControl]: the number of outputs the order-cell window offers as
// "Control ON/OFF" orders, its configuration text and two tables of per-output values), and a small port layer
// of four slots over the serial link with a remembered last error.
#include "devices/dispositius.h"
#include "platform/serie.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

struct EstatDispositius;
class ServeisDispositius;

// What nothing else reads of [PlacaControl]: kept as it was read.
struct AjustosPlacaControl {
    std::string placa_configuracio;
    // placa_ordres(0..1, 0..13): the "na" and "np" values, entries 1..num_p, as decimal text.
    std::array<std::array<std::string, 14>, 2> placa_ordres{};
};

// Reads [PlacaControl] of `fitxer`: num_p into d.placa_num_p (0..13), then configuracio, then for n = 1..num_p the
// keys "<n>a" and "<n>p" (the numeric value as decimal text). A key without a value changes nothing.
void llegir_placa_control(const std::string& fitxer, EstatDispositius& d, AjustosPlacaControl& placa);

// The system's message text for an error number.
std::string SystemErrorText(int32_t numero);

class PortsComm {
public:
    static constexpr int n_ports = 4;

    struct DarrerError {
        int32_t numero = 0;
        std::string origen;
        std::string descripcio;
    };

    // fitxer_ajustos: where [ports] may name the device of a COM number; what an open port receives goes to
    // `receptor`.
    PortsComm(serie::FabricaEnllac fabrica, std::string fitxer_ajustos, serie::EnllacSerie::Receptor receptor = {});

    // Opens slot 1..4 on a device ("COMn", or a device path) with settings such as
    // "baud=9600 parity=N data=8 stop=1": 0 opened, -1 the slot is already open, else the error number (recorded).
    // A failed step leaves the slot closed.
    int32_t CommOpen(int slot, const std::string& dispositiu, const std::string& ajustos);
    // 0 closed (or not open), else the error number.
    int32_t CommClose(int slot);
    // The bytes written, or -1.
    int32_t CommWrite(int slot, const std::string& text);

    // Records the failure of `origen`: the number, the source and the system's text for it. Answers the number.
    int32_t RecordCommError(const std::string& origen, int32_t numero);
    // As RecordCommError, with the port's error flags appended (a serial device here has none to report: 0).
    int32_t RecordCommErrorFlags(const std::string& origen, int32_t numero);

    const DarrerError& darrer_error() const { return darrer_error_; }
    bool obert(int slot) const;

private:
    serie::FabricaEnllac fabrica_;
    std::string fitxer_ajustos_;
    serie::EnllacSerie::Receptor receptor_;
    std::array<std::unique_ptr<serie::EnllacSerie>, n_ports> ports_comm_;
    DarrerError darrer_error_;
};

// The program's control board: its settings into the model, and the port slots, whose received bytes go to the
// player through the device service's receiver.
class PlacaControlSerie : public PlacaControl {
public:
    PlacaControlSerie(ServeisDispositius& serveis, EstatDispositius& dispositius,
                      serie::FabricaEnllac fabrica = serie::enllac_real);

    // [PlacaControl] of the program's settings file.
    void llegir_placa_control() override;

    const AjustosPlacaControl& ajustos() const { return ajustos_; }
    PortsComm& ports() { return ports_; }

private:
    EstatDispositius& dispositius_;
    AjustosPlacaControl ajustos_;
    PortsComm ports_;
};
