#pragma once
// The answer evaluators and the answer dispatch. Every input device of the player turns what the pupil did
// into an answer, an evaluator judges it against one item, and the dispatch counts it and starts the reaction.
// They are plain functions over ContextAvaluacio: the model, the run state and an output (SortidaResposta)
// through which they reach media, reactions and the window, so that tests judge answers with a recording
// output and no window. The run (player/partida.h) is the real output.
//
// Results: the item's number (or 1 for a direct mouse, joystick or webcam option) = right; -1 = a step of a
// sequence answer was taken; 0 = the action means nothing for the item; -2 = sound level undecided.
#include "core/codis.h"
#include "core/model.h"
#include "player/estat_jugador.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// What the evaluators, the dispatch, the timers and chaining ask of the run. Every member has a neutral
// default, so an output overrides only what it stands for.
class SortidaResposta {
public:
    virtual ~SortidaResposta() = default;
    // Media: plays an entry; "" closes the open medium.
    virtual void reproduir_fitxer(const std::string& /*entrada*/) {}
    // Whether a medium started may still be open.
    virtual bool medi_obert() const { return false; }
    // The wrong-step sound: plays it and waits for its length without handling events.
    virtual void reproduir_i_esperar(const std::string& /*fitxer*/) {}
    // A completed sequence: Label_par back to automatic size and hidden, the winner picture hidden.
    virtual void serie_completa() {}
    // Reactions and stimuli.
    virtual void engegar_reforc(int /*item*/) {}
    virtual void engegar_reaccio_mal(int /*item*/) {}
    virtual void engegar_serie_be(int /*item*/) {}
    virtual void presentar_estimul(int /*item*/, int /*variant*/) {}
    virtual void buscar_estimul() {}
    virtual void pantalla_prepara() {}
    // The polled devices clear the stimulus picture, the word, the winner and the background first.
    virtual void netejar_pantalla() {}
    // The window: minimised after a right answer in the waiting mode.
    virtual void minimitzar() {}
    virtual void atrapa_si() {}
    virtual void atrapa_no() {}
    // The home action.
    virtual void engegar_home() {}

    // The timers and chaining.
    // The middle click that takes the focus back: the pointer to the middle, the window in front, a short hold.
    virtual void focus() {}
    virtual void exercici_atura() {}
    virtual void engegar_exercici() {}
    // Replaces the current exercise by the file (the caller stops the run before and starts it after).
    virtual void carregar_qbl(const std::string& /*cami*/) {}
    // True while the menu bar is shown or another of the program's windows is loaded: the device pollers then
    // keep quiet.
    virtual bool finestra_ocupada() { return false; }
    // Movement by zone: every zone's movement percentage and zona_mes_moviment, after a movement step.
    virtual void moviment_zones_zeb() {}
    // The report of the run that has just stopped (shows its log in a box when the automatic report is on).
    virtual void prep_informe() {}
    // Plays one reaction line with a time limit in seconds.
    virtual void executar_reaccio(const std::string& /*linia*/, float /*limit*/) {}
    // Opens the general menu at a first-entry offset, as a new run; closes the start window.
    virtual void menu_engegar(int /*desplacament*/) {}
    virtual void descarregar_inici() {}
};

// The sound levels the engine reports (0..128): the last one, and the two slots of the two-level test.
struct NivellsSo {
    int16_t nivell_so_actual = 0;
    std::array<int16_t, 2> nivells_so{};
    int16_t nivell_so_torn = 0;
};

struct ContextAvaluacio {
    Model& m;
    EstatTorn& t;
    NivellsSo& nivells;
    SortidaResposta& s;
};

// Raises a report counter; it stops at the largest value rather than wrap.
void sumar(int32_t& comptador, int32_t quant = 1);

// The sequence-step rule on its own: `codi` is the device's code for this event (`codi_alternatiu`, when not
// empty, is a second code that also fits, as a recognised sound's code). Returns the item on completion, -1
// for a step taken (right or wrong), 0 for a wrong first step. Does nothing and gives 0 when the item is not
// answered by a sequence.
int16_t pas_serie(ContextAvaluacio& c, const ItemExercici& it, int item, std::string_view codi,
                  const std::string& paraula, std::string_view codi_alternatiu = {});
