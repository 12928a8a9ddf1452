#pragma once
// The top-level windows other programs show from now on, as the X server tells it when each maps: a program is
// known to have shown a window even when the window was gone again before anyone looked for it (a viewer closed as
// soon as it opened), and a watch can look as a window appears rather than at its next turn. On a connection of
// its own to the X server, read as its events come.
#include <QObject>

#include <cstdint>
#include <memory>
#include <vector>

struct xcb_connection_t;
class QSocketNotifier;

class FinestresMostrades : public QObject {
    Q_OBJECT
public:
    // Without an X display it tells nothing (disponible() false).
    FinestresMostrades();
    ~FinestresMostrades() override;
    FinestresMostrades(const FinestresMostrades&) = delete;
    FinestresMostrades& operator=(const FinestresMostrades&) = delete;

    bool disponible() const { return c_ != nullptr; }
    // The first window shown since the watch began by the process group `grup` (the number of its first process):
    // one whose owner (_NET_WM_PID) is that process, or was one of the group's when the window showed, shown or
    // gone since; 0: none. What the server had told up to this call counts.
    uint32_t del_grup(int64_t grup);

signals:
    // A window was mapped on the screen (a program's, a window manager's frame around one), from the event loop.
    void mapada_alguna();

private:
    void llegir();
    void vigilar(uint32_t finestra);
    void mapada(uint32_t finestra);

    struct Mostrada {
        uint32_t finestra;
        int64_t proces;
        int64_t grup; // -1: the process was gone when the window was seen
    };
    xcb_connection_t* c_ = nullptr;
    std::unique_ptr<QSocketNotifier> avis_;
    uint32_t arrel_ = 0;
    uint32_t atom_pid_ = 0;
    std::vector<Mostrada> mostrades_;
};
