#pragma once
// The engine trained on three spoken words ("a", "sol", "i"), one utterance each, through the scripted
// microphone.
#include "motor_prova.h"
#include "paraules_prova.h"
#include "support/espera_carrega.h"

#include <QTest>
#include <gtest/gtest.h>

namespace prova {

// Each word's sound goes to `veus`, in order. Fails the test (and returns) where a word cannot be spoken or the
// training does not end.
inline void entrenar_tres_veus(sorvin::Motor& m, const Host& host, std::vector<std::vector<uint8_t>>& veus)
{
    std::vector<uint8_t> f;
    for (const char* p : {"a", "sol", "i"}) {
        veus.push_back(paraula(QString::fromLatin1(p)));
        ASSERT_FALSE(veus.back().empty());
        afegir(f, enunciat(veus.back()));
    }
    micro().posar(f);
    ASSERT_EQ(m.IniciarUnitReconeixementDeSons(host.id(), 3, "a,sol,i", false), 0);
    m.AssignarNumeroDeDecimesDeSegonDereconeixement(2);
    ASSERT_EQ(m.IniciarEntrenament(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return m.dades().Entrenat; }, prova::espera_ms(20000)));
}

} // namespace prova
