#pragma once
// Network play's messages as values: a datagram's tag and payload, the game payloads inside "Mens", and the
// stations this station has heard announce themselves. `rebre_xarxa` decides what one datagram asks of this
// station, after checking its sender; nothing here touches a socket or a window.
//
// Sender checks (the wire format is kept):
//  - the caller drops datagrams from outside this station's local networks and loopback before this point;
//  - "name|BE" counts only on the server and only from an address that announced that name ("User"/"Conc");
//  - "SERVIDOR|..." counts only on a client, and only from the server's address: the configured one, or else
//    the first station that announced itself and then sent a SERVIDOR message, pinned until disconnecting;
//  - an item or variant outside the exercise (or not a 16-bit number) is dropped.
// A dropped message leaves no trace, not even in the chat log.
#include "devices/dispositius.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace xarxa {

inline constexpr const char* difusio_defecte = "255.255.255.255";
inline constexpr uint16_t port_defecte = 2345;
inline constexpr std::size_t maxim_usuaris_defecte = 256;

// The results of rebre_xarxa.
inline constexpr const char* estimul_servidor = "Estimul_servidor";
inline constexpr const char* be_xarxa = "Be_xarxa";

// A datagram: its first four characters in upper case, and everything after them.
struct Missatge {
    std::string etiqueta;
    std::string carrega;
};
Missatge llegir_missatge(std::string_view datagrama);

// A number from the wire: its numeric value, when it is a 16-bit integer.
std::optional<int16_t> numero_xarxa(std::string_view text);

// The stations heard from, by name and address, in the order they announced themselves; one entry per name and
// address, at most `maxim`. The chat window's user list shows their names.
struct Estacions {
    std::vector<std::pair<std::string, std::string>> usuaris; // name, address
    std::size_t maxim = maxim_usuaris_defecte;
    std::string servidor_configurat; // the server's address from the settings; empty: learned
    std::string servidor_fixat;      // learned: the address SERVIDOR messages are taken from

    // False when the list is full and the entry is new.
    bool anunciar(const std::string& nom, const std::string& adreca);
    bool anunciada(const std::string& adreca) const;
    bool anunciat(const std::string& nom, const std::string& adreca) const;
    // Removes the entries of `nom` as the classic loop did, but within bounds: the count is taken once, and
    // after a removal the entry that moves into the removed place is not compared (of two adjacent entries of
    // one name only the first goes).
    void treure_usuari_xarxa(const std::string& nom);
    // Starting and ending a connection forget what was heard.
    void buidar();
};

struct Origen {
    std::string adreca;
    bool propia = false; // one of this station's own addresses
};

// What one datagram asks of this station.
struct Rebut {
    EsdevenimentXarxa esdeveniment; // resultat: estimul_servidor, be_xarxa or empty
    std::vector<std::string> xat; // lines for the chat log
    bool respondre_conc = false; // answer "Conc" + this station's name to the sender
};

// Whether item and variant are a stimulus of the exercise.
using ValidarEstimul = std::function<bool(int16_t item, int16_t variant)>;

// hora: "hh:nn:ss", the time of day for the chat log.
Rebut rebre_xarxa(Estacions& estacions, std::string_view datagrama, const Origen& origen, bool servidor,
                  const std::string& hora, const ValidarEstimul& valid);

} // namespace xarxa
