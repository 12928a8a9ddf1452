#pragma once
// The serial port. A link opens a device path (COM numbers become paths through registre::cami_port), takes its
// line settings in one of the two text forms the program uses, writes bytes and hands every received byte to
// one receiver (see enllac_bytes.h). Bytes stay bytes: frames are std::string, never text.
#include "platform/enllac_bytes.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace serie {

struct AjustosSerie {
    int32_t baud = 9600;
    char paritat = 'N'; // N, E, O, M, S
    int16_t bits = 8;   // 5..8
    int16_t stop = 1;   // 1 or 2 (3 stands for 1.5)
    bool operator==(const AjustosSerie&) const = default;
};

// "9600,n,8,1": speed, parity, data bits, stop bits ("1.5" allowed). nullopt for any other form.
std::optional<AjustosSerie> ajustos_de_text(std::string_view text);
// "baud=9600 parity=N data=8 stop=1": keys in any order and letter case, blank-separated; a key left out keeps
// its value from `base`. nullopt for an unknown key or a value out of range.
std::optional<AjustosSerie> ajustos_de_dcb(std::string_view text, const AjustosSerie& base);

// A failure as the system reports it: its error number (errno) and its text.
struct ErrorSerie {
    int numero = 0;
    std::string text;
};

class EnllacSerie : public enllac::EnllacBytes {
public:

    // Opens the device for reading and writing, not shared, without handshaking and with DTR and RTS low; a
    // device that cannot set DTR or RTS (a pseudo-terminal) is open all the same. False: see error().
    virtual bool obrir(const QString& cami) = 0;
    virtual bool configurar(const AjustosSerie& ajustos) = 0;
    virtual AjustosSerie ajustos() const = 0;
    // Throws away what waits in both directions.
    virtual bool purgar() = 0;
    virtual void tancar() = 0;
    virtual bool obert() const = 0;
    // Writes every byte, giving the device at most temps_ms to take them (events are dispatched meanwhile): the
    // count taken, or -1 when the write failed.
    virtual int64_t escriure(std::string_view bytes, int temps_ms) = 0;
    virtual ErrorSerie error() const = 0;
};

using FabricaEnllac = std::function<std::unique_ptr<EnllacSerie>()>;

// The real link, over QSerialPort.
std::unique_ptr<EnllacSerie> enllac_real();

} // namespace serie
