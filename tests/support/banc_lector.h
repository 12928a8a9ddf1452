#pragma once
// The bench the reader tests share: a program folder of their own whose settings map COM 7 to a pseudo-terminal,
// the simulated reader on its master side, the program's link state, card code, [RFID] settings and reader
// protocol, and our own loaded-window registry filled in order (the first window loaded stands for the player).
#include "core/ajustos.h"
#include "devices/lector_rfid.h"
#include "platform/finestres.h"
#include "platform/ini.h"
#include "support/lector_simulat.h"
#include "support/pseudoterminal.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QWidget>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class BancLector : public ::testing::Test {
protected:
    static constexpr int16_t port_lector = 7;

    void SetUp() override
    {
        ASSERT_TRUE(carpeta.isValid());
        ASSERT_TRUE(pty.valid());
        qputenv("QUIBOLET_CARPETA", carpeta.path().toUtf8());
        ASSERT_TRUE(ini::escriure(fitxer_ajustos(), "ports", "COM" + std::to_string(port_lector), pty.cami()));
        protocol = std::make_unique<rfid::ProtocolRfid>(estat, codi_targeta, ajustos);
    }

    void TearDown() override
    {
        finestres.clear();
        qunsetenv("QUIBOLET_CARPETA");
    }

    // One more of our windows loaded, kept until the test ends.
    QWidget* carregar(std::unique_ptr<QWidget> f)
    {
        RegistreFinestres::actual().registrar(f.get());
        finestres.push_back(std::move(f));
        return finestres.back().get();
    }

    static std::string bytes(std::initializer_list<int> b)
    {
        std::string s;
        for (int x : b)
            s += static_cast<char>(x);
        return s;
    }

    QTemporaryDir carpeta;
    Pseudoterminal pty;
    LectorSimulat sim{pty};
    int16_t estat = 0;
    std::string codi_targeta;
    AjustosRfid ajustos;
    std::unique_ptr<rfid::ProtocolRfid> protocol;
    std::vector<std::unique_ptr<QWidget>> finestres;
};