// The next expected step: the three characters of serie after those already entered ("" past the end).
std::string pas_seguent(const EstatTorn& t, const ItemExercici& it);

int16_t avaluar_teclat(ContextAvaluacio& c, int item, int tecla);
// boto: 1 left, 2 right, -1 pointer movement; x, y in window pixels.
int16_t avaluar_ratoli(ContextAvaluacio& c, int item, int boto, float x, float y);
// estat: the joystick state text (directions, then pressed buttons); joystick: its number.
int16_t avaluar_joystick(ContextAvaluacio& c, int item, std::string_view estat, int joystick);
int16_t avaluar_micro(ContextAvaluacio& c, int item);
// w: the webcam's settings and last measure (the device service's); x, y: the colour marker in screen pixels
// (0, 0 = nothing seen).
int16_t avaluar_webcam_mrx(ContextAvaluacio& c, const AjustosWebcam& w, int item, int x, int y);
// pixels: the tracker's counts at its last movement step.
int16_t avaluar_webcam_zeb(ContextAvaluacio& c, const AjustosWebcam& w, int item, const PixelsWebcam& pixels);
int16_t avaluar_rfid(ContextAvaluacio& c, int item, std::string_view targeta);

// The level classifier: 1 right, 0 too loud, 2 undecided. Mode 0 judges nivell_so_actual; mode 1 both slots,
// which it then resets with the turn.
int16_t f_so(NivellsSo& n, int16_t inferior, int16_t superior, int mode);

// The dispatch's parts that every device handler shares.

// n_respostes + 1; a question still unanswered stops being one.
void comptar_resposta(ContextAvaluacio& c);

enum class FinalReaccio { continuar, minimitzat };

struct ParametresReaccio {
    std::string paraula_actual; // device word with a current item ("Teclat", "ratoli", ...)
    std::string paraula_lliure; // device word in free mode ("teclat", "ratoli", ...)
    // Keyboard and cards: the screen is prepared before the reaction of a sequence's first step.
    bool preparar_primer_pas = false;
    // Mouse: a sequence step in free mode makes its item the current one.
    bool lliure_fa_actual = false;
};

// A right answer: flag_estimular cleared, the device word, n_be, the good sound and the good reaction.
void reaccio_encert(ContextAvaluacio& c, int item, const std::string& paraula);
// After a right answer to the current item: the waiting mode minimises the window (atrapa_no done), otherwise
// the next stimulus is looked for.
FinalReaccio seguir_encert(ContextAvaluacio& c);

// An answer being judged and reacted to. A reaction's waits handle the events that came meanwhile, so an answer
// can be judged inside the reaction to an earlier one; a pupil answering faster than the reactions last would
// nest one more on every answer, and the program's stack and memory would grow for as long as the run went on.
// Up to `maxim` answers are judged one inside another; an answer beyond that is counted but not judged.
class RespostaEnCurs {
public:
    static constexpr int maxim = 3;
    RespostaEnCurs() { ++obertes(); }
    ~RespostaEnCurs() { --obertes(); }
    RespostaEnCurs(const RespostaEnCurs&) = delete;
    RespostaEnCurs& operator=(const RespostaEnCurs&) = delete;
    static bool cap_mes() { return obertes() >= maxim; }

private:
    static int& obertes()
    {
        static int n = 0;
        return n;
    }
};

// Evaluates the answer against the current item or, with none, against every item in turn, and reacts.
// `avaluar(item)` is the device's evaluator. `minimitzat` means the handler must end now (atrapa_no done).
// Nothing is judged while RespostaEnCurs::maxim answers are already in progress.
FinalReaccio avaluar_i_reaccionar(ContextAvaluacio& c, const ParametresReaccio& p,
                                  const std::function<int16_t(int)>& avaluar);

// The whole dispatch of a polled or event device (joystick, sound level, webcam, cards): atrapa_si, screen
// cleared when asked, home test (when `codi_home` is given), counted, evaluated, atrapa_no. The menus and
// windows gate is the caller's.
struct ParametresDespatx {
    ParametresReaccio reaccio;
    bool netejar_pantalla = false;
    std::optional<std::string> codi_home; // the device's code, compared with home_accio
};
void despatxar_resposta(ContextAvaluacio& c, const ParametresDespatx& p, const std::function<int16_t(int)>& avaluar);
