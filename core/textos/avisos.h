#pragma once
// The program's own messages beyond the numbered ones, in the user's language: names the exercise files cannot
// keep, shortcuts that could not be made, a help page that nothing opens. Their texts are rows of the keyed-text
// table; "%1" in a row stands for what the message is about.
#include <cstdint>
#include <string>
#include <string_view>

class Biblioteca;
class QString;
namespace udp {
enum class ResultatLligar;
}

// "" when the exercise files can keep every character of `nom` (a name typed or chosen for a file or a folder,
// or a whole path); else the message that refuses it, naming the first character they cannot keep.
std::string refus_nom(const QString& nom);

// Where a shortcut goes, and why it was not made.
enum class LlocDrecera { escriptori, aplicacions };
enum class CausaDrecera { sense_exercici, sense_carpeta, carpeta_no_creada, no_escrit };
// Message 80 and its number, then which shortcut failed and why: `cami` is the folder or file concerned.
std::string avis_drecera(int32_t codi, LlocDrecera lloc, CausaDrecera causa, std::string_view cami);

// The help page was written to `cami` but no program opens it.
std::string avis_ajuda_sense_obridor(std::string_view cami);
// The help page could not be written anywhere; `cami` is the last place tried.
std::string avis_ajuda_no_escrita(std::string_view cami);
// Why the planning window's item navigator stays on an item that has no expected action.
std::string avis_item_sense_accions();

// The report was written to `cami` (on the clipboard too) but no editor showed it; with an empty `cami` it could
// not be written, and only the clipboard holds it.
std::string avis_informe_sense_editor(std::string_view cami);

// Why this station plays without the network: its port could not be bound (`causa`; `adreca` is the address it
// sends from, `sistema` the system's own text for any other cause).
std::string avis_xarxa_sense_port(udp::ResultatLligar causa, uint16_t port, std::string_view adreca,
                                  std::string_view sistema);

// Why one of our libraries was refused, naming its file (and the function it lacks); "" when it was not.
std::string avis_biblioteca(const Biblioteca& biblioteca);
