#pragma once
// The multimedia string commands the program sends ("play x", "Status SoundFile length", ...). The real layer
// plays through Qt Multimedia, MIDI through FluidSynth and videos in a widget; the program makes it once and
// hands it to what plays media; tests hand a recorder.
// Commands and device names are matched without regard to case. Device names are blank-free tokens made by
// nom_curt, so a file name can never add command words.
#include <QString>
#include <cstdint>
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

// What playback asks of the main window and the sound engine around opening a file.
class EntornReproduccio {
public:
    virtual ~EntornReproduccio() = default;
    virtual int16_t estat_reconeixement() const = 0;
    // The run's level capture: -2 while it captures.
    virtual int16_t captura_nivell_so() const = 0;
    virtual void PararReconeixement() = 0;
    virtual void IniciarReconeixement() = 0;
    virtual void FinalitzarCapturaNivellDeSo() = 0;
    virtual void IniciarCapturaNivellDeSo() = 0;
    // The main window's video surface: shown over the whole screen (w × h pixels at 0, 0) for a video, answering
    // its native window id (0 when there is none); hidden when the video closes.
    virtual unsigned long long mostrar_video(int w, int h) = 0;
    virtual void amagar_video() = 0;
};

// No main window: nothing pauses or resumes, recognition and level capture read as stopped, and videos have no
// surface.
class SenseEntornReproduccio : public EntornReproduccio {
public:
    int16_t estat_reconeixement() const override { return 0; }
    int16_t captura_nivell_so() const override { return 0; }
    void PararReconeixement() override {}
    void IniciarReconeixement() override {}
    void FinalitzarCapturaNivellDeSo() override {}
    void IniciarCapturaNivellDeSo() override {}
    unsigned long long mostrar_video(int /*w*/, int /*h*/) override { return 0; }
    void amagar_video() override {}
};

class Mci {
public:
    virtual ~Mci() = default;
    // Sends one command; a command that answers puts its text into resposta (when given).
    virtual int enviar(std::string_view ordre, std::string* resposta = nullptr) = 0;

    // The main window's part in playback (not owned; none: nothing pauses and videos have no surface).
    void posar_entorn(EntornReproduccio* e) { entorn_ = e; }
    EntornReproduccio& entorn() { return entorn_ ? *entorn_ : sense_entorn_; }
    // The device name of the medium last started that may still be open; "" when none. One for every window
    // that plays through this layer.
    std::string& media_obert() { return media_obert_; }

private:
    EntornReproduccio* entorn_ = nullptr;
    SenseEntornReproduccio sense_entorn_;
    std::string media_obert_;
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
