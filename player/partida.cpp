#include "player/partida.h"

#include "core/ajustos.h"
#include "core/model.h"
#include "core/programes_externs.h"
#include "core/reproduir.h"
#include "devices/serveis_dispositius.h"
#include "platform/mci.h"
#include "player/informe.h"

Partida::Partida(Model& model, ServeisDispositius& dispositius, Caixes& caixes, programes::Programes& programes,
                 Punter& punter, mci::Mci& mci, PantallaPartida& pantalla, FinestraPartida& finestra,
                 VistaPartida& vista, Presentacions* presentacions)
    : m_(model), d_(dispositius), caixes_(caixes), programes_(programes), mci_(mci), pantalla_(pantalla),
      finestra_(finestra), vista_(vista), presentacions_(presentacions),
      execucio_(model, torn_, dispositius, pantalla, finestra, rellotges_, *this, caixes, punter),
      escenari_(model, torn_, pantalla, *this, punter, mci), encadenament_(model, torn_, torn_, caixes, *this, punter),
      temporitzadors_(model, torn_, torn_, nivells_, pantalla, finestra, rellotges_, dispositius, *this, punter)
{
}

void Partida::connectar() { temporitzadors_.connectar(); }

void Partida::copiar_xarxa()
{
    const EstatConnexions& con = d_.estat();
    AjustosXarxa& x = torn_.xarxa;
    x.nom_xarxa = con.nom_xarxa;
    static_cast<ImatgesXarxa&>(x) = con.imatges_xarxa;
}

void Partida::reproduir(const std::string& entrada) { ::reproduir(mci_, entrada); }

int64_t Partida::executar_programa(const std::string& fitxer, int mode)
{
    return ::executar_programa(programes_, fitxer, static_cast<int16_t>(mode)).value_or(0);
}

void Partida::tancar_finestra(int64_t finestra) { ::tancar_finestra(programes_, static_cast<int32_t>(finestra)); }

bool Partida::finestra_existeix(int64_t finestra)
{
    return finestra_viva(programes_, static_cast<int32_t>(finestra));
}

void Partida::situar_text_zona(int zona)
{
    const auto& zp = m_.execucio.zones_pantalla;
    if (zona < 1 || static_cast<size_t>(zona) >= zp.size())
        return;
    pantalla_.situar_text_zona(m_, zona, zp[static_cast<size_t>(zona)]);
}

std::string Partida::ajustar_text(const std::string& text, int32_t amplada_twips)
{
    return pantalla_.ajustar_text(m_, text, amplada_twips);
}

void Partida::enviar_xarxa(const std::string& text) { m_.serveis.enviar(text); }

void Partida::activar_t_estimular()
{
    if (!rellotges_.t_estimular.isActive())
        rellotges_.t_estimular.start();
}

int Partida::interval_t_estimular() { return rellotges_.t_estimular.interval(); }

void Partida::reproduir_fitxer(const std::string& entrada) { ::reproduir_fitxer(mci_, entrada); }

bool Partida::medi_obert() const { return !mci_.media_obert().empty(); }

void Partida::serie_completa()
{
    pantalla_.tancar_text();
    pantalla_.amagar_guanyador();
}

// The station's network name and winner pictures are read with the settings, before any run; the stage
// presents with the ones of the moment.
void Partida::buscar_estimul()
{
    vista_.buscant_estimul();
    copiar_xarxa();
    escenari_.buscar_estimul();
}

void Partida::engegar_consigna()
{
    copiar_xarxa();
    escenari_.engegar_consigna();
}

void Partida::netejar_pantalla()
{
    pantalla_.amagar_superposats();
    pantalla_.buidar_imatge();
    pantalla_.posar_color(color_windows(m_.color_fons));
}

void Partida::minimitzar()
{
    finestra_.minimitzar();
}

void Partida::moviment_zones_zeb()
{
    ::moviment_zones_zeb(d_.seguidor(), m_, finestra_.mida_pantalla());
}

void Partida::prep_informe() { ::prep_informe(torn_.informe, torn_.informe_detall, caixes_); }
