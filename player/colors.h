#pragma once
// The classic program's colours and fonts on the window's labels.
#include <QColor>
#include <QLabel>

#include <cstdint>

struct TipusLletra;

// Windows colours keep red in the low byte.
QColor color_windows(int32_t rgb);

// A font with its colour put on a label.
void posar_lletra(QLabel& etiqueta, const TipusLletra& l);

// Hides the second picture, the text label and the winner's picture laid over the stage (of either control set).
template <typename Controls>
void amagar_superposats(const Controls& c)
{
    for (QLabel* l : {c.Image2, c.Label_par, c.guanyador})
        if (l)
            l->hide();
}
