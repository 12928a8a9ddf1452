#include "player/visor_extern.h"

#include "platform/finestres.h"

namespace {

constexpr int interval_mirada_ms = 200;
// How long what an opener that ended well started is given to show its window.
constexpr int espera_finestra_ms = 20000;

} // namespace

DecisioVisor pas_visor(EstatVisor e, const VistaVisor& v)
{
    if (!v.cessio)
        return {PasVisor::deixar, e};
    if (v.finestra == 0) {
        // It has ended and its window is gone (seen or not), or none will come: the main window's place and keys
        // are its own again. A window gone while the viewer runs may come back (a first window makes way for the
        // next, a window is minimised and shown again).
        if ((v.acabat && (e.finestra != 0 || v.mostrada)) || v.fallit)
            return {PasVisor::tornar, e};
        // An opener that ended well and showed nothing of its own handed the file on: the window it went to is
        // not known, and is left where it is.
        return {v.temps_esgotat ? PasVisor::deixar : PasVisor::esperar, e};
    }
    if (v.finestra != e.finestra) {
        e.finestra = v.finestra;
        e.vista_al_davant = v.al_davant && v.teclat;
        return {e.vista_al_davant ? PasVisor::esperar : PasVisor::cedir, e};
    }
    if (e.vista_al_davant)
        return {PasVisor::esperar, e};
    e.vista_al_davant = v.al_davant;
    return {v.al_davant ? PasVisor::esperar : PasVisor::cedir, e};
}

VisorExtern::VisorExtern(programes::Programes& programes) : programes_(programes)
{
    mirada_.setInterval(interval_mirada_ms);
    QObject::connect(&mirada_, &QTimer::timeout, &mirada_, [this] { mirar(); });
}

void VisorExtern::seguir(programes::Handle h)
{
    RegistreFinestres& registre = RegistreFinestres::actual();
    // The main window leaves its layer before the viewer's window appears, which then maps in front of it.
    registre.cedir_davant(0);
    cessio_ = registre.cessio();
    h_ = h;
    estat_ = {};
    acabat_fa_.invalidate();
    deixar_mostrades();
    if (!cessio_) {
        mirada_.stop(); // no window system to give way in
        return;
    }
    // Before the viewer's window can appear. A look as soon as a window appears: the viewer's is given way to
    // before the teacher can click anywhere else.
    mostrades_ = std::make_unique<FinestresMostrades>();
    QObject::connect(mostrades_.get(), &FinestresMostrades::mapada_alguna, &mirada_, [this] {
        if (mirada_.isActive())
            mirar();
    });
    if (!mirada_.isActive())
        mirada_.start();
}

void VisorExtern::mirar()
{
    RegistreFinestres& registre = RegistreFinestres::actual();
    const std::optional<FinestresPrograma> f = finestres_programa(programes_.grup(h_));
    VistaVisor v;
    v.cessio = f && registre.cessio() == cessio_;
    if (f) {
        v.finestra = f->finestra;
        v.al_davant = f->finestra_al_davant;
        v.teclat = f->finestra_teclat;
    }
    v.acabat = !programes_.viu(h_);
    if (v.acabat) {
        const std::optional<int> codi = programes_.codi_final(h_);
        v.fallit = codi && *codi != 0;
        if (!acabat_fa_.isValid())
            acabat_fa_.start();
        v.temps_esgotat = acabat_fa_.hasExpired(espera_finestra_ms);
        if (v.finestra == 0 && estat_.finestra == 0)
            v.mostrada = mostrades_->del_grup(programes_.grup(h_)) != 0;
    }
    const DecisioVisor d = pas_visor(estat_, v);
    estat_ = d.estat;
    switch (d.pas) {
    case PasVisor::esperar:
        return;
    case PasVisor::cedir:
        registre.cedir_davant(estat_.finestra);
        return;
    case PasVisor::tornar:
        registre.donar_focus_principal();
        break;
    case PasVisor::deixar:
        break;
    }
    mirada_.stop();
    deixar_mostrades();
    h_ = 0;
}

void VisorExtern::deixar_mostrades()
{
    // A look may have come from its signal.
    if (mostrades_)
        mostrades_.release()->deleteLater();
}
