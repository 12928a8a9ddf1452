#pragma once
// The player's side of the media commands for tests: the engine's states as set, every engine call written down
// in log, and the video shown on the widget given.
#include "platform/mci.h"

#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

class EntornGravat : public mci::EntornReproduccio {
public:
    int16_t estat_reconeixement() const override { return reconeixement; }
    int16_t captura_nivell_so() const override { return nivell; }
    void PararReconeixement() override { log->push_back("PararReconeixement"); }
    void IniciarReconeixement() override { log->push_back("IniciarReconeixement"); }
    void FinalitzarCapturaNivellDeSo() override { log->push_back("FinalitzarCapturaNivellDeSo"); }
    void IniciarCapturaNivellDeSo() override { log->push_back("IniciarCapturaNivellDeSo"); }
    unsigned long long mostrar_video(int w, int h) override
    {
        if (!picture)
            return 0;
        picture->show();
        picture->raise();
        picture->setGeometry(0, 0, w, h);
        return static_cast<unsigned long long>(picture->winId());
    }
    void amagar_video() override
    {
        if (picture)
            picture->hide();
    }

    std::vector<std::string>* log = nullptr;
    int16_t reconeixement = -2, nivell = -2;
    QWidget* picture = nullptr;
};
