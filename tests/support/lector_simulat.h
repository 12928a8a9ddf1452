#pragma once
// A simulated RFID reader on the master side of a pseudo-terminal: it holds a card and the card's memory,
// answers command frames as the reader does (answer code = command + 0x80, 0xFE for a frame it cannot read),
// reports a card laid on it, and misbehaves on request: silence, noise, a corrupted checksum, a bad end byte, a
// frame cut short, bytes sent before an answer, answers sent in small pieces. It runs on the test's thread,
// woken by the event loop, so it answers while the program waits (dispatching) for its answer.
//
// Commands it knows: 0x00 test link, 0x01 start-up, 0x02 firmware version, 0x10 UID, 0x21 login, 0x22 read
// block n, 0x23 write block n (16 bytes), 0x3A read configuration byte n.
#include "support/pseudoterminal.h"

#include "devices/trames_rfid.h"

#include <QSocketNotifier>
#include <QTimer>

#include <array>
#include <deque>
#include <string>
#include <vector>

class LectorSimulat {
public:
    explicit LectorSimulat(Pseudoterminal& pty) : pty_(pty), notificador_(pty.mestre(), QSocketNotifier::Read)
    {
        QObject::connect(&notificador_, &QSocketNotifier::activated, [this] { llegir(); });
        trossos_.setInterval(2);
        QObject::connect(&trossos_, &QTimer::timeout, [this] { enviar_tros(); });
        for (std::size_t b = 0; b < blocs.size(); ++b)
            for (std::size_t i = 0; i < 16; ++i)
                blocs[b][i] = static_cast<char>(b * 16 + i);
        configuracio[0x11] = 0x5A; // a secret key byte
        configuracio[0x01] = 0x07;
    }

    // The card on the reader: an ATQA, a mark (0xA0 + the card's type) and a 4-byte UID.
    std::string atqa = std::string("\x44\x00", 2);
    uint8_t marca = 0xA8;
    std::string uid = "\x04\xC1\x5E\x22";
    std::array<std::array<char, 16>, 64> blocs{};
    std::array<uint8_t, 256> configuracio{};

    // Scripted faults, each for the next frame the reader sends.
    bool silenci = false;         // answers nothing at all (while set)
    int corrompre = 0;            // the next n frames get a wrong checksum
    bool final_dolent = false;    // the next frame ends with a byte other than ETX
    int truncar = -1;             // the next frame stops after this many bytes
    std::string abans;            // bytes sent before the next answer (once)
    std::size_t tros = 0;         // frames go out in pieces of this many bytes (0: whole)

    std::vector<std::string> ordres; // every frame received, raw

    // The card is laid on the reader: it reports the UID answer by itself.
    void posar_targeta() { enviar(0x90, dades_uid()); }
    // The frame the reader sends for the card, as the program's card code reads it (hex of the whole frame).
    std::string trama_targeta() const { return *rfid::trama_ordre(0x90, dades_uid()); }
    // Raw bytes, outside any frame.
    void soroll(const std::string& bytes) { sortir(bytes); }

    // Sends one frame with the scripted faults.
    void enviar(uint8_t op, const std::string& dades)
    {
        std::string trama = *rfid::trama_ordre(op, dades);
        if (corrompre > 0) {
            --corrompre;
            trama[trama.size() - 2] = static_cast<char>(trama[trama.size() - 2] + 1);
        }
        if (final_dolent) {
            final_dolent = false;
            trama.back() = 0x55;
        }
        if (truncar >= 0) {
            trama.resize(std::min<std::size_t>(trama.size(), static_cast<std::size_t>(truncar)));
            truncar = -1;
        }
        if (!abans.empty()) {
            sortir(abans);
            abans.clear();
        }
        sortir(trama);
    }

private:
    std::string dades_uid() const { return std::string(1, static_cast<char>(marca)) + atqa + uid; }

    void sortir(const std::string& bytes)
    {
        if (tros == 0) {
            pty_.escriure(bytes);
            return;
        }
        for (std::size_t i = 0; i < bytes.size(); i += tros)
            cua_.push_back(bytes.substr(i, tros));
        if (!trossos_.isActive())
            trossos_.start();
    }

    void enviar_tros()
    {
        if (cua_.empty()) {
            trossos_.stop();
            return;
        }
        pty_.escriure(cua_.front());
        cua_.pop_front();
    }

    void llegir()
    {
        char buf[256];
        ssize_t n;
        while ((n = ::read(pty_.mestre(), buf, sizeof buf)) > 0)
            for (ssize_t i = 0; i < n; ++i)
                if (auto trama = rfid::rebre_byte(estat_, buf[i], false))
                    respondre(*trama);
    }

    void respondre(const std::string& t)
    {
        ordres.push_back(t);
        if (silenci)
            return;
        if (rfid::comprovar_trama(t) != 0) {
            enviar(rfid::op_error_trama, {});
            return;
        }
        const auto op = static_cast<uint8_t>(t[1]);
        const std::string d = t.substr(3, static_cast<uint8_t>(t[2]));
        const auto resposta = static_cast<uint8_t>(op + 0x80);
        switch (op) {
        case 0x00:
        case 0x01: enviar(resposta, {}); break;
        case 0x02: enviar(resposta, std::string("\x02\x13", 2)); break;
        case 0x10: enviar(resposta, dades_uid()); break;
        case 0x21: enviar(resposta, std::string(1, '\0')); break;
        case 0x22:
            if (d.size() == 1 && static_cast<uint8_t>(d[0]) < blocs.size())
                enviar(resposta, std::string(blocs[static_cast<uint8_t>(d[0])].data(), 16));
            else
                enviar(resposta, std::string(1, '\x01'));
            break;
        case 0x23:
            if (d.size() == 17 && static_cast<uint8_t>(d[0]) < blocs.size()) {
                std::copy(d.begin() + 1, d.end(), blocs[static_cast<uint8_t>(d[0])].begin());
                enviar(resposta, std::string(1, '\0'));
            } else {
                enviar(resposta, std::string(1, '\x01'));
            }
            break;
        case 0x3A:
            if (d.size() == 1)
                enviar(resposta, d + static_cast<char>(configuracio[static_cast<uint8_t>(d[0])]));
            else
                enviar(rfid::op_error_trama, {});
            break;
        default: enviar(rfid::op_error_trama, {});
        }
    }

    Pseudoterminal& pty_;
    QSocketNotifier notificador_;
    QTimer trossos_;
    std::deque<std::string> cua_;
    rfid::EstatTrama estat_;
};
