#pragma once
// A simulated RFID reader on the master side of a pseudo-terminal: it holds a card and the card's memory,
// answers command frames as the reader does (answer code = command + 0x80, 0xFE for a frame it cannot read),
// reports a card laid on it, and misbehaves on request: silence, noise, a corrupted checksum, a bad end byte, a
// frame cut short, bytes sent before an answer, answers sent in small pieces. It runs on the test's thread,
// woken by the event loop, so it answers while the program waits (dispatching) for its answer.
//
// Commands it knows: 0x00 test link, 0x01 start-up, 0x02 firmware version, 0x05 shut down, 0x06 output pulse,
// 0x10 UID, 0x11 select, 0x12 halt, 0x13 wake up, 0x20 write key, 0x21 login, 0x22 read block n, 0x23 write
// block n (16 bytes), 0x24/0x25 increment/decrement a value block, 0x26 backup, 0x28 write-read, 0x29
// backup-read, 0x2A restore, 0x3A read configuration byte n, 0x3B write one, 0x08 factory settings, 0x39 apply,
// 0x0F security level, 0x3C..0x3F outputs and relays, and the custom module's 64 KiB FLASH-2: 0x40 erase, 0x41
// write, 0x42 verify, 0x43 read 16 bytes (answers C0..C3 with status F0, F1 for a failure).
//
// The same reader can stand behind any byte pipe (a TCP connection): give it a sender and feed it with entrada().
#include "support/pseudoterminal.h"

#include "devices/trames_rfid.h"

