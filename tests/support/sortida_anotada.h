#pragma once
// An answer output for the run's timers: writes the calls down in the test's list, minimises the window it is
// given, stops the stimulus timer on a stop and chains through the test's own chaining.
#include "player/avaluadors.h"
#include "player/encadenament.h"

#include <QMainWindow>
#include <QTimer>

#include <string>
#include <vector>

class SortidaAnotada : public SortidaResposta {
public:
    SortidaAnotada(std::vector<std::string>& crides, QMainWindow& finestra) : crides_(crides), finestra_(finestra) {}
    void engegar_reforc(int i) override { anota("reforc", i); }
    void engegar_reaccio_mal(int i) override { anota("mal", i); }
    void engegar_serie_be(int i) override { anota("serie_be", i); }
    void presentar_estimul(int i, int v) override
    {
        crides_.push_back("presentar " + std::to_string(i) + " " + std::to_string(v));
    }
    void buscar_estimul() override { crides_.push_back("buscar_estimul"); }
    void engegar_home() override { crides_.push_back("home"); }
    void atrapa_no() override { crides_.push_back("atrapa_no"); }
    void minimitzar() override
    {
        crides_.push_back("minimitzar");
        finestra_.showMinimized();
    }
    void focus() override { crides_.push_back("focus"); }
    void exercici_atura() override
    {
        crides_.push_back("atura");
        if (t_estimular)
            t_estimular->stop();
    }
    void engegar_exercici() override { crides_.push_back("engegar_exercici"); }
    void carregar_qbl(const std::string& f) override
    {
        if (encadenament)
            encadenament->carregar_qbl(f);
    }
    void prep_informe() override { crides_.push_back("prep_informe"); }
    void menu_engegar(int n) override { anota("menu_engegar", n); }
    void descarregar_inici() override { crides_.push_back("descarregar_inici"); }
    bool finestra_ocupada() override { return ocupada; }
    void moviment_zones_zeb() override { ++moviments_zones; }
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
    bool ocupada = false;
    int moviments_zones = 0;
    bool reaccions_encadenen = false;

private:
    void anota(const char* que, int item) { crides_.push_back(std::string(que) + " " + std::to_string(item)); }

    std::vector<std::string>& crides_;
    QMainWindow& finestra_;
};
