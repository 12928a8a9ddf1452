#pragma once
// Slide shows and Flash films on this system. A slide show plays in LibreOffice Impress (the launcher is the
// [presentacions] `programa` setting, "soffice" by default, found on PATH), started as a program of ours in its
// own process group with a profile of its own (under the folder given, this copy's own set of profiles):
// LibreOffice hands a file to the copy already running on the same profile, which opens it in the editor and
// presents nothing, so no copy the user runs ever takes a show. One show runs at a time: a new show first closes
// the one still running, and its windows leave the screen before the new one starts. The profiles are kept for
// the next run (only a new profile pays LibreOffice's first start), unless the folder is a provisional one of this
// run. Each show's LibreOffice gets a temporary folder beside its profile, removed when the show is closed.
// pps_atura (and the program's end, by any way) closes the show and gives the keyboard back to the main
// window, as the closing show's window does not. A Flash film plays in the
// window `Flash`: a frameless black window over the whole screen, on top, counted as one of our loaded windows
// while it is loaded. Its label `peli` (never seen) holds the film's path; setting it puts the film's view over
// the whole window and loads the film there. The view comes from a ReproductorFlash (the web player module,
// where it was built); without one, or when it cannot play, the window stays black for the film's time. A web
// view takes seconds to start, so the window and its view are made once, ahead of the first film when the run's
// exercise names one, and kept: the unload stops the film and hides the window until the next film.
#include "platform/dibuix_x.h"
#include "platform/programes.h"
#include "player/escenari.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class FinestresSenseMarc;
class QLabel;
struct FinestresPrograma;

// Plays films inside the Flash window.
class ReproductorFlash {
public:
    virtual ~ReproductorFlash() = default;
    // The film's view, a child of the window; nullptr when films cannot play here (the window stays black).
    virtual QWidget* crear_vista(QWidget* finestra) = 0;
    // Loads and plays the film (an absolute path) in a view made above; the previous film, if any, stops.
    virtual void carregar(QWidget* vista, const QString& film) = 0;
    // Loads the film ahead, hidden and paused before its first frame: carregar of the same film then starts it at
    // once. A film loaded ahead and never presented is dropped at the next one.
    virtual void precarregar(QWidget* vista, const QString& film) = 0;
    // Stops the film in the view, which is kept black for the next one.
    virtual void aturar(QWidget* vista) = 0;
    // True once the view can start a film at once, or never will (a view that cannot play shows black at once).
    virtual bool preparada(QWidget* vista) = 0;
    // True once the film loaded last shows its first frame in the view, or never will (the view shows black).
    virtual bool mostrant(QWidget* vista) = 0;
};

class Flash : public QWidget {
public:
    // reproductor may be nullptr.
    explicit Flash(ReproductorFlash* reproductor);

    QLabel* peli() const { return peli_; }
    // The film's view (nullptr: black).
    QWidget* vista() const { return vista_; }
    // The view made (once a window), at (0,0) with the screen's size, ready for a film while the window is hidden;
    // primer_film (an absolute path, or empty) loaded ahead in it.
    void preparar(const QString& primer_film = {});
    bool preparada() const { return vista_ && reproductor_->preparada(vista_); }
    // True once a film given now would show at once: the view ready, or films cannot play in this window (it is
    // black at once). False before the view was first tried.
    bool llesta() const { return vista_provada_ && (!vista_ || reproductor_->preparada(vista_)); }
    // True once the film given last shows its first frame, or never will (black).
    bool mostrant() const { return negra_ || !vista_ || reproductor_->mostrant(vista_); }
    // The change of peli's caption: the view made if it was not, the film loaded.
    void posar_peli(const QString& cami);
    // The window black for a film given up on: its view keeps what it holds, covered (the film before was stopped
    // as its window closed), and the film is not loaded.
    void deixar_negra();

protected:
    // The unload: the film stops and the window hides; it is kept, view and all, for the next film.
    void closeEvent(QCloseEvent* e) override;

private:
    ReproductorFlash* reproductor_;
    QLabel* peli_;
    QWidget* vista_ = nullptr;
    bool vista_provada_ = false;
    bool negra_ = false; // the window is black for a film given up on
    QString avanc_;      // the film loaded ahead and not presented since
};

// What the watch of a show's window knows between looks. The show's program (LibreOffice) starts the show only when
// its window gets the keyboard after the show is set up, and reads a leave and a return that reach it together as
// no change: the keyboard is handed from the window to the main window's side and back, each move once the program has
// handled the one before (it waits for events again), until the window is seen drawn.
struct EstatMostra {
    uint32_t finestra = 0;    // the show's window found last; 0: none yet
    int64_t cedida_ms = 0;    // when it was last given the front
    int64_t pas_ms = 0;       // when the keyboard last moved (or the window was found)
    int quieta = 0;           // the looks since that saw its program waiting for events
    bool teclat_fora = false; // the keyboard is on the main window, to be handed back
    int traspassos = 0;       // the hand-offs made
};

