#pragma once
// The run's stage: choosing the next item, presenting its stimulus, obeying orders, playing good and bad
// reactions and the steps of a sequence answer, and preparing the screen between them, in four parts
// (EstimulsEscena, OrdresEscena, ReaccionsEscena, PantallaEscena) that Escenari owns. They work on the
// exercise model, the run state (EstatTorn) and the window's screen (PantallaPartida, whose zones the run
// layout loads); everything it asks of other parts of the program (media, programs, slide shows and
// Flash, zone texts, the run's start and stop, the network) goes through the roles of RolsEscenari, so tests
// hand in recording ones.
//
// The decisions (entry kinds, picture placement, the random choice of a line, order parsing, the sequence's
// cuts) are plain functions over values, declared in player/pantalla.h and here.
#include "core/model.h"
#include "player/estat_jugador.h"
#include "player/colors.h"
#include "player/pantalla_partida.h"
#include "player/rols_partida.h"

#include <QColor>
#include <QPointer>

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string_view>
#include <memory>
#include <string>
#include <vector>

class Final;
class Punter;
struct EstatMenu;
class QLabel;
class QTimer;
class QWidget;
namespace mci {
class Mci;
}

// Slide shows and Flash films.
class Presentacions {
public:
    virtual ~Presentacions() = default;
    // Starts a show; a show still running (a reaction leaves its show running) is stopped first, and is off the
    // screen before the new one starts.
    virtual void pps_executa(const std::string& fitxer) = 0;
    virtual void pps_atura() = 0;
    // True once the show started last shows its window over the screen, or never will (it did not start, it
    // ended, or nothing here can look at the screen).
    virtual bool pps_mostrada() = 0;
    // Loads the Flash window with the film and shows it maximised in front; tancar unloads it.
    virtual void flash_obrir(const std::string& entrada) = 0;
    // Shows the Flash window in front as flash_obrir does, black, for a film given up on because its player did not
    // get ready in time: the film is not loaded, and one line on the error output names it and why.
    virtual void flash_obrir_negra(const std::string& entrada) = 0;
    virtual void flash_tancar() = 0;
    // Makes the Flash window's player ready ahead of the first film, off the pupil's path (the run's start), with
    // that film (an entry as flash_obrir takes it) loaded ahead.
    virtual void flash_preparar(const std::string& primer_film) = 0;
    // True once a film opened now would show at once: its player is ready, or films cannot play here (the window
    // is black at once). False before anything was prepared.
    virtual bool flash_llesta() = 0;
    // True once the film opened last shows its first frame, or never will (the window is black).
    virtual bool flash_mostrat() = 0;
};

// How long a film's presentation waits for its player, and then for the film's first frame: a film whose player is
// not ready by then is given up (its window black for its time, with no wait for a first frame), and past the
// second wait the film goes on as it is; so does the run. The web engine's start takes a second or two, but more
// than 20 on a busy machine; a film that cannot play is told at once, and where films cannot play at all the
// window is black at once.
inline constexpr int espera_maxima_film_ms = 30000;

// A film shown as the pupil sees it: the Flash window comes up once the film's player can show the film (the
// player made, with the film loaded ahead, when nothing was prepared), and this returns once the film's first
// frame shows; a film whose player is not ready within espera_maxima_film_ms comes up black at once
// (flash_obrir_negra). Both waits keep dispatching, each up to espera_maxima_film_ms on the program's clock, and
// end when the run stops (`aturades`, the run's count of stops, moves on): a stopped run's film is not brought up.
// True when the film shows.
bool obrir_film(Presentacions& p, const std::string& entrada, const uint32_t& aturades);

// How long a slide show's presentation waits for its window: LibreOffice's first start on a new profile takes
// seconds, and many more on a busy machine. Past it the show's time counts all the same (a show that never comes
// is not waited for again) and so does the run.
inline constexpr int espera_maxima_presentacio_ms = 30000;

// A slide show started as the pupil sees it: this returns once its window shows, dispatching, up to
// espera_maxima_presentacio_ms. True when it shows.
bool obrir_presentacio(Presentacions& p, const std::string& entrada);

// Media (the entry with its options; the open device is kept by the multimedia layer).
class MediaEscena {
public:
    virtual ~MediaEscena() = default;
    virtual void reproduir_fitxer(const std::string& entrada) = 0;
    virtual void reproduir(const std::string& entrada) = 0;
};

