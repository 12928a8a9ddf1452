#pragma once
// Message boxes for tests: answers from a queue (OK when it is empty) and keeps every box it was asked to show.
#include "platform/caixes.h"

#include <deque>
#include <string>
#include <vector>

class CaixesEnregistrades : public Caixes {
public:
    struct Caixa {
        std::string text;
        Botons botons;
        Icona icona;
        std::string titol;
    };
    std::deque<Resposta> respostes;
    std::vector<Caixa> mostrades;

    Resposta mostrar(const std::string& text, Botons botons, Icona icona, const std::string& titol = {}) override
    {
        mostrades.push_back({text, botons, icona, titol});
        if (respostes.empty())
            return Resposta::ok;
        const Resposta r = respostes.front();
        respostes.pop_front();
        return r;
    }

    // The texts shown, in order.
    std::vector<std::string> textos() const
    {
        std::vector<std::string> t;
        for (const Caixa& c : mostrades)
            t.push_back(c.text);
        return t;
    }
};

// Message boxes that show nothing and answer OK (for runs that show thousands).
class Silenci : public Caixes {
public:
    Resposta mostrar(const std::string&, Botons, Icona, const std::string&) override { return Resposta::ok; }
};
