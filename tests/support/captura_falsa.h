#pragma once
// A recording camera: each call logged with its arguments, the drivers that connect chosen by the test, and
// the frame it hands out set by the test.
#include "platform/captura.h"

#include <QWidget>

#include <set>
#include <string>
#include <vector>

class CapturaFalsa : public Captura {
public:
    explicit CapturaFalsa(std::vector<std::string>& registre) : registre_(registre) {}

    std::set<int> connecten;     // the driver indexes that connect
    QImage foto;                 // the frame while connected
    QWidget* finestra = nullptr; // the window of the last connection

    bool connectar(int index, QWidget* w) override
    {
        registre_.push_back("connectar " + std::to_string(index));
        finestra = w;
        connectat_ = connecten.count(index) != 0;
        return connectat_;
    }
    void posar_interval(int ms) override { registre_.push_back("interval " + std::to_string(ms)); }
    void desconnectar() override
    {
        registre_.push_back("desconnectar");
        connectat_ = false;
    }
    QImage fotograma() const override { return connectat_ ? foto : QImage(); }

private:
    std::vector<std::string>& registre_;
    bool connectat_ = false;
};
