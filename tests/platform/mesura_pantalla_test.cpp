// Where a window goes so that the screen's usable area shows it whole: a table of placed windows, frames and areas.
#include "platform/mesura_pantalla.h"

#include <gtest/gtest.h>

TEST(DinsAreaDisponible, Taula)
{
    const QRect pantalla(0, 0, 1024, 768);
    const QMargins cap;
    const QMargins barra(1, 21, 1, 1); // a title bar and thin borders
    struct Cas {
        const char* que;
        QRect client;
        QMargins vores;
        QRect disponible;
        QRect esperat;
    } casos[] = {
        {"whole: stays", {100, 100, 200, 150}, barra, pantalla, {100, 100, 200, 150}},
        {"touching the edges: stays", {1, 21, 1022, 746}, barra, pantalla, {1, 21, 1022, 746}},
        {"the sound page grown down from y 417: up just enough for its bottom border", {255, 417, 459, 456}, barra,
         pantalla, {255, 311, 459, 456}},
        {"past the bottom by its frame only", {100, 700, 200, 60}, {2, 20, 2, 12}, pantalla, {100, 696, 200, 60}},
        {"past the right edge: left just enough", {900, 100, 200, 100}, cap, pantalla, {824, 100, 200, 100}},
        {"past the bottom-right corner: both", {900, 700, 200, 100}, barra, pantalla, {823, 667, 200, 100}},
        {"past the left and top edges: right and down", {-50, -10, 100, 100}, cap, pantalla, {0, 0, 100, 100}},
        {"title bar above the screen: down", {100, 10, 100, 100}, barra, pantalla, {100, 21, 100, 100}},
        {"larger than the area: its title bar on it", {100, 100, 1200, 900}, barra, pantalla, {1, 21, 1200, 900}},
        {"a panel along the top", {10, 10, 100, 100}, cap, {0, 30, 1024, 738}, {10, 30, 100, 100}},
        {"a panel along the bottom", {0, 700, 100, 60}, cap, {0, 0, 1024, 740}, {0, 680, 100, 60}},
        {"a second screen to the right", {2200, 900, 200, 200}, cap, {1024, 0, 1280, 1024}, {2104, 824, 200, 200}},
    };
    for (const Cas& c : casos)
        EXPECT_EQ(dins_area_disponible(c.client, c.vores, c.disponible), c.esperat) << c.que;
}
