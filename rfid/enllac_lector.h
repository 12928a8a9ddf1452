#pragma once
// The reader window's two links to the reader, a serial port or a TCP connection: opening and closing them,
// sending frames and waiting for their answers. The bytes received go through the program's reader protocol,
// only while their link is the open one. Every wait ends once the window closes (tancar_tot).
#include "platform/serie.h"
#include "platform/tcp.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct EntornLector;

class EnllacLector {
public:
    static constexpr int tic_ms = 100;
    // The reader's outputs a pulse drives.
    static constexpr uint8_t sortida_verd = 0x00, sortida_vermell = 0x01, sortida_brunzidor = 0x03;

    // Both links closed; the serial one built through the surroundings' factory.
    explicit EnllacLector(EntornLector& entorn);
    ~EnllacLector();

    // The link state: 0 closed, 1 serial, 2 network.
    int16_t estat() const;
    // The results: 0 open (closed), 1 a link already open (none open), 255 refused; for TCP 2 no answer in time.
    uint8_t obrir_com(std::optional<int16_t> port, const std::string& ajustos);
    uint8_t obrir_tcp(const QString& adreca);
    uint8_t tancar();

    // 0 sent, 1 no link open, 2 32 data bytes or more (nothing sent), 255 the link refused the bytes.
    uint8_t EnviaTrama(uint8_t op, std::string_view dades);
    uint8_t EnviaTramaHex(const std::string& cos);
    // Sends a frame body (hex of OP, LEN and data) and waits up to 2 s for its answer: the answer's hex OP, LEN
    // and data, or "" when nothing was sent or nothing came.
    std::string SendTrama_EspResp(const std::string& cos);
    // A 10-tick pulse on one of the reader's outputs.
    uint8_t pols(uint8_t sortida);

    // Waits (dispatching) until `fet` holds, `ticks` x 100 ms have passed (ticks < 0: no limit), the window
    // closes, or `atura` (when given) turns -1. True when `fet` held.
    bool esperar(const std::function<bool()>& fet, int ticks, const int16_t* atura = nullptr);

    // The window closes: every wait ends at once, the answer's too, and no wait starts any more.
    void tancar_tot();
    bool tancant() const { return tancant_; }

private:
    void rebre(const std::string& bytes, int16_t estat);

    EntornLector& e_;
    std::unique_ptr<serie::EnllacSerie> com_;
    std::unique_ptr<tcp::EnllacTcp> xarxa_;
    int16_t tcp_connectat = 0;
    bool tancant_ = false;
    bool esperant_resposta_ = false;
};
