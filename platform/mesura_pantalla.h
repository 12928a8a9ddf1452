#pragma once
// The screen measure that the classic coordinates are given in: twips (1440 to the inch).
class QWidget;

// Twips per pixel of the screen a widget is on (15 when the screen reports no resolution).
double twips_per_pixel(const QWidget& w);
