#pragma once
// Message boxes: the program shows every one through one Caixes; tests install a scripted one that answers
// from a queue and keeps a log. A program started with QUIBOLET_CAIXES=<file> writes each box to that file and
// answers as if OK were pressed (tests that start the program as a process).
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

    static Caixes& actual();
    static void instal_lar(std::unique_ptr<Caixes> c);
};