// Programs: the window handle of the started program (0: none); closing it; whether it still exists.
class ProgramesEscena {
public:
    virtual ~ProgramesEscena() = default;
    virtual int64_t executar_programa(const std::string& fitxer, int mode) = 0;
    virtual void tancar_finestra(int64_t finestra) = 0;
    virtual bool finestra_existeix(int64_t finestra) = 0;
};

// The main window's zone texts and text wrapping (widths in twips).
class FinestraEscena {
public:
    virtual ~FinestraEscena() = default;
    virtual void situar_text_zona(int zona) = 0;
    virtual std::string ajustar_text(const std::string& text, int32_t amplada_twips) = 0;
};

// Network partner: sends one game text ("Mens" goes in front on the wire).
class XarxaEscena {
public:
    virtual ~XarxaEscena() = default;
    virtual void enviar_xarxa(const std::string& text) = 0;
};

// What the stage asks of the rest of the program, one role each: the run (player/partida.h) plays the media,
// programs, window and network ones, the run control the start and stop, chaining the loading of another
// exercise, the window the general menu; tests record.
struct RolsEscenari {
    MediaEscena& media;
    ProgramesEscena& programes;
    FinestraEscena& finestra;
    XarxaEscena& xarxa;
    CicleExercici& cicle;
    EncadenamentRun& encadenament;
    MenuGeneralRun& menu;
    // How the program ends (the end order).
    Final& final;
    // The run's stimulus timer: started again after a reaction that jumps, its interval the pause order's unit.
    QTimer& t_estimular;
    // Slide shows and Flash films; nullptr: none play.
    Presentacions* presentacions = nullptr;
};

// The kind of a list entry by the last three characters of its file part.
enum class TipusEntrada { flash, diapositives, programa, exercici, so, media, imatge, ordre };
// reaccio: reaction lines know exercise files and play WAV sounds apart; stimulus lines hand them on.
TipusEntrada tipus_entrada(const std::string& entrada, bool reaccio);
// How an entry of a stimulus or reaction line is played, by its kind. A film, slide show or program holds the
// line for a time (a stimulus's display time, a reaction's limit); the rest start and the line goes on.
struct ManeraEntrada {
    TipusEntrada tipus;
    // Held for the time: film, slide show, program.
    bool retinguda = false;
    // The time counts from the moment the entry started (else from the stimulus pass's rounded start).
    bool marca_en_engegar = false;
    // Held even with no time (0): a stimulus waits until its pass's start has passed.
    bool espera_sense_temps = false;
    // The item's answer time held while the film, video or slide show comes up: it counts from the moment it is
    // seen (the film's or video's first frame, the show's window).
    bool reten_temps_resposta = false;
    // A video: played through the media role, and waited for (dispatching, up to espera_maxima_film_ms) until its
    // first frame shows or never will; not held for the time.
    bool video = false;
    // Once the time is over: the pointer picture shown, and the entry ended (the film unloaded, the slide shows
    // stopped, the program's window closed).
    bool creu_en_acabar = false;
    bool tanca = false;
    // An entry of a stimulus line (else of a reaction line).
    bool estimul = false;
    // A picture the line's next entry, a sound, follows straight away: it is painted once that sound has started.
    // The pupil hears the answer taken first; the eye sees both at once.
    bool repintat_despres_del_so = false;
};
// reaccio: the entry is one of a reaction line (else of a stimulus line); resta: the line's entries after it.
ManeraEntrada manera_entrada(const std::string& entrada, bool reaccio, std::string_view resta = {});
// True once more than `limit` seconds (as a single-precision count) have passed from `marca` to `ara`.
inline bool temps_passat(double ara, double marca, float limit) { return static_cast<float>(ara - marca) > limit; }
// The first Flash film the items' stimuli and reactions name, item by item (its entry; "" when none).
std::string primer_film(const Model& m);
// A media entry that is a video (it plays on the main window's video surface).
bool es_video(const std::string& entrada);
// A line that is one screen-saver file.
bool es_estalvi_pantalla(const std::string& linia);
// Splits off the first entry; `queda` tells whether a separator was found.
std::string treure_entrada(std::string& resta, bool* queda = nullptr);

