#pragma once
// A read-only registry stand-in. Two providers answer it: a small store in REGEDIT4 text kept in the program
// folder ("quibolet.reg": outside programs' install entries), and the serial ports of USB-serial drivers, found
// in sysfs and answered as a driver service's "Enum" key and each device's "PortName".
// Keys are matched without regard to case; texts are Windows-1252 bytes.
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace registre {

constexpr uint32_t reg_sz = 1;
constexpr uint32_t reg_binary = 3;
constexpr uint32_t reg_dword = 4;

struct Valor {
    uint32_t tipus = 0;
    std::string dades; // REG_SZ: the text without its NUL; REG_DWORD: four bytes, least significant first
    bool operator==(const Valor&) const = default;
};

class Registre {
public:
    virtual ~Registre() = default;
    // arrel: "HKEY_LOCAL_MACHINE" etc. (upper case); nom "" is the key's default value.
    virtual std::optional<Valor> consultar(std::string_view arrel, std::string_view clau, std::string_view nom) = 0;
};

// The program's registry: the store in the program folder (quibolet.reg), then the serial ports.
std::unique_ptr<Registre> registre_programa();

// REGEDIT4 text: "[HKEY_LOCAL_MACHINE\...]", then "name"="text", @="text", "name"=dword:0000000c,
// "name"=hex:aa,bb (continued over lines ending in "\"), "name"=hex(n):... for type n.
class RegistreText : public Registre {
public:
    explicit RegistreText(std::string text);
    std::optional<Valor> consultar(std::string_view arrel, std::string_view clau, std::string_view nom) override;

private:
    struct Entrada {
        std::string clau; // upper case, root included
        std::string nom;  // upper case; "" for the default value
        Valor valor;
    };
    std::vector<Entrada> entrades_;
};

// The store file, read at each query (it is small and edited by hand or by installers).
class RegistreFitxer : public Registre {
public:
    explicit RegistreFitxer(std::string fitxer) : fitxer_(std::move(fitxer)) {}
    std::optional<Valor> consultar(std::string_view arrel, std::string_view clau, std::string_view nom) override;

private:
    std::string fitxer_;
};

// HKEY_LOCAL_MACHINE\SYSTEM\CurrentControlSet\Services\<driver>\Enum: "Count" and "0".."Count-1", each
// "TTY\<tty>"; ...\Enum\TTY\<tty>\Device Parameters: "PortName" = "COM<n>". ttys are those under
// <sys>/class/tty whose device's driver is named <driver>, in name order.
class RegistreSerie : public Registre {
public:
    explicit RegistreSerie(QString arrel_sys = QStringLiteral("/sys")) : sys_(std::move(arrel_sys)) {}
    std::optional<Valor> consultar(std::string_view arrel, std::string_view clau, std::string_view nom) override;

private:
    QString sys_;
};

class RegistreCompost : public Registre {
public:
    void afegir(std::unique_ptr<Registre> r) { parts_.push_back(std::move(r)); }
    std::optional<Valor> consultar(std::string_view arrel, std::string_view clau, std::string_view nom) override;

private:
    std::vector<std::unique_ptr<Registre>> parts_;
};

// "COMn" and device paths, one mapping for the port lookup and the reader's open. The settings file's
// [ports] section overrides a port ("COM7=/dev/pts/3"); otherwise /dev/ttyUSB<k> is COM<k+1>,
// /dev/ttyACM<k> COM<k+65> and /dev/ttyS<k> COM<k+129>.
QString cami_port(int n, const std::string& fitxer_ajustos);
int port_de_tty(std::string_view nom_tty); // 0 for a tty outside the scheme

} // namespace registre