// What one look sees.
struct VistaMostra {
    int64_t ara_ms = 0;
    uint32_t finestra = 0;        // the show's window over the whole screen; 0: none yet
    bool al_davant = false;       // in front of the run's window
    bool teclat = false;          // with the keyboard
    bool dibuixada = false;       // drawn since it was found
    bool dibuix_conegut = true;   // whether its drawing can be told at all
    std::optional<bool> quieta;   // its program waits for events; nullopt: that cannot be told here
};

enum class PasMostra {
    esperar,     // look again
    cedir,       // the window activated and raised over the run's
    teclat_fora, // the keyboard from the window to the main window
    teclat_dins, // the keyboard to the window
    mostrada,    // the show is seen: its time counts from now
};

struct DecisioMostra {
    PasMostra pas;
    EstatMostra estat;
};

// The step after a look at the show's window.
DecisioMostra pas_mostra(EstatMostra estat, const VistaMostra& vista);

// The launcher named by the setting: a name is looked for on PATH, a path is taken as it is when it can run.
// Empty when it cannot be found.
QString programa_presentacions(const std::string& ajust);
// The show's arguments: its profile (a folder), no restore or logo, then the show as its own argument.
QStringList arguments_presentacio(const QString& perfil, const QString& fitxer);
// A list entry's file as an absolute path that opens here.
QString cami_absolut(const std::string& entrada);
// The version of the LibreOffice the launcher starts ("7.4"), as its installation's settings give it (beside its
// program folder); empty when it cannot be read there.
QString versio_libreoffice(const QString& programa);
// The settings a new show profile starts with; the version (when known) is the one the profile was last used by.
QByteArray registre_perfil_nou(const QString& versio);

class PresentacionsLinux : public Presentacions {
public:
    // fitxer_ajustos: the settings file read at each start; perfils: the folder for the shows' profiles, held by
    // this copy of the program alone, made when a show first needs it, and removed at the end when it is
    // provisional; reproductor: the films' player, or nullptr (black).
    PresentacionsLinux(programes::Programes& programes, std::string fitxer_ajustos, QString perfils,
                       ReproductorFlash* reproductor, bool perfils_provisionals = false);
    ~PresentacionsLinux() override;

    void pps_executa(const std::string& entrada) override;
    void pps_atura() override;
    // The show's window is seen once one of its LibreOffice's windows covers the screen as a presentation, is in
    // front of the run's window, which gives way to it from the show's start until the show is closed, and has been
    // drawn since it was found (or, where that cannot be told, once the keyboard was handed to it).
    bool pps_mostrada() override;
    void flash_obrir(const std::string& entrada) override;
    void flash_obrir_negra(const std::string& entrada) override;
    void flash_tancar() override;
    // The Flash window and its view made now, hidden, with the first film loaded ahead, so that it shows at once.
    void flash_preparar(const std::string& primer_film) override;
    bool flash_llesta() override { return flash_ && flash_->llesta(); }
    bool flash_mostrat() override { return flash_ && flash_->mostrant(); }

    // The Flash window while it is loaded.
    Flash* finestra_flash() const;
    // True once the window made ahead can start a film at once.
    bool flash_preparada() const { return flash_ && flash_->preparada(); }
    // The shows started since the last pps_atura.
    const std::vector<programes::Handle>& aplicacio_pps() const { return aplicacio_pps_; }

    // The profile folder of the show started next.
    QString perfil_seguent() const;

private:
    // The profile folder of the n-th show running at once.
    QString perfil_mostra(std::size_t n) const;
    void preparar_perfil(const QString& perfil, const QString& programa);
    void acabar();
    Flash* finestra();
    // The loaded Flash window shown full screen in front.
    void mostrar_flash();

    programes::Programes& programes_;
    std::string fitxer_ajustos_;
    QString perfils_;
    bool perfils_provisionals_;
    ReproductorFlash* reproductor_;
    std::vector<programes::Handle> aplicacio_pps_;
    QPointer<Flash> flash_;
    int pas_final_ = 0;
    EstatMostra mostra_;
    std::unique_ptr<DibuixFinestra> dibuix_; // the show's window's drawing, watched since it was found
    // The show's windows over the whole screen without a frame as they map (made before the first show starts).
    std::unique_ptr<FinestresSenseMarc> sense_marc_;
    QElapsedTimer rellotge_;
};
