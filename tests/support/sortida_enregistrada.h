#pragma once
// An answer output that writes down every call, in order, as one short text each.
#include "player/avaluadors.h"

#include <string>
#include <vector>

class SortidaEnregistrada : public SortidaResposta {
public:
    void reproduir_fitxer(const std::string& e) override { log.push_back("so " + e); }
    bool medi_obert() const override { return obert; }
    void reproduir_i_esperar(const std::string& f) override { log.push_back("so_i_esperar " + f); }
    void serie_completa() override { log.push_back("serie_completa"); }
    void engegar_reforc(int i) override { log.push_back("reforc " + std::to_string(i)); }
    void engegar_reaccio_mal(int i) override { log.push_back("mal " + std::to_string(i)); }
    void engegar_serie_be(int i) override { log.push_back("serie_be " + std::to_string(i)); }
    void presentar_estimul(int i, int v) override
    {
        log.push_back("presentar " + std::to_string(i) + "," + std::to_string(v));
    }
    void buscar_estimul() override { log.push_back("buscar"); }
    void pantalla_prepara() override { log.push_back("prepara"); }
    void netejar_pantalla() override { log.push_back("netejar"); }
    void minimitzar() override { log.push_back("minimitzar"); }
    void atrapa_si() override { log.push_back("atrapa_si"); }
    void atrapa_no() override { log.push_back("atrapa_no"); }
    void engegar_home() override { log.push_back("home"); }

    std::vector<std::string> log;
    bool obert = false; // whether a medium is open
};
