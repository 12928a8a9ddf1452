#pragma once
// An outside program's windows over the whole screen and without a window manager's frame from when they map: what
// a slide show's program shows before its show (LibreOffice's document window, named in English) is never seen
// framed with its title. On a connection of its own to the X server, read as its events come: a window's hints
// are set as it is made, before it maps (a window manager reads them as it takes the window), set again whenever
// the program changes them before it maps, and asked of the window manager once it has taken the window.
#include <cstdint>
#include <memory>
#include <set>

struct xcb_connection_t;
class QSocketNotifier;

class FinestresSenseMarc {
public:
    // Without an X display it does nothing (disponible() false).
    FinestresSenseMarc();
    ~FinestresSenseMarc();
    FinestresSenseMarc(const FinestresSenseMarc&) = delete;
    FinestresSenseMarc& operator=(const FinestresSenseMarc&) = delete;

    bool disponible() const { return c_ != nullptr; }
    // From now on, the top-level windows of the process group `grup` (the number of its first process): those whose
    // owner (_NET_WM_PID) is one of its processes, made since; 0: none. A dialog's or a toolbar's window is left as
    // its program made it.
    void vigilar(int64_t grup);
    // The windows put over the whole screen here, their program having asked for another size (LibreOffice's
    // document window): not the program's own full-screen window. What the server had told up to this call counts.
    const std::set<uint32_t>& posades();

private:
    void llegir();
    // escrit: the program has just said what state the window is to be in (it does as it maps), or it is mapped.
    void mirar(uint32_t finestra, bool escrit);

    xcb_connection_t* c_ = nullptr;
    std::unique_ptr<QSocketNotifier> avis_;
    uint32_t arrel_ = 0;
    int64_t grup_ = 0;
    // Each window whose owner is known: whether it is the group's.
    std::set<uint32_t> del_grup_, alienes_;
    std::set<uint32_t> posades_;
    struct Atoms {
        uint32_t pid, motif, estat, completa, tipus, normal;
    } a_{};
};