// "<item>R<index>"
std::string clau_reaccio(int item, int index);
// The random choice of a reaction line: up to 101 draws avoiding the previous key when there are two or more
// lines. Returns the 0-based index.
int triar_index_reaccio(int n, int item, const std::string& clau_anterior);
// The part of a good line after its last series separator (the whole line without one).
std::string part_final_serie(const std::string& linia);
// The winner picture for the answering device or player ("" when none matches).
std::string imatge_guanyador(const AjustosXarxa& x, const std::string& dispositiu);

// Orders: keyword (before the first "_") and argument.
struct Ordre {
    std::string paraula, argument;
};
Ordre partir_ordre(const std::string& entrada);
// The general menu's page offsets.
int pagina_anterior(int pagina_menu);
int pagina_seguent(int pagina_menu);
// The sequence step for a separated reaction line: the part to play at `passos` steps done; nullopt when the
// line has too few separators.
std::optional<std::string> part_serie(const std::string& linia, int passos);

// The time of day as the log writes it.
std::string hora_registre();

// The stage is four parts, one per responsibility, each in its own file; Escenari owns them and is how the run
// and tests reach them. Every part works on the same model, run state, screen and services.

// Screen preparation (player/pantalla.cpp): the window's colour, the stimulus and reaction picture, the zone
// pictures and texts, the background and the pointer; and the steps every part shares (the clock and its waits,
// the run log, a list's lines), which live in player/estimuls.cpp.
class PantallaEscena {
public:
    PantallaEscena(Model& m, EstatTorn& t, PantallaPartida& pantalla, RolsEscenari& s, Punter& punter);

    // Screen preparation and zone pictures; false when a step failed (the rest was not done).
    bool pantalla_prepara();
    bool imatge_zona(int zona, const std::string& entrada);
    // The stimulus and reaction picture, placed by its size option; false when the file cannot be read.
    // despres: painted at the next repintar_pendent() (or repintar()), not now.
    bool colocar_imatge(const std::string& entrada, bool despres = false);

    int amplada() const;
    int alcada() const;
    // The window's colour as it is now: the canvas owns it (black without one).
    QColor color_finestra() const;
    void posar_color_finestra(QColor c);
    void posar_fons_etiqueta(QColor c);
    void amagar_punter();
    void situar_punter(int x, int y);
    void repintar();
    // The paint a picture placed with `despres` still waits for.
    void repintar_pendent();

    // The answers shut out: a reaction starts.
    void tancar_respostes();
    // The answers open again (the next item is about to show, or the answer's handling is over), stamped with the
    // window system's time; an Esc or Shift+Esc kept meanwhile is carried out now. False when that stopped the run.
    bool obrir_respostes();
    // An Esc or Shift+Esc kept while the answers were shut out, carried out now (at a reaction's end, before the
    // next item is looked for); the answers stay shut. False when it stopped the run.
    bool fer_tecla_pendent();

    double ara() const;
    void esperar_fins(double final);
    void registre(const std::string& text);
    std::vector<std::string> linies(const std::string& llista, int16_t& n);

    // Whether the text label fits itself to an order's text; a sequence step's picture-sized label does not.
    bool label_autosize = true;
    // A stimulus's film is in front: the screen's next preparation (a reaction to an answer given during it, or
    // a stimulus presented inside its wait) takes it down, or it would hide what comes next until its own wait,
    // further down the stack, got back.
    bool film_estimul = false;
    // A stimulus's display (its line and display time) kept to be shown later.
    struct EstimulPendent {
        std::string linia;
        double durada = 0;
    };
    // A stimulus's display is waiting for its time, down the stack. A stimulus presented meanwhile (by the reaction
    // to an answer given during it: the next item, or the same one again) is prepared at once and its display kept
    // here; the display waiting ends at once and shows those kept, one after another, in its place. Shown inside
    // the answer's handling, every answer given on a stimulus still on the screen would be handled one level
    // further down than the one before, as deep as the pupil kept answering.
    bool mostrant_estimul = false;
    std::deque<EstimulPendent> estimuls_pendents;
    bool repintat_pendent = false;

    Model& m_;
    EstatTorn& t_;
    PantallaPartida& pantalla_;
    RolsEscenari& s_;
    // The mouse pointer: hidden, shown again and placed by every part.
    Punter& punter_;
};

