#pragma once
// What a new exercise and the exercise file asked of the devices, written down: each new exercise (whether it
// came during a run), each pattern folder opened (answering obrir_patrons_resposta) and each folder loaded.
#include "core/serveis.h"

#include <string>
#include <vector>

namespace prova {

class DispositiusExerciciGravats : public DispositiusExercici {
public:
    void nou_exercici(bool durant_execucio) override { nous.push_back(durant_execucio); }
    bool obrir_patrons(const std::string& cami) override
    {
        patrons.push_back(cami);
        return obrir_patrons_resposta;
    }
    void exercici_carregat(const std::string& carpeta) override { carregats.push_back(carpeta); }

    std::vector<bool> nous;
    std::vector<std::string> patrons;
    std::vector<std::string> carregats;
    bool obrir_patrons_resposta = true;
};

} // namespace prova

namespace prova {

// For a scratch model that only writes or reads a file for a test: no device of the test takes part.
inline DispositiusExerciciGravats& cap_dispositiu()
{
    static DispositiusExerciciGravats d;
    return d;
}

} // namespace prova
