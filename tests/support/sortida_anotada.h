#pragma once
// The roles the timers and chaining ask of the run, the run control, chaining, the stage and the window, written
// down in the test's list of calls: minimises the window it is given, stops the stimulus timer on a stop and
// chains through the test's own chaining.
#include "core/model.h"
#include "player/avaluadors.h"
#include "player/encadenament.h"
#include "player/estat_jugador.h"
#include "player/rols_partida.h"

#include <QMainWindow>
#include <QTimer>

#include <string>
#include <vector>

// The run's roles, written down in the test's list of calls. A decision is written down as the reaction it
// starts; going on after a right answer is the run's: the waiting mode minimises the window, otherwise the next
// stimulus is looked for.
class SortidaAnotada : public ExecutorRespostes,
                       public CicleExercici,
                       public EncadenamentRun,
                       public MenuGeneralRun,
                       public TornsRun,
                       public EstimulsRun,
                       public ReaccionsRun,
                       public OcupacioFinestra,
                       public FocusRun {
public:
    SortidaAnotada(std::vector<std::string>& crides, QMainWindow& finestra, const Model& m, EstatTorn& t)
        : crides_(crides), finestra_(finestra), m_(m), t_(t)
    {
    }
    FinalReaccio executar(const Resposta& r) override
    {
        switch (r.reaccio) {
        case Reaccio::cap: break;
        case Reaccio::encert: anota("reforc", r.item); break;
        case Reaccio::error:
            anota("mal", r.item);
            presentar_estimul(t_.execucio.item_actual, t_.variant_actual);
            break;
        case Reaccio::pas: anota("serie_be", r.item); break;
        }
        if (!r.seguir)
            return FinalReaccio::continuar;
        if (m_.modus_finestra == 1) {
            atrapa_no();
            crides_.push_back("minimitzar");
            finestra_.showMinimized();
            t_.flag_estimular = -1;
            return FinalReaccio::minimitzat;
        }
        buscar_estimul();
        return FinalReaccio::continuar;
    }
    void engegar_reaccio_mal(int i) override { anota("mal", i); }
    void presentar_estimul(int i, int v) override
    {
        crides_.push_back("presentar " + std::to_string(i) + " " + std::to_string(v));
    }
    void buscar_estimul() override { crides_.push_back("buscar_estimul"); }
    void engegar_consigna() override { crides_.push_back("consigna"); }
    void ENGEGA_general_home_fitxer() override { crides_.push_back("home"); }
    void atrapa_si() override {}
    void atrapa_no() override { crides_.push_back("atrapa_no"); }
    void focus() override { crides_.push_back("focus"); }
    void exercici_atura() override
    {
        crides_.push_back("atura");
        if (t_estimular)
            t_estimular->stop();
    }
    void engegar_exercici() override { crides_.push_back("engegar_exercici"); }
    void tornar_als_menus() override { crides_.push_back("tornar_als_menus"); }
    bool carregar_qbl(std::string f) override { return !encadenament || encadenament->carregar_qbl(f); }
    void menu_engegar(int n) override { anota("menu_engegar", n); }
    void descarregar_inici() override { crides_.push_back("descarregar_inici"); }
    bool ocupada() const override { return finestra_ocupada; }
    void executar_reaccio(const std::string& linia, float limit) override
    {
        if (!reaccions_encadenen)
            return;
        // A reaction line holding an exercise file chains to it, as the reaction player does.
        crides_.push_back("reaccio " + std::to_string(limit));
        exercici_atura();
        carregar_qbl(linia);
        engegar_exercici();
    }

    // Chaining the test's own, and the stimulus timer that a stop stops.
    Encadenament* encadenament = nullptr;
    QTimer* t_estimular = nullptr;
    bool finestra_ocupada = false;
    bool reaccions_encadenen = false;

private:
    void anota(const char* que, int item) { crides_.push_back(std::string(que) + " " + std::to_string(item)); }

    std::vector<std::string>& crides_;
    QMainWindow& finestra_;
    const Model& m_;
    EstatTorn& t_;
};
