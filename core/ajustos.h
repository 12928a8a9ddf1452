#pragma once
// The settings file's [scan] and [RFID] sections, and the registry lookups they lead to: the COM port of a
// USB-serial card reader and the start of the outside Morix program.
#include <cstdint>
#include <string>
#include <string_view>

namespace registre {
class Registre;
}
namespace programes {
class Programes;
}

// The program folder followed by the settings file's name.
std::string fitxer_ajustos();

struct AjustosRfid {
    std::string rfid_lector = "COMM"; // "COMM" a serial reader, "KEYBOARDUSB" one that types
    int16_t rfid_key_code_i = 0;
    int16_t rfid_key_code_f = 0;
    int16_t rfid_port = 0; // -1: look it up in the registry
    std::string rfid_tipus; // "14": text frames
    // The card key the reader window offers to write into the reader (12 hex digits). A secret: never logged.
    std::string rfid_clau_targeta = "3A7D91C4E26B";
    // The security password the reader parameter window offers (a byte, "&H" and hex digits). A secret: shown
    // masked, never logged.
    std::string rfid_clau_seguretat = "&H5C";
    // The network reader's TCP port.
    int32_t rfid_port_tcp = 1001;
};
AjustosRfid& ajustos_rfid();

// The scanning frame's settings ([scan]); 0 stands for "not set".
struct AjustosEscaneig {
    int32_t color = 0;
    int16_t gruix = 0;
    int16_t interval = 0;
    int16_t tipus = 0;
};
// [scan] into the scanning settings; a missing or empty key leaves its value.
void llegir_ini_scan(AjustosEscaneig& a);
// [RFID]; a port of -1 is then looked up in the registry.
void llegir_ini_rfid(registre::Registre& registre);
int16_t port_rfid_registre(registre::Registre& registre);
// A registry value as text: REG_SZ with its NUL, "hex:AA,BB", "dword:0000000C"; "" for anything else.
std::string llegir_valor_registre(registre::Registre& registre, std::string_view arrel, std::string_view clau,
                                  std::string_view nom);
// The installer's identifier of the outside Morix program (its uninstall key is this followed by "_is1").
inline constexpr std::string_view id_instal_lador_morix = "Morix";
// The handle of the started Morix program (started through `programes`), 0 when its install entry is missing or
// it did not start.
int32_t engegar_morix(registre::Registre& registre, programes::Programes& programes);
