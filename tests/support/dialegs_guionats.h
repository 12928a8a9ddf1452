#pragma once
// Common dialogs for tests: each kind answers from its own queue of scripted answers (cancelled when the queue is
// empty) and every call is recorded with its arguments.
#include "platform/dialegs.h"
#include "text/cp1252.h"

#include <deque>
#include <vector>

class DialegsGuionats : public Dialegs {
public:
    // A file dialog's answer: a path as the program keeps it (Windows-1252 bytes), or as the dialog gives it
    // back (any character).
    struct RespostaFitxer {
        RespostaFitxer(const std::string& cami) : cami(cp1252::a_qstring(cami)) {}
        RespostaFitxer(const char* cami) : RespostaFitxer(std::string(cami)) {}
        RespostaFitxer(QString cami) : cami(std::move(cami)) {}
        QString cami;
    };
    struct CridaFitxer {
        std::string titol, carpeta, filtre, nom;
        bool desar = false;
        bool ha_d_existir = false;
    };

    std::optional<uint32_t> color(QWidget*, std::optional<uint32_t> inicial) override
    {
        colors_inicials.push_back(inicial);
        return treure(respostes_color, std::optional<uint32_t>{});
    }
    bool lletra(QWidget*, LletraDialeg& l) override
    {
        lletres_inicials.push_back(l);
        auto r = treure(respostes_lletra, std::optional<LletraDialeg>{});
        if (!r)
            return false;
        l = *r;
        return true;
    }
    QString obrir(QWidget*, const std::string& titol, const std::string& carpeta, const std::string& filtre,
                  bool ha_d_existir) override
    {
        fitxers.push_back({titol, carpeta, filtre, {}, false, ha_d_existir});
        return treure(respostes_fitxer, RespostaFitxer(QString())).cami;
    }
    QString desar(QWidget*, const std::string& titol, const std::string& carpeta, const std::string& filtre,
                  const std::string& nom) override
    {
        fitxers.push_back({titol, carpeta, filtre, nom, true, false});
        return treure(respostes_fitxer, RespostaFitxer(QString())).cami;
    }

    // Scripted answers.
    std::deque<std::optional<uint32_t>> respostes_color;
    std::deque<std::optional<LletraDialeg>> respostes_lletra;
    std::deque<RespostaFitxer> respostes_fitxer; // open and save share one queue

    // Recorded calls.
    std::vector<std::optional<uint32_t>> colors_inicials;
    std::vector<LletraDialeg> lletres_inicials;
    std::vector<CridaFitxer> fitxers;

private:
    template <typename T>
    static T treure(std::deque<T>& cua, T si_buida)
    {
        if (cua.empty())
            return si_buida;
        T v = std::move(cua.front());
        cua.pop_front();
        return v;
    }
};
