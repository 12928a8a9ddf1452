// The report viewer's watch decides from what it sees: when the main window gives way to the viewer's window,
// when it takes its place back, and when it leaves things as they are.
#include "player/visor_extern.h"

#include "support/taula_passos.h"

#include <gtest/gtest.h>

#include <ostream>
#include <tuple>

void PrintTo(PasVisor p, std::ostream* os)
{
    switch (p) {
    case PasVisor::esperar: *os << "esperar"; return;
    case PasVisor::cedir: *os << "cedir"; return;
    case PasVisor::tornar: *os << "tornar"; return;
    case PasVisor::deixar: *os << "deixar"; return;
    }
    *os << "PasVisor(" << static_cast<int>(p) << ")";
}

namespace {

TEST(PasVisor, CadaVistaElSeuPas)
{
    const EstatVisor cap{};
    const EstatVisor cedida{7, false};
    const EstatVisor vista{7, true};
    auto mirada = [](uint32_t finestra, bool al_davant) {
        VistaVisor v;
        v.finestra = finestra;
        v.al_davant = al_davant;
        return v;
    };
    auto acabat = [](bool fallit, bool esgotat) {
        VistaVisor v;
        v.acabat = true;
        v.fallit = fallit;
        v.temps_esgotat = esgotat;
        return v;
    };
    VistaVisor acabat_despres_duna_finestra = acabat(false, false);
    acabat_despres_duna_finestra.mostrada = true;
    VistaVisor amb_teclat = mirada(7, true);
    amb_teclat.teclat = true;
    VistaVisor represa = mirada(7, false);
    represa.cessio = false;
    VistaVisor acabat_amb_finestra = mirada(7, true);
    acabat_amb_finestra.acabat = true;
    const struct {
        const char* cas;
        EstatVisor estat;
        VistaVisor vista;
        PasVisor pas;
        EstatVisor despres;
    } casos[] = {
        {"a run took the front back", vista, represa, PasVisor::deixar, vista},
        {"nothing shown yet", cap, VistaVisor{}, PasVisor::esperar, cap},
        {"its window shows", cap, mirada(7, true), PasVisor::cedir, cedida},
        // Asked for the keyboard again, it would take it back from where the teacher clicked meanwhile.
        {"its window shows in front with the keyboard", cap, amb_teclat, PasVisor::esperar, vista},
        {"given way to, not yet in front", cedida, mirada(7, false), PasVisor::cedir, cedida},
        {"in front", cedida, mirada(7, true), PasVisor::esperar, vista},
        // The teacher's own stacking after that is not undone.
        {"seen in front, then covered", vista, mirada(7, false), PasVisor::esperar, vista},
        {"another window of it shows", vista, mirada(9, false), PasVisor::cedir, EstatVisor{9, false}},
        {"its window hidden while it runs", vista, VistaVisor{}, PasVisor::esperar, vista},
        {"ended, its window still there", vista, acabat_amb_finestra, PasVisor::esperar, vista},
        {"ended and its window gone", vista, acabat(false, false), PasVisor::tornar, vista},
        // Shown and closed between two looks.
        {"ended and its window gone, never seen in a look", cap, acabat_despres_duna_finestra, PasVisor::tornar, cap},
        {"the opener failed", cap, acabat(true, false), PasVisor::tornar, cap},
        {"the opener ended well, a window may still come", cap, acabat(false, false), PasVisor::esperar, cap},
        {"the opener handed the file elsewhere", cap, acabat(false, true), PasVisor::deixar, cap},
    };
    prova::comprovar_passos(casos, pas_visor,
                            [](const EstatVisor& e) { return std::make_tuple(e.finestra, e.vista_al_davant); });
}

} // namespace
