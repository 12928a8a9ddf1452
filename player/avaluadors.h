#pragma once
// The answer evaluators and the answer dispatch. Every input device of the player turns what the pupil did
// into an answer, an evaluator judges it against one item, and the dispatch counts it and decides the reaction.
// They are plain functions over ContextAvaluacio (the model and the run state) that return decisions as values,
// so that tests judge answers with no window; the run (player/partida.h) carries the decisions out.
#include "core/codis.h"
#include "core/model.h"
#include "player/estat_jugador.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
};

// A sound a decision plays: the good or wrong step's sound (the wrong one is waited for, handling no events).
struct SoDecidit {
    std::string fitxer;
    bool esperar = false;
    bool operator==(const SoDecidit&) const = default;
};

// What an answer comes to for one item.
enum class Veredicte : int8_t {
    cap,     // the action means nothing for the item (or is a wrong first step)
    encert,  // right
    pas,     // a step of a sequence answer was taken (right or wrong)
    indecis, // the sound level is undecided yet
};

// An evaluator's decision. The sequence's own bookkeeping (the steps entered, the step counters) is done as it
// is judged, since the next step depends on it; what is heard and seen is left to whoever carries it out: first
// the steps' sounds in order, then, when a sequence was completed, Label_par and the winner picture put away.
struct Decisio {
    Veredicte veredicte = Veredicte::cap;
    // encert: the item's number, or 1 for a direct mouse, joystick or webcam option.
    int16_t item = 0;
    std::vector<SoDecidit> sons{};
    bool serie_completa = false;
    bool operator==(const Decisio&) const = default;
};

// Raises a report counter; it stops at the largest value rather than wrap.
void sumar(int32_t& comptador, int32_t quant = 1);

// The sequence-step rule on its own: `codi` is the device's code for this event (`codi_alternatiu`, when not
// empty, is a second code that also fits, as a recognised sound's code). Right (the item) on completion, a step
// for a step taken (right or wrong), cap for a wrong first step. Does nothing and gives cap when the item is not
// answered by a sequence.
Decisio pas_serie(ContextAvaluacio& c, const ItemExercici& it, int item, std::string_view codi,
                  const std::string& paraula, std::string_view codi_alternatiu = {});
// The next expected step: the three characters of serie after those already entered ("" past the end).
std::string pas_seguent(const EstatTorn& t, const ItemExercici& it);

Decisio avaluar_teclat(ContextAvaluacio& c, int item, int tecla);
// boto: 1 left, 2 right, -1 pointer movement; x, y in window pixels.
Decisio avaluar_ratoli(ContextAvaluacio& c, int item, int boto, float x, float y);
// estat: the joystick state text (directions, then pressed buttons); joystick: its number.
Decisio avaluar_joystick(ContextAvaluacio& c, int item, std::string_view estat, int joystick);
Decisio avaluar_micro(ContextAvaluacio& c, int item);
// w: the webcam's settings and last measure (the device service's); x, y: the colour marker in screen pixels
// (0, 0 = nothing seen).
Decisio avaluar_webcam_mrx(ContextAvaluacio& c, const AjustosWebcam& w, int item, int x, int y);
// pixels: the tracker's counts at its last movement step.
Decisio avaluar_webcam_zeb(ContextAvaluacio& c, const AjustosWebcam& w, int item, const PixelsWebcam& pixels);
Decisio avaluar_rfid(ContextAvaluacio& c, int item, std::string_view targeta);

// The level classifier: 1 right, 0 too loud, 2 undecided. Mode 0 judges nivell_so_actual; mode 1 both slots,
// which it then resets with the turn.
int16_t f_so(NivellsSo& n, int16_t inferior, int16_t superior, int mode);

// The dispatch's parts that every device handler shares.

// n_respostes + 1; a question still unanswered stops being one.
void comptar_resposta(ContextAvaluacio& c);

// minimitzat: the window was minimised to wait; aturada: an Esc kept while the reaction played stopped the run.
enum class FinalReaccio { continuar, minimitzat, aturada };

struct ParametresReaccio {
    std::string paraula_actual; // device word with a current item ("Teclat", "ratoli", ...)
    std::string paraula_lliure; // device word in free mode ("teclat", "ratoli", ...)
    // Keyboard and cards: the screen is prepared before the reaction of a sequence's first step.
    bool preparar_primer_pas = false;
    // Mouse: a sequence step in free mode makes its item the current one.
    bool lliure_fa_actual = false;
};

// The reaction an answer comes to.
enum class Reaccio : int8_t { cap, encert, error, pas };

// The dispatch's decision. Whoever carries it out plays the evaluation's step sounds in order (the wrong one
// waited for), puts the completed sequence's pictures away, then: encert plays `so` and the item's good reaction
// and, with `seguir`, goes on to the next stimulus or the minimised wait; error plays `so`, the item's wrong
// reaction and presents the current stimulus again; pas prepares the screen when asked and plays the sequence's
// good step (then makes the item the current one when asked).
struct Resposta {
    Reaccio reaccio = Reaccio::cap;
    int item = 0;
    std::vector<SoDecidit> sons{};
    bool serie_completa = false;
    std::string so{};
    bool seguir = false;
    bool preparar = false;
    bool fer_actual = false;
    bool operator==(const Resposta&) const = default;
};

// A right answer: flag_estimular cleared, the device word, n_be counted; the good sound and reaction to play.
Resposta reaccio_encert(ContextAvaluacio& c, int item, const std::string& paraula);

// Carries a decision out: the run.
class ExecutorRespostes {
public:
    virtual ~ExecutorRespostes() = default;
    // Anything but `continuar` means the handler must end now (atrapa_no done).
    virtual FinalReaccio executar(const Resposta& r) = 0;
};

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

// Evaluates the answer against the current item or, with none, against every item in turn, counts it and
// decides the reaction. `avaluar(item)` is the device's evaluator.
Resposta decidir_resposta(ContextAvaluacio& c, const ParametresReaccio& p, const std::function<Decisio(int)>& avaluar);
// Decides and has `x` carry the decision out. Nothing is judged while RespostaEnCurs::maxim answers are already
// in progress.
FinalReaccio avaluar_i_reaccionar(ContextAvaluacio& c, ExecutorRespostes& x, const ParametresReaccio& p,
                                  const std::function<Decisio(int)>& avaluar);
