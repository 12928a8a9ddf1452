#pragma once
// Test doubles for the engine in-process: a recording UI, a scripted wave input and a host window that records
// MissatgeDelMotor through an event filter.
#include "engine/engine_ui.h"
#include "engine/motor.h"
#include "engine/platform/entrada_ona.h"
#include "host_prova.h"
#include "support/aleatori_guionat.h"

#include <QDialog>
#include <QTimer>
#include <QWidget>

#include <string>
#include <utility>
#include <vector>

namespace prova {

struct UiRegistre : sorvin::EngineUi {
    std::vector<std::string> textos;
    int modals = 0;
    bool mostrar_modals = false; // show a modal window without blocking, for tests that drive it while open
    bool executar_modals = false; // run a modal window as the real one does, for tests of what it blocks
    std::optional<std::string> resposta_dialeg;
    std::vector<std::string> titols_dialeg, filtres_dialeg;
    void missatge(QWidget*, sorvin::Icona, const std::string&, const std::string& text) override
    {
        textos.push_back(text);
    }
    int modal(QDialog& d) override
    {
        ++modals;
        if (executar_modals)
            return d.exec();
        if (mostrar_modals)
            d.show();
        return QDialog::Accepted;
    }
    std::optional<std::string> dialeg_obrir(QWidget*, const std::string& t, const std::string& f) override
    {
        titols_dialeg.push_back(t);
        filtres_dialeg.push_back(f);
        return resposta_dialeg;
    }
    std::optional<std::string> dialeg_guardar(QWidget*, const std::string& t, const std::string& f) override
    {
        titols_dialeg.push_back(t);
        filtres_dialeg.push_back(f);
        return resposta_dialeg;
    }
    bool iniciar_programa(const QString&, const QStringList&) override { return false; }
};

// The scripted microphone: plays `flux` from `pos` in chunks through the event loop while started.
struct Micro {
    std::vector<uint8_t> flux;
    size_t pos = 0;
    int obertures = 0;
    bool obert = false, engegat = false;
    bool falla_obrir = false, falla_engegar = false;
    void posar(std::vector<uint8_t> f)
    {
        flux = std::move(f);
        pos = 0;
    }
    bool esgotat() const { return pos >= flux.size(); }
};

inline Micro& micro()
{
    static Micro m;
    return m;
}

class EntradaProva : public sorvin::EntradaOna {
public:
    EntradaProva()
    {
        timer_.setInterval(1);
        connect(&timer_, &QTimer::timeout, this, [this] {
            Micro& m = micro();
            if (!m.engegat || m.esgotat())
                return;
            const size_t n = std::min<size_t>(700, m.flux.size() - m.pos);
            const size_t inici = m.pos;
            m.pos += n;
            lliurar(m.flux.data() + inici, n);
        });
    }
    bool obrir() override
    {
        if (micro().falla_obrir)
            return false;
        ++micro().obertures;
        micro().obert = true;
        return true;
    }
    bool engegar() override
    {
        if (micro().falla_engegar)
            return false;
        micro().engegat = true;
        timer_.start();
        return true;
    }
    void tancar() override
    {
        micro().obert = micro().engegat = false;
        timer_.stop();
    }

private:
    QTimer timer_;
};

// The prompted words' source of the tests' engine: the process's generator until a test scripts it.
inline AleatoriGuionat& aleatori()
{
    static AleatoriGuionat a;
    return a;
}

// One engine for the whole test binary, made at the first call without a splash.
inline sorvin::Motor* motor_sense_splash()
{
    static sorvin::Motor* m = new sorvin::Motor(0, aleatori());
    return m;
}

// The engine with the doubles in place and no splash.
inline sorvin::Motor* motor_de_prova(UiRegistre& ui)
{
    sorvin::establir_ui(&ui);
    sorvin::establir_fabrica_entrada([] { return std::make_unique<EntradaProva>(); });
    micro() = Micro{};
    return motor_sense_splash();
}

} // namespace prova
