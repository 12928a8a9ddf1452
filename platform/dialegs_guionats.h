#pragma once
// Dialogs for tests: each kind answers from its own queue of scripted answers (cancelled when the queue is
// empty) and every call is recorded with its arguments.
#include "platform/dialegs.h"

#include <deque>
#include <vector>

class DialegsGuionats : public Dialegs {
public:
    struct CridaFitxer {
        std::string titol, carpeta, filtre, nom;
        bool desar = false;
        bool ha_d_existir = false;
    };

    void critic(const std::string& text) override { critics.push_back(text); }
    bool critic_acceptar(const std::string& titol, const std::string& text) override;
    std::optional<uint32_t> color(QWidget* propietari, std::optional<uint32_t> inicial) override;
    bool lletra(QWidget* propietari, LletraDialeg& lletra) override;
    std::string obrir(QWidget* propietari, const std::string& titol, const std::string& carpeta,
                      const std::string& filtre, bool ha_d_existir) override;
    std::string desar(QWidget* propietari, const std::string& titol, const std::string& carpeta,
                      const std::string& filtre, const std::string& nom) override;

    // Scripted answers.
    std::deque<bool> respostes_acceptar;
    std::deque<std::optional<uint32_t>> respostes_color;
    std::deque<std::optional<LletraDialeg>> respostes_lletra;
    std::deque<std::string> respostes_fitxer; // open and save share one queue

    // Recorded calls.
    std::vector<std::string> critics;
    std::vector<std::pair<std::string, std::string>> avisos; // (title, text) of critic_acceptar
    std::vector<std::optional<uint32_t>> colors_inicials;
    std::vector<LletraDialeg> lletres_inicials;
    std::vector<CridaFitxer> fitxers;
};
