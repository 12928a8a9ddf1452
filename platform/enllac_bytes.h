#pragma once
// What the byte links (serial port, TCP) share: one receiver of the bytes a device sends.
//
// Received data is read whole when the device signals it, queued, and handed over by a queued call: the
// receiver may wait (a nested event loop) and more data may arrive meanwhile, which the device would not signal
// again while its own notification were still on the stack. Everything that arrives before the hand-over runs
// goes with it, in one piece.
#include <functional>
#include <string>

class QIODevice;

namespace enllac {

class EnllacBytes {
public:
    using Receptor = std::function<void(const std::string& bytes)>;

    virtual ~EnllacBytes() = default;

    // Received bytes go here. The receiver may close or drop its link.
    void posar_receptor(Receptor receptor) { receptor_ = std::move(receptor); }

protected:
    void lliurar(const std::string& bytes) const
    {
        // A copy: the receiver may drop this link while it runs.
        if (const Receptor r = receptor_)
            r(bytes);
    }

    // Reads what the device holds and, unless a hand-over is already queued, queues one on the device (so it is
    // dropped with the device).
    void rebre(QIODevice& dispositiu);
    // Forgets what was read and not handed over yet (a link closed, purged or reopened).
    void descartar_pendent() { pendent_.clear(); }

private:
    Receptor receptor_;
    std::string pendent_;
};

} // namespace enllac
