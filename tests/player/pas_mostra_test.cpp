// The slide show's watch decides from what it sees: when the show's window is activated again, when the keyboard
// leaves it and comes back (only once LibreOffice has handled the move before, as often as it takes), and when the
// show is seen, its time counting from then.
#include "player/presentacions.h"

#include "support/taula_passos.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <tuple>

void PrintTo(PasMostra p, std::ostream* os)
{
    switch (p) {
    case PasMostra::esperar: *os << "esperar"; return;
    case PasMostra::cedir: *os << "cedir"; return;
    case PasMostra::teclat_fora: *os << "teclat_fora"; return;
    case PasMostra::teclat_dins: *os << "teclat_dins"; return;
    case PasMostra::mostrada: *os << "mostrada"; return;
    }
    *os << "PasMostra(" << static_cast<int>(p) << ")";
}

namespace {

// A look at `ara_ms` at the show's window 7, in front with the keyboard, its program waiting for events.
VistaMostra mirada(int64_t ara_ms)
{
    VistaMostra v;
    v.ara_ms = ara_ms;
    v.finestra = 7;
    v.al_davant = true;
    v.teclat = true;
    v.quieta = true;
    return v;
}

template <typename Canvi>
VistaMostra mirada(int64_t ara_ms, Canvi canvi)
{
    VistaMostra v = mirada(ara_ms);
    canvi(v);
    return v;
}

TEST(PasMostra, CadaVistaElSeuPas)
{
    // Found at 1000 ms and given the front; the keyboard last moved at 1000 ms.
    const EstatMostra trobada{.finestra = 7, .cedida_ms = 1000, .pas_ms = 1000};
    EstatMostra quieta_un_cop = trobada;
    quieta_un_cop.quieta = 1;
    EstatMostra fora = trobada;
    fora.teclat_fora = true;
    fora.traspassos = 1;
    EstatMostra fora_llegida = fora;
    fora_llegida.quieta = 1;
    EstatMostra cinquena = trobada;
    cinquena.traspassos = 5;
    cinquena.quieta = 1;

    auto ocupada = [](VistaMostra& v) { v.quieta = false; };
    auto sense_teclat = [](VistaMostra& v) { v.teclat = false; };
    auto dibuixada = [](VistaMostra& v) { v.dibuixada = true; };
    auto tapada = [](VistaMostra& v) { v.al_davant = false; };
    auto no_se_sap = [](VistaMostra& v) { v.quieta.reset(); };

    auto amb = [](EstatMostra e, auto canvi) {
        canvi(e);
        return e;
    };
    const struct {
        const char* cas;
        EstatMostra estat;
        VistaMostra vista;
        PasMostra pas;
        EstatMostra despres;
    } casos[] = {
        {"no window over the screen yet", EstatMostra{}, VistaMostra{}, PasMostra::esperar, EstatMostra{}},
        // Activated once found, in front already or not.
        {"its window found", EstatMostra{}, mirada(1000, ocupada), PasMostra::cedir, trobada},
        {"another window of it", amb(fora, [](EstatMostra& e) { e.finestra = 9; }), mirada(1000, ocupada),
         PasMostra::cedir, trobada},
        {"under the run's window a moment", trobada, mirada(1200, tapada), PasMostra::esperar, quieta_un_cop},
        {"under the run's window a while", trobada, mirada(1250, tapada), PasMostra::cedir,
         amb(trobada, [](EstatMostra& e) { e.cedida_ms = e.pas_ms = 1250; })},
        {"drawn in front", trobada, mirada(1100, dibuixada), PasMostra::mostrada, quieta_un_cop},
        // Its program still setting the show up: no move would reach the show.
        {"its program busy", trobada, mirada(9000, ocupada), PasMostra::esperar, trobada},
        {"its program waiting at one look", trobada, mirada(1600, ocupada), PasMostra::esperar, trobada},
        {"waiting at two looks, too soon", quieta_un_cop, mirada(1400), PasMostra::esperar,
         amb(trobada, [](EstatMostra& e) { e.quieta = 2; })},
        {"waiting at two looks, undrawn", quieta_un_cop, mirada(1500), PasMostra::teclat_fora,
         amb(fora, [](EstatMostra& e) { e.pas_ms = 1500; })},
        // As often as it takes: the keyboard's first moves may reach a show not set up yet.
        {"undrawn after a fifth return", cinquena, mirada(1500), PasMostra::teclat_fora,
         amb(cinquena, [](EstatMostra& e) {
             e.pas_ms = 1500;
             e.quieta = 0;
             e.teclat_fora = true;
             e.traspassos = 6;
         })},
        {"nobody gave it the keyboard", quieta_un_cop, mirada(1500, sense_teclat), PasMostra::teclat_dins,
         amb(trobada, [](EstatMostra& e) { e.pas_ms = 1500; })},
        // A leave and a return that reach it together are no change.
        {"left, its program has not handled it", fora, mirada(5000, [](VistaMostra& v) {
             v.teclat = false;
             v.quieta = false;
         }),
         PasMostra::esperar, fora},
        {"left, handled at one look", fora, mirada(1100, sense_teclat), PasMostra::esperar, fora_llegida},
        {"left, handled at two looks", fora_llegida, mirada(1100, sense_teclat), PasMostra::teclat_dins,
         amb(fora, [](EstatMostra& e) {
             e.teclat_fora = false;
             e.pas_ms = 1100;
         })},
        {"left, given back by another", fora, mirada(1050), PasMostra::esperar,
         amb(fora, [](EstatMostra& e) {
             e.teclat_fora = false;
             e.pas_ms = 1050;
         })},
        {"left, drawn meanwhile", fora, mirada(1010, [](VistaMostra& v) {
             v.teclat = false;
             v.dibuixada = true;
         }),
         PasMostra::teclat_dins, amb(fora, [](EstatMostra& e) {
             e.teclat_fora = false;
             e.pas_ms = 1010;
         })},
        {"left, under the run's window", fora, mirada(5000, [](VistaMostra& v) {
             v.teclat = false;
             v.al_davant = false;
             v.quieta = false;
         }),
         PasMostra::esperar, fora},
        // Where its program cannot be looked at, times stand for it.
        {"unknown program, found 2.9 s ago", trobada, mirada(3999, no_se_sap), PasMostra::esperar, trobada},
        {"unknown program, found 3 s ago", trobada, mirada(4000, no_se_sap), PasMostra::teclat_fora,
         amb(fora, [](EstatMostra& e) { e.pas_ms = 4000; })},
        {"unknown program, first leave 0.24 s ago", fora, mirada(1240, [](VistaMostra& v) {
             v.teclat = false;
             v.quieta.reset();
         }),
         PasMostra::esperar, fora},
        {"unknown program, first leave 0.25 s ago", fora, mirada(1250, [](VistaMostra& v) {
             v.teclat = false;
             v.quieta.reset();
         }),
         PasMostra::teclat_dins, amb(fora, [](EstatMostra& e) {
             e.teclat_fora = false;
             e.pas_ms = 1250;
         })},
        {"unknown program, third leave 0.9 s ago", amb(fora, [](EstatMostra& e) { e.traspassos = 3; }),
         mirada(1900, [](VistaMostra& v) {
             v.teclat = false;
             v.quieta.reset();
         }),
         PasMostra::esperar, amb(fora, [](EstatMostra& e) { e.traspassos = 3; })},
        // Where the drawing cannot be told, the show is taken as seen once the keyboard has come back once.
        {"drawing unknown, no hand-off yet", quieta_un_cop, mirada(1500, [](VistaMostra& v) {
             v.dibuix_conegut = false;
         }),
         PasMostra::teclat_fora, amb(fora, [](EstatMostra& e) { e.pas_ms = 1500; })},
        {"drawing unknown, the keyboard back", amb(trobada, [](EstatMostra& e) { e.traspassos = 1; }),
         mirada(1100, [](VistaMostra& v) { v.dibuix_conegut = false; }), PasMostra::mostrada,
         amb(trobada, [](EstatMostra& e) {
             e.traspassos = 1;
             e.quieta = 1;
         })},
    };
    prova::comprovar_passos(casos, pas_mostra, [](const EstatMostra& e) {
        return std::make_tuple(e.finestra, e.cedida_ms, e.pas_ms, e.quieta, e.teclat_fora, e.traspassos);
    });
}

} // namespace
