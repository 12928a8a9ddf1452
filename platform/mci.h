#pragma once
// The multimedia string commands the program sends ("play x", "Status SoundFile length", ...). The real layer
// plays through Qt Multimedia, MIDI through FluidSynth and videos in a widget; the program makes it once and
// hands it to what plays media; tests hand a recorder.
// Commands and device names are matched without regard to case. Device names are blank-free tokens made by
// nom_curt, so a file name can never add command words.
#include <QString>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mci {

// Error numbers returned by enviar (0 = done).
constexpr int correcte = 0;
constexpr int err_ordre_desconeguda = 261;
constexpr int err_dispositiu_desconegut = 263;
constexpr int err_parametre = 274;
constexpr int err_fitxer = 275;
constexpr int err_sense_dispositiu = 290;

class Mci {
public:
    virtual ~Mci() = default;
    // Sends one command; a command that answers puts its text into resposta (when given).
    virtual int enviar(std::string_view ordre, std::string* resposta = nullptr) = 0;
};

// The real layer, made once where the program is composed.
std::unique_ptr<Mci> mci_programa();

// A command split into its words: verb and device lower-cased for the verb only; the rest as sent.
struct Ordre {
    std::string verb;       // lower case: "open", "close", "play", "status", "set", "put", ...
    std::string dispositiu; // as sent
    std::vector<std::string> resta;
};
Ordre analitzar(std::string_view ordre);

// The device token of a file: its absolute canonical path (after the case-insensitive lookup) with "%", blanks,
// control bytes and bytes above 126 written as %XX. "" when the file does not exist. Deterministic, keeps the
// extension at the end and decodes exactly.
std::string nom_curt(std::string_view cami);
// The path a token stands for ("" for a malformed token).
QString desfer_nom_curt(std::string_view token);
// The encoding alone, for a path already known to exist.
std::string codificar_token(const QString& cami_absolut);

} // namespace mci
