#pragma once
// Message boxes: the program shows every one through one Caixes, made where the program is composed and handed
// to the windows that show boxes; tests hand them a scripted one that answers from a queue and keeps a log.
#include <memory>
#include <string>

class QWidget;

class Caixes {
public:
    enum class Botons { ok, ok_cancel };
    enum class Icona { cap, exclamacio, critica, informacio };
    enum class Resposta { ok, cancel };

    virtual ~Caixes() = default;
    // text and titol are Windows-1252 bytes; an empty titol shows the program's own name.
    virtual Resposta mostrar(const std::string& text, Botons botons, Icona icona, const std::string& titol = {}) = 0;
};

// The program's own boxes on the screen.
std::unique_ptr<Caixes> caixes_qt();
// The program's boxes: on the screen, or, when started with QUIBOLET_CAIXES=<file>, each box written to that file
// and answered as if OK were pressed (tests that start the program as a process).
std::unique_ptr<Caixes> caixes_programa();
