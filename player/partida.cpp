/*
 * Carries out what an answer decided and passes the stage's requests on to the media layer, the
 * outside programs, the network and the window. An answer enters through executar, which has
 * reaccionar play its sounds and start its reaction; a right answer may go on to seguir_encert,
 * which minimises the window or looks for the next stimulus. The parts share one run state, torn_,
 * and copiar_xarxa refreshes its network settings before a search or an instruction. The
 * FinalReaccio handed back tells the caller whether the run goes on, was minimised or stopped.
 */
#include "player/partida.h"

#include "core/ajustos.h"
#include "core/model.h"
#include "core/programes_externs.h"
#include "core/reproduir.h"
#include "devices/serveis_dispositius.h"
#include "platform/mci.h"

// Each part is handed the parts that own what it asks for. Some are handed before they are built (the run control
// gets the stage and the timers, the stage gets chaining): only references are kept, none used before the run
// object is whole.
Partida::Partida(Model& model, FinestraExercici& finestra_exercici, ServeisDispositius& dispositius,
                 const Serveis& serveis, Caixes& caixes, programes::Programes& programes, Punter& punter,
                 mci::Mci& mci, Final& final, PantallaPartida& pantalla, FinestraPartida& finestra, VistaPartida& vista,
                 EstatMenu& estat_menu, Presentacions* presentacions)
    : m_(model), d_(dispositius), programes_(programes), mci_(mci), pantalla_(pantalla), finestra_(finestra),
      vista_(vista), presentacions_(presentacions),
      execucio_(model, torn_, dispositius, pantalla, finestra, rellotges_, vista, *this, escenari_, temporitzadors_,
                mci, caixes, punter),
      escenari_(model, torn_, pantalla,
                RolsEscenari{*this, *this, *this, *this, execucio_, encadenament_, vista, final, rellotges_.t_estimular,
                             presentacions},
                punter, mci, estat_menu),
      encadenament_(model, torn_, torn_, caixes, execucio_, escenari_.reaccions(), vista, punter, estat_menu,
                    finestra_exercici, dispositius, serveis),
      temporitzadors_(model, torn_, torn_, nivells_, pantalla, finestra, rellotges_, dispositius, *this, execucio_,
                      encadenament_, *this, escenari_.estimuls(), escenari_.reaccions(), vista, execucio_, punter)
{
}

void Partida::connectar() { temporitzadors_.connectar(); }

void Partida::copiar_xarxa()
{
    const EstatConnexions& con = d_.estat();
    AjustosXarxa& x = torn_.xarxa;
    x.nom_xarxa = con.nom_xarxa;
    x.servidor_xarxa = d_.dispositius().servidor_xarxa;
    // Assigning through the ImatgesXarxa base replaces just that part of x; the name and server
    // set above stay.
    static_cast<ImatgesXarxa&>(x) = con.imatges_xarxa;
}

// The leading :: reaches the free function. Inside the class the bare name finds this one-argument
// member, and the call would not compile.
void Partida::reproduir(const std::string& entrada) { ::reproduir(mci_, entrada); }

int64_t Partida::executar_programa(const std::string& fitxer, int mode)
{
    // A start that yields no value comes back as 0, so the stage gets a plain number.
    return ::executar_programa(programes_, fitxer, static_cast<int16_t>(mode)).value_or(0);
}

void Partida::tancar_finestra(int64_t finestra) { ::tancar_finestra(programes_, static_cast<int32_t>(finestra)); }

bool Partida::finestra_existeix(int64_t finestra)
{
    return finestra_viva(programes_, static_cast<int32_t>(finestra));
}

void Partida::situar_text_zona(int zona)
{
    const auto& zp = torn_.execucio.zones_pantalla;
    // Zones count from 1 and index the list directly, so slot 0 is not used: with a size of 5,
    // zones 1 to 4 pass, and an empty list turns every zone away.
    if (zona < 1 || static_cast<size_t>(zona) >= zp.size())
        return;
    pantalla_.situar_text_zona(m_, zona, zp[static_cast<size_t>(zona)]);
}

