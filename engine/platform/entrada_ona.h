#pragma once
// Wave input: the engine's stand-in for wave-input device 0 (8-bit unsigned mono PCM at 11025 Hz). Bytes arrive
// on the UI thread through the data callback, in chunks of any size; the engine cuts them into its buffers.
#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sorvin {

class EntradaOna : public QObject {
    Q_OBJECT
public:
    using Dades = std::function<void(const uint8_t* bytes, size_t n)>;
    ~EntradaOna() override = default;
    virtual bool obrir() = 0;   // opens the device; false: not opened
    virtual bool engegar() = 0; // starts delivering; false: did not start
    virtual void tancar() = 0;  // stops, discards what is queued and closes; safe inside the data callback
    void en_dades(Dades d) { dades_ = std::move(d); }

protected:
    void lliurar(const uint8_t* bytes, size_t n)
    {
        if (dades_)
            dades_(bytes, n);
    }

private:
    Dades dades_;
};

// The real input: Qt's audio source on the default input device.
std::unique_ptr<EntradaOna> crear_entrada_qt();

// A file-fed input for tests: plays the bytes of a raw 8-bit unsigned file (or a given block) in chunks of
// `tros` bytes every `interval_ms` through the event loop. The read position survives a close, so one stream
// can hold several utterances; nothing is delivered past its end.
std::unique_ptr<EntradaOna> crear_entrada_fitxer(std::vector<uint8_t> bytes, int tros = 700, int interval_ms = 1);

// The input the engine uses: the file named by SORVIN_ENTRADA_FITXER when that variable is set (a test
// stand-in for the microphone), else the real one. Tests inside the process may replace the factory.
using FabricaEntrada = std::function<std::unique_ptr<EntradaOna>()>;
std::unique_ptr<EntradaOna> crear_entrada();
void establir_fabrica_entrada(FabricaEntrada f);

} // namespace sorvin
