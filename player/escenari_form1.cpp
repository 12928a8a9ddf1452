#include "player/escenari_form1.h"

#include "core/menu_general.h"
#include "core/programes_externs.h"
#include "core/reproduir.h"
#include "devices/serveis_dispositius.h"
#include "dialogs/text_zona.h"
#include "player/form1.h"

#include <QLabel>

namespace {

class EtiquetesForm1 : public EtiquetesZona {
public:
    explicit EtiquetesForm1(Form1& f) : f_(f) {}
    QLabel* e_zona(int16_t n) override
    {
        const auto& z = f_.controls().zones;
        return n >= 1 && static_cast<size_t>(n) < z.size() ? z[static_cast<size_t>(n)].e_zona.data() : nullptr;
    }

private:
    Form1& f_;
};

// The zone's text on its rectangle as scaled to the window (zones_pantalla); no rectangle, no text.
void text_zona(Form1& f, Model& m, int n)
{
    const auto& zp = m.execucio.zones_pantalla;
    if (n < 1 || static_cast<size_t>(n) >= zp.size())
        return;
    EtiquetesForm1 e(f);
    situar_text_zona(m, e, static_cast<int16_t>(n), zp[static_cast<size_t>(n)], f);
}

} // namespace

std::unique_ptr<EscenariForm1> connectar_escenari(Form1& f, Model& m)
{
    auto e = std::make_unique<EscenariForm1>();
    ServeisEscenari s;
    // One media output for the whole window: stimuli, reactions and answers all play through the window's step.
    s.reproduir_fitxer = [&f](const std::string& entrada) {
        if (f.passos().reproduir_fitxer)
            f.passos().reproduir_fitxer(entrada);
        else
            reproduir_fitxer(entrada);
    };
    s.reproduir = [](const std::string& entrada) { reproduir(entrada); };
    s.executar_programa = [](const std::string& fitxer, int mode) -> int64_t {
        return executar_programa(fitxer, static_cast<int16_t>(mode)).value_or(0);
    };
    s.tancar_finestra = [](int64_t h) { tancar_finestra(static_cast<int32_t>(h)); };
    s.finestra_existeix = [](int64_t h) { return finestra_viva(static_cast<int32_t>(h)); };
    // Slide shows and Flash films cannot play here yet: without presentations those steps show nothing.
    s.situar_text_zona = [&f, &m](int n) { text_zona(f, m, n); };
    s.ajustar_text = [&f, &m](const std::string& text, int32_t amplada) { return ajustar_text(m, text, f, amplada); };
    s.enviar_xarxa = [&m](const std::string& text) { m.serveis.enviar(text); };
    s.exercici_atura = [&f] { f.execucio().exercici_atura(); };
    s.engegar_exercici = [&f] { f.execucio().engegar_exercici(); };
    s.carregar_qbl = [&f](const std::string& cami) { f.encadenament().carregar_qbl(cami); };
    // The general menu's start belongs to the menu; until it is there the page order does nothing.
    s.menu_engegar = [&f](int desplacament) {
        if (f.passos_encadenament().menu_engegar)
            f.passos_encadenament().menu_engegar(desplacament);
        else if (estat_menu().menu_engegar)
            estat_menu().menu_engegar(static_cast<int16_t>(desplacament));
    };
    s.activar_t_estimular = [&f] {
        if (f.controls().t_estimular && !f.controls().t_estimular->isActive())
            f.controls().t_estimular->start();
    };
    s.interval_t_estimular = [&f] { return f.controls().t_estimular ? f.controls().t_estimular->interval() : 100; };
    e->escenari = std::make_unique<Escenari>(m, f.torn(), f.controls(), std::move(s));

    // The run start: the station's network name is read with the settings, before any run.
    PassosExecucio& p = f.passos();
    p.buscar_estimul = [&f, q = e.get()] {
        f.torn().xarxa.nom_xarxa = f.dispositius().estat().nom_xarxa;
        q->escenari->buscar_estimul();
    };
    p.engegar_consigna = [&f, q = e.get()] {
        f.torn().xarxa.nom_xarxa = f.dispositius().estat().nom_xarxa;
        q->escenari->engegar_consigna();
    };
    p.imatge_zona = [q = e.get()](int n, const std::string& entrada) {
        q->escenari->imatge_zona(n, entrada);
    };
    p.situar_text_zona = [&f, &m](int n) { text_zona(f, m, n); };
    return e;
}
