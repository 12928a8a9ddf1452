#include "player/partida.h"

#include "core/ajustos.h"
#include "core/model.h"
#include "core/programes_externs.h"
#include "core/reproduir.h"
#include "devices/serveis_dispositius.h"
#include "dialogs/text_zona.h"
#include "platform/mci.h"
#include "player/capa_zones.h"
#include "player/informe.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>

namespace {

// The zone labels as the zone-text placement asks for them: the text layer's label standing for the zone, taken
// back into the layer once placed.
class EtiquetesPartida : public EtiquetesZona {
public:
    explicit EtiquetesPartida(CapaTextosZona* capa) : capa_(capa) {}
    ~EtiquetesPartida() override
    {
        if (capa_ && zona_ > 0)
            capa_->prendre(zona_);
    }
    QLabel* e_zona(int16_t n) override
    {
        QLabel* e = capa_ ? capa_->etiqueta(n) : nullptr;
        if (e)
            zona_ = n;
        return e;
    }

private:
    CapaTextosZona* capa_;
    int zona_ = 0;
};

} // namespace

Partida::Partida(Model& model, ServeisDispositius& dispositius, Caixes& caixes, programes::Programes& programes,
                 Punter& punter, mci::Mci& mci, ControlsForm1& controls, VistaPartida& vista,
                 Presentacions* presentacions)
    : m_(model), d_(dispositius), caixes_(caixes), programes_(programes), mci_(mci), c_(controls), vista_(vista),
      presentacions_(presentacions),
      execucio_(model, torn_, dispositius, controls, vista, *this, escenari_, temporitzadors_, mci, caixes, punter),
      escenari_(model, torn_, controls, RolsEscenari{*this, *this, *this, *this, *this, vista, presentacions}, punter,
                mci),
      encadenament_(model, torn_, torn_, caixes, *this, *this, vista, punter),
      temporitzadors_(model, torn_, torn_, nivells_, controls, dispositius, *this, *this, *this, *this, execucio_,
                      punter)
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
    if (zona < 1 || static_cast<size_t>(zona) >= zp.size() || !c_.finestra)
        return;
    EtiquetesPartida e(c_.textos_zona);
    ::situar_text_zona(m_, e, static_cast<int16_t>(zona), zp[static_cast<size_t>(zona)], *c_.finestra);
}

std::string Partida::ajustar_text(const std::string& text, int32_t amplada_twips)
{
    return c_.finestra ? ::ajustar_text(m_, text, *c_.finestra, amplada_twips) : text;
}

void Partida::enviar_xarxa(const std::string& text) { m_.serveis.enviar(text); }

void Partida::activar_t_estimular()
{
    if (c_.t_estimular && !c_.t_estimular->isActive())
        c_.t_estimular->start();
}

int Partida::interval_t_estimular() { return c_.t_estimular ? c_.t_estimular->interval() : 100; }

void Partida::reproduir_fitxer(const std::string& entrada) { ::reproduir_fitxer(mci_, entrada); }

bool Partida::medi_obert() const { return !mci_.media_obert().empty(); }

void Partida::serie_completa()
{
    if (c_.Label_par) {
        c_.Label_par->adjustSize();
        c_.Label_par->hide();
    }
    if (c_.guanyador)
        c_.guanyador->hide();
}

FinalReaccio Partida::executar(const Resposta& r)
{
    ReaccionsEscena& reaccions = escenari_.reaccions();
    for (const SoDecidit& so : r.sons) {
        if (so.esperar)
            reaccions.reproduir_i_esperar(so.fitxer);
        else
            reproduir_fitxer(so.fitxer);
    }
    if (r.serie_completa)
        serie_completa();
    switch (r.reaccio) {
    case Reaccio::cap: break;
    case Reaccio::pas:
        if (r.preparar)
            escenari_.pantalla().pantalla_prepara();
        reaccions.engegar_serie_be(r.item);
        if (r.fer_actual)
            m_.execucio.item_actual = static_cast<int16_t>(r.item);
        break;
    case Reaccio::error:
        if (!r.so.empty())
            reproduir_fitxer(r.so);
        reaccions.engegar_reaccio_mal(r.item);
        presentar_estimul(m_.execucio.item_actual, torn_.variant_actual);
        break;
    case Reaccio::encert:
        if (!r.so.empty())
            reproduir_fitxer(r.so);
        reaccions.engegar_reforc(r.item);
        if (r.seguir)
            return seguir_encert();
        break;
    }
    return FinalReaccio::continuar;
}

FinalReaccio Partida::seguir_encert()
{
    if (m_.modus_finestra == 1) {
        execucio_.atrapa_no();
        if (c_.finestra)
            c_.finestra->showMinimized();
        torn_.flag_estimular = -1;
        return FinalReaccio::minimitzat;
    }
    buscar_estimul();
    return FinalReaccio::continuar;
}

void Partida::presentar_estimul_servidor(int item, int variant)
{
    if (medi_obert())
        reproduir_fitxer("");
    presentar_estimul(item, variant);
}

// The station's network name and winner pictures are read with the settings, before any run; the stage
// presents with the ones of the moment.
void Partida::buscar_estimul()
{
    vista_.buscant_estimul();
    copiar_xarxa();
    escenari_.estimuls().buscar_estimul();
}

void Partida::presentar_estimul(int item, int variant) { escenari_.estimuls().presentar_estimul(item, variant); }

void Partida::engegar_reaccio_mal(int item) { escenari_.reaccions().engegar_reaccio_mal(item); }

void Partida::executar_reaccio(const std::string& linia, float limit)
{
    escenari_.reaccions().executar_reaccio(linia, limit);
}

void Partida::engegar_consigna()
{
    copiar_xarxa();
    escenari_.estimuls().engegar_consigna();
}

void Partida::netejar_pantalla()
{
    amagar_superposats(c_);
    if (c_.Image2)
        c_.Image2->clear();
    if (c_.llenc) {
        QPalette p = c_.llenc->palette();
        p.setColor(QPalette::Window, color_windows(m_.color_fons));
        c_.llenc->setPalette(p);
    }
}

void Partida::moviment_zones_zeb()
{
    const QScreen* s = c_.finestra && c_.finestra->screen() ? c_.finestra->screen() : QGuiApplication::primaryScreen();
    ::moviment_zones_zeb(d_.seguidor(), m_, s ? s->size() : QSize());
}

void Partida::prep_informe() { ::prep_informe(torn_.informe, torn_.informe_detall, caixes_); }
