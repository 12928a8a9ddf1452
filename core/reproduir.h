#pragma once
// Playing the media entries of lists ("file[:option]") through the multimedia commands, one medium at a time,
// with the sound engine paused while a file opens; lengths of sounds and of whole list lines. Each takes the
// multimedia layer it speaks to.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mci {
class Mci;
}

// What playback uses of the main window and the sound engine. Every member does nothing by default.
class EntornReproduccio {
public:
    virtual ~EntornReproduccio() = default;
    virtual int16_t estat_reconeixement() const { return 0; }
    virtual int16_t estat_nivell_so() const;           // the model's by default
    virtual void PararReconeixement() {}
    virtual void IniciarReconeixement() {}
    virtual void FinalitzarCapturaNivellDeSo() {}
    virtual void IniciarCapturaNivellDeSo() {}         // with the main window's handle
    // The main window's video surface: shown over the whole screen (w × h pixels at 0, 0) for a video, answering
    // its native window id (0 when there is none); hidden when the video closes.
    virtual unsigned long long mostrar_video(int /*w*/, int /*h*/) { return 0; }
    virtual void amagar_video() {}
};
// nullptr restores the default (nothing connected).
void instal_lar_entorn_reproduccio(EntornReproduccio* e);

// The device name of the medium last started that may still be open; "" when none.
std::string& media_obert();

int16_t reproduir_fitxer(mci::Mci& mci, std::string_view entrada);
void reproduir(mci::Mci& mci, std::string_view entrada);
// Seconds; nullopt when the length cannot be read.
std::optional<float> durada_so(mci::Mci& mci, std::string_view fitxer);
// Whole seconds of a list line; nullopt when a ":T---" sound cannot be measured.
std::optional<int16_t> durada_llista(mci::Mci& mci, std::string_view linia);