#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class LectorSimulat {
public:
    explicit LectorSimulat(Pseudoterminal& pty)
        : LectorSimulat([&pty](const std::string& b) { return pty.escriure(b); })
    {
        pty_ = &pty;
        notificador_ = std::make_unique<QSocketNotifier>(pty.mestre(), QSocketNotifier::Read);
        QObject::connect(notificador_.get(), &QSocketNotifier::activated, [this] { llegir(); });
    }
    explicit LectorSimulat(std::function<bool(const std::string&)> sortida) : sortida_(std::move(sortida))
    {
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
    std::set<uint8_t> muts;          // commands it leaves unanswered
    uint8_t estat_select = 1;        // the Select answer's status
    uint8_t estat_valor = 0;         // the status of increment, decrement, write-read, backup-read, restore
    std::array<std::string, 24> claus; // keys written into the reader
    std::set<uint8_t> cfg_illegibles;  // configuration bytes answered with a frame error
    std::set<uint8_t> cfg_muts;        // configuration bytes left unanswered
    uint8_t nivell_seguretat = 0, clau_seguretat = 0; // the last security command's level and password
    std::vector<uint8_t> flash = std::vector<uint8_t>(0x10000, 0xFF); // FLASH-2
    int escriptura_fallida = 0;        // the nth FLASH-2 write from now (1 = the next) answers F1
    std::vector<std::string> escriptures; // the FLASH-2 writes and verifies, "41 AAAA" / "42 AAAA", in order

    // The program sent these bytes.
    void entrada(std::string_view bytes)
    {
        for (char c : bytes)
            if (auto trama = rfid::rebre_byte(estat_, c, false))
                respondre(*trama);
    }
    // A value block's value (its first 4 bytes, least significant first).
    uint32_t valor(std::size_t bloc) const
    {
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | static_cast<uint8_t>(blocs[bloc][static_cast<std::size_t>(i)]);
        return v;
    }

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
            sortida_(bytes);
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
        sortida_(cua_.front());
        cua_.pop_front();
    }

    void llegir()
    {
        char buf[256];
        ssize_t n;
        while ((n = ::read(pty_->mestre(), buf, sizeof buf)) > 0)
            entrada(std::string_view(buf, static_cast<std::size_t>(n)));
    }

    void respondre(const std::string& t)
    {
        ordres.push_back(t);
        if (silenci || (t.size() > 1 && muts.count(static_cast<uint8_t>(t[1]))))
            return;
        if (rfid::comprovar_trama(t) != 0) {
            enviar(rfid::op_error_trama, {});
            return;
        }
        const auto op = static_cast<uint8_t>(t[1]);
        const std::string d = t.substr(3, static_cast<uint8_t>(t[2]));
        const auto resposta = static_cast<uint8_t>(op + 0x80);
        auto bloc_valid = [&](std::size_t i) { return d.size() > i && static_cast<uint8_t>(d[i]) < blocs.size(); };
        auto bloc = [&](std::size_t i) -> std::array<char, 16>& { return blocs[static_cast<uint8_t>(d[i])]; };
        const std::string fet(1, '\0');
        switch (op) {
        case 0x00:
        case 0x01:
        case 0x39:
        case 0x3C:
        case 0x3D:
        case 0x3E:
        case 0x3F:
        case 0x05:
        case 0x06:
        case 0x13: enviar(resposta, {}); break;
        case 0x11: enviar(resposta, std::string(1, static_cast<char>(estat_select))); break;
        case 0x12: enviar(resposta, fet); break;
        case 0x20:
            if (d.size() == 7 && static_cast<uint8_t>(d[0]) < claus.size()) {
                claus[static_cast<uint8_t>(d[0])] = d.substr(1);
                enviar(resposta, fet);
            } else {
                enviar(resposta, std::string(1, '\x01'));
            }
            break;
        case 0x24:
        case 0x25:
            if ((d.size() == 5 || d.size() == 6) && bloc_valid(0) && (d.size() == 5 || bloc_valid(5))) {
                uint32_t delta = 0;
                for (int i = 4; i >= 1; --i)
                    delta = (delta << 8) | static_cast<uint8_t>(d[static_cast<std::size_t>(i)]);
                const uint32_t v = op == 0x24 ? valor(static_cast<uint8_t>(d[0])) + delta
                                              : valor(static_cast<uint8_t>(d[0])) - delta;
                auto& desti = bloc(d.size() == 6 ? 5 : 0);
                for (std::size_t i = 0; i < 4; ++i)
                    desti[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
                enviar(resposta, std::string(1, static_cast<char>(estat_valor)));
            } else {
                enviar(resposta, std::string(1, '\x01'));
            }
            break;
        case 0x26:
        case 0x29:
        case 0x2A:
            if (d.size() == 2 && bloc_valid(0) && bloc_valid(1)) {
                bloc(1) = bloc(0);
                enviar(resposta, op == 0x26 ? fet : std::string(1, static_cast<char>(estat_valor)));
            } else {
                enviar(resposta, std::string(1, '\x01'));
            }
            break;
        case 0x28:
            if (d.size() == 17 && bloc_valid(0)) {
                std::copy(d.begin() + 1, d.end(), bloc(0).begin());
                enviar(resposta, std::string(1, static_cast<char>(estat_valor)));
            } else {
                enviar(resposta, std::string(1, '\x01'));
            }
            break;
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
            if (d.size() == 1 && cfg_muts.count(static_cast<uint8_t>(d[0])))
                break;
            if (d.size() == 1 && !cfg_illegibles.count(static_cast<uint8_t>(d[0])))
                enviar(resposta, d + static_cast<char>(configuracio[static_cast<uint8_t>(d[0])]));
            else
                enviar(rfid::op_error_trama, {});
            break;
        case 0x3B:
            if (d.size() == 2) {
                configuracio[static_cast<uint8_t>(d[0])] = static_cast<uint8_t>(d[1]);
                enviar(resposta, d);
            } else {
                enviar(rfid::op_error_trama, {});
            }
            break;
        case 0x08:
            configuracio.fill(0);
            enviar(resposta, {});
            break;
        case 0x0F:
            if (d.size() == 2) {
                nivell_seguretat = static_cast<uint8_t>(d[0]);
                clau_seguretat = static_cast<uint8_t>(d[1]);
                configuracio[0x10] = nivell_seguretat;
                configuracio[0x11] = clau_seguretat;
                enviar(resposta, fet);
            } else {
                enviar(rfid::op_error_trama, {});
            }
            break;
        case 0x40:
        case 0x41:
        case 0x42:
        case 0x43: respondre_flash(op, d); break;
        default: enviar(rfid::op_error_trama, {});
        }
    }

    void respondre_flash(uint8_t op, const std::string& d)
    {
        const auto resposta = static_cast<uint8_t>(op + 0x80);
        const std::string bo(1, '\xF0'), dolent(1, '\xF1');
        if (d.size() < 2) {
            enviar(resposta, dolent);
            return;
        }
        const std::size_t a = static_cast<uint8_t>(d[0]) * 256u + static_cast<uint8_t>(d[1]);
        switch (op) {
        case 0x40:
            std::fill(flash.begin(), flash.end(), uint8_t{0xFF});
            enviar(resposta, bo);
            return;
        case 0x43: {
            std::string r;
            for (std::size_t i = 0; i < 16; ++i)
                r += static_cast<char>(flash[(a + i) & 0xFFFF]);
            enviar(resposta, r);
            return;
        }
        default: break;
        }
        const std::size_t n = d.size() > 2 ? static_cast<uint8_t>(d[2]) : 0;
        escriptures.push_back(rfid::HexDeByte(op) + " " + rfid::TextoAHex(d.substr(0, 2)));
        if (d.size() != 3 + n || a + n > flash.size()) {
            enviar(resposta, dolent);
            return;
        }
        bool bona = true;
        if (op == 0x41) {
            bona = !(escriptura_fallida > 0 && --escriptura_fallida == 0);
            if (bona)
                for (std::size_t i = 0; i < n; ++i)
                    flash[a + i] = static_cast<uint8_t>(d[3 + i]);
        } else {
            for (std::size_t i = 0; i < n; ++i)
                bona = bona && flash[a + i] == static_cast<uint8_t>(d[3 + i]);
        }
        enviar(resposta, bona ? bo : dolent);
    }

    std::function<bool(const std::string&)> sortida_;
    Pseudoterminal* pty_ = nullptr;
    std::unique_ptr<QSocketNotifier> notificador_;
    QTimer trossos_;
    std::deque<std::string> cua_;
    rfid::EstatTrama estat_;
};
