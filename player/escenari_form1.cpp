#include "player/escenari_form1.h"

#include "core/reproduir.h"
#include "player/form1.h"
#include "platform/final.h"

namespace {

// The window's run state and the stage's meet around each call.
struct Sincronia {
    Sincronia(Form1& f, EscenariForm1& e) : f_(f), e_(e)
    {
        sincronitzar_zones(f_, e_);
        const EstatJugador& s = f_.estat();
        e_.torn.flag_estimular = s.flag_estimular;
        e_.torn.temps_estimul = s.temps_estimul;
        e_.torn.informe_detall = s.informe_detall;
        e_.torn.informe.n_preguntes = s.informe.n_preguntes;
        e_.torn.informe.n_no_respostes = s.informe.n_no_respostes;
        e_.torn.informe.sense_resposta = s.informe.sense_resposta;
        e_.torn.informe.dispositiu = s.informe.dispositiu;
        e_.torn.media_obert = media_obert();
    }
    ~Sincronia() { publicar_torn(f_, e_); }
    Form1& f_;
    EscenariForm1& e_;
};

} // namespace

void sincronitzar_zones(Form1& f, EscenariForm1& e)
{
    const ControlsForm1& c = f.controls();
    auto& ce = e.controls;
    ce.I_zona.assign(1, nullptr);
    ce.e_zona.assign(1, nullptr);
    for (size_t i = 1; i < c.zones.size(); ++i) {
        ce.I_zona.push_back(c.zones[i].I_zona);
        ce.e_zona.push_back(c.zones[i].e_zona);
    }
}

void publicar_torn(Form1& f, const EscenariForm1& e)
{
    EstatJugador& s = f.estat();
    s.flag_estimular = e.torn.flag_estimular;
    s.temps_estimul = e.torn.temps_estimul;
    s.informe_detall = e.torn.informe_detall;
    s.informe.n_preguntes = e.torn.informe.n_preguntes;
    s.informe.n_no_respostes = e.torn.informe.n_no_respostes;
    s.informe.sense_resposta = e.torn.informe.sense_resposta;
    s.informe.dispositiu = e.torn.informe.dispositiu;
    media_obert() = e.torn.media_obert;
}

std::unique_ptr<EscenariForm1> connectar_escenari(Form1& f, Model& m)
{
    auto e = std::make_unique<EscenariForm1>();
    const ControlsForm1& c = f.controls();
    e->controls.llenc = c.llenc;
    e->controls.Image1 = c.Image1;
    e->controls.Image2 = c.Image2;
    e->controls.Label_par = c.Label_par;
    e->controls.guanyador = c.guanyador;
    e->controls.ImaTge_fons = c.ImaTge_fons;
    e->controls.Picture1 = nullptr;

    ServeisEscenari s;
    s.reproduir_fitxer = [p = e.get()](const std::string& entrada) {
        media_obert() = p->torn.media_obert;
        reproduir_fitxer(entrada);
        p->torn.media_obert = media_obert();
    };
    s.reproduir = [p = e.get()](const std::string& entrada) {
        media_obert() = p->torn.media_obert;
        reproduir(entrada);
        p->torn.media_obert = media_obert();
    };
    s.situar_text_zona = [&f](int n) {
        if (f.passos().situar_text_zona)
            f.passos().situar_text_zona(n);
    };
    s.exercici_atura = [&f] { f.execucio().exercici_atura(); };
    s.engegar_exercici = [&f] { f.execucio().engegar_exercici(); };
    s.activar_t_estimular = [&f] {
        if (f.controls().t_estimular && !f.controls().t_estimular->isActive())
            f.controls().t_estimular->start();
    };
    s.interval_t_estimular = [&f] { return f.controls().t_estimular ? f.controls().t_estimular->interval() : 100; };
    e->escenari = std::make_unique<Escenari>(m, e->torn, e->controls, std::move(s));

    PassosExecucio& p = f.passos();
    p.buscar_estimul = [&f, q = e.get()] {
        Sincronia sinc(f, *q);
        q->escenari->buscar_estimul();
    };
    p.engegar_consigna = [&f, q = e.get()] {
        Sincronia sinc(f, *q);
        q->escenari->engegar_consigna();
    };
    p.imatge_zona = [&f, q = e.get()](int n, const std::string& entrada) {
        Sincronia sinc(f, *q);
        q->escenari->imatge_zona(n, entrada);
    };
    return e;
}