// Orders (player/ordres.cpp): an order entry of a stimulus or reaction line.
class OrdresEscena {
public:
    // estat_menu: the general menu whose pages the page orders turn.
    OrdresEscena(PantallaEscena& p, const EstatMenu& estat_menu);
    void executar_ordre(const std::string& entrada);

private:
    void text_ordre(int lloc, const std::string& argument);
    void final_comu();

    PantallaEscena& p_;
    Model& m_;
    EstatTorn& t_;
    PantallaPartida& pantalla_;
    RolsEscenari& s_;
    const EstatMenu& estat_menu_;
};

// Plays one entry of a stimulus or reaction line as `manera` says (both lines play their entries here). marca: the
// start a held entry's time counts from, taken again when the entry says so; limit: that time in seconds (0:
// none). True when the line ends there, untouched: an exercise entry handed the turn to another exercise, or the
// run stopped while the entry's film was on its way or on the screen (the film is taken down).
// mci: the multimedia layer a video's first frame is asked of.
bool reproduir_entrada(PantallaEscena& p, OrdresEscena& o, mci::Mci& mci, const std::string& entrada,
                       const ManeraEntrada& manera, double& marca, float limit);
// Plays a video entry through the media role and returns once its first frame shows on the screen, or never will
// (no surface, a file that cannot play), waiting dispatching up to espera_maxima_film_ms.
void mostrar_video(MediaEscena& media, mci::Mci& mci, const std::string& entrada);

// Stimulus choice and presentation (player/estimuls.cpp).
class EstimulsEscena final : public EstimulsRun {
public:
    // mci: the multimedia layer the end of a stimulus closes the medium left open through.
    EstimulsEscena(PantallaEscena& p, OrdresEscena& o, mci::Mci& mci);
    void buscar_estimul();
    void engegar_consigna();
    void presentar_estimul(int item, int variant) override;
    // The common end of a stimulus or reaction that was shown: the timer and the pointer back.
    void final_visualitzacio();

private:
    // A prepared stimulus's line shown for its display time (0: its entries started, nothing held), and the
    // stimulus's end; ended early, and without its end, when another stimulus is kept to be shown in its place.
    void mostrar_estimul(const std::string& linia, double durada);

    PantallaEscena& p_;
    OrdresEscena& o_;
    mci::Mci& mci_;
    Model& m_;
    EstatTorn& t_;
    PantallaPartida& pantalla_;
    RolsEscenari& s_;
};

// Answer reactions and sequence answers (player/reaccions.cpp, player/seqencia.cpp).
class ReaccionsEscena final : public ReaccionsRun {
public:
    // mci: the multimedia layer a video's first frame is asked of.
    ReaccionsEscena(PantallaEscena& p, OrdresEscena& o, EstimulsEscena& e, mci::Mci& mci);
    void engegar_reforc(int item);
    void engegar_reaccio_mal(int item) override;
    void executar_reaccio(const std::string& linia, float limit) override;
    // Sequence answers, and the wrong-step feedback sound that freezes the run meanwhile.
    void engegar_serie_be(int item);
    void engegar_serie_mal(int item);
    void reproduir_i_esperar(const std::string& fitxer);

private:
    void mostrar_pas(const std::string& entrada, const std::string& linia);

    PantallaEscena& p_;
    OrdresEscena& o_;
    EstimulsEscena& e_;
    mci::Mci& mci_;
    Model& m_;
    EstatTorn& t_;
    PantallaPartida& pantalla_;
    RolsEscenari& s_;
};

class Escenari {
public:
    // estat_menu: the general menu whose pages the page orders turn.
    Escenari(Model& m, EstatTorn& t, PantallaPartida& pantalla, const RolsEscenari& s, Punter& punter,
             mci::Mci& mci, const EstatMenu& estat_menu);

    // What the stage reaches outside itself.
    const RolsEscenari& rols() const { return rols_; }
    PantallaEscena& pantalla() { return pantalla_; }
    OrdresEscena& ordres() { return ordres_; }
    EstimulsEscena& estimuls() { return estimuls_; }
    ReaccionsEscena& reaccions() { return reaccions_; }

private:
    RolsEscenari rols_;
    PantallaEscena pantalla_;
    OrdresEscena ordres_;
    EstimulsEscena estimuls_;
    ReaccionsEscena reaccions_;
};