std::string Partida::ajustar_text(const std::string& text, int32_t amplada_twips)
{
    return pantalla_.ajustar_text(m_, text, amplada_twips);
}

void Partida::enviar_xarxa(const std::string& text) { d_.xarxa().enviar_xarxa(text); }

void Partida::reproduir_fitxer(const std::string& entrada) { ::reproduir_fitxer(mci_, entrada); }

void Partida::serie_completa()
{
    pantalla_.tancar_text();
    pantalla_.amagar_guanyador();
}

FinalReaccio Partida::executar(const Resposta& r)
{
    // The result is held while the answers are reopened. A false from obrir_respostes overrides
    // it, so even a minimised outcome is then reported as stopped.
    const FinalReaccio f = reaccionar(r);
    // Whatever came of it, the answers are not left shut out (a reaction with no item after it).
    if (!escenari_.pantalla().obrir_respostes())
        return FinalReaccio::aturada;
    return f;
}

FinalReaccio Partida::reaccionar(const Resposta& r)
{
    ReaccionsEscena& reaccions = escenari_.reaccions();
    PantallaEscena& pantalla = escenari_.pantalla();
    // These sounds go in list order, ahead of the reaction; one marked esperar holds up the rest
    // until its call returns.
    for (const SoDecidit& so : r.sons) {
        if (so.esperar)
            reaccions.reproduir_i_esperar(so.fitxer);
        else
            ::reproduir_fitxer(mci_, so.fitxer);
    }
    // Done ahead of the switch, so the label and the winner's picture are hidden before a reaction
    // starts.
    if (r.serie_completa)
        serie_completa();
    switch (r.reaccio) {
    case Reaccio::cap: break;
    case Reaccio::pas:
        if (r.preparar)
            escenari_.pantalla().pantalla_prepara();
        // item_actual moves to the new item only after this call returns; until then it still
        // holds the earlier one.
        reaccions.engegar_serie_be(r.item);
        if (r.fer_actual)
            torn_.execucio.item_actual = static_cast<int16_t>(r.item);
        break;
    case Reaccio::error:
        if (!r.so.empty())
            ::reproduir_fitxer(mci_, r.so);
        reaccions.engegar_reaccio_mal(r.item);
        // An Esc pressed during the reaction stops the run before anything more is shown.
        if (!pantalla.fer_tecla_pendent())
            return FinalReaccio::aturada;
        // A wrong answer does not advance the run: the current item and variant are presented
        // again once the reaction is over.
        escenari_.estimuls().presentar_estimul(torn_.execucio.item_actual, torn_.variant_actual);
        break;
    case Reaccio::encert:
        if (!r.so.empty())
            ::reproduir_fitxer(mci_, r.so);
        reaccions.engegar_reforc(r.item);
        if (!pantalla.fer_tecla_pendent())
            return FinalReaccio::aturada;
        // Without seguir the right answer ends here, and no next stimulus is looked for.
        if (r.seguir)
            return seguir_encert();
        break;
    }
    return FinalReaccio::continuar;
}

FinalReaccio Partida::seguir_encert()
{
    // In this mode no stimulus is looked for here: the input trap goes off first, then the window
    // is minimised, and flag_estimular is left at -1. Any other mode searches at once.
    if (m_.modus_finestra == 1) {
        execucio_.atrapa_no();
        finestra_.minimitzar();
        torn_.flag_estimular = -1;
        return FinalReaccio::minimitzat;
    }
    buscar_estimul();
    return FinalReaccio::continuar;
}

void Partida::presentar_estimul_servidor(int item, int variant)
{
    // Closed before presenting, because closing afterwards could cut off a medium the new item had
    // just opened.
    tancar_medi_obert(mci_);
    escenari_.estimuls().presentar_estimul(item, variant);
}

// The station's network name and winner pictures are read with the settings, before any run; the stage
// presents with the ones of the moment.
void Partida::buscar_estimul()
{
    vista_.buscant_estimul();
    copiar_xarxa();
    escenari_.estimuls().buscar_estimul();
}

void Partida::engegar_consigna()
{
    copiar_xarxa();
    escenari_.estimuls().engegar_consigna();
}
