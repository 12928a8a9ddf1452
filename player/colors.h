#pragma once
// The classic program's colours and fonts on the window's labels.
#include <QColor>

#include <cstdint>

class QLabel;

struct TipusLletra;

// Windows colours keep red in the low byte.
QColor color_windows(int32_t rgb);

// A font with its colour put on a label.
void posar_lletra(QLabel& etiqueta, const TipusLletra& l);
