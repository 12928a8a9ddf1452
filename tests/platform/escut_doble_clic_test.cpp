// Which press is the second click of a double click landing on a window that the first one opened.
#include "platform/escut_doble_clic.h"

#include <gtest/gtest.h>

TEST(EscutDobleClic, SecondClickOnANewWindow)
{
    // Each case below differs from this press in what its name says, so a wrong answer points at
    // one condition.
    const Premuda primera{1000, {300, 200}, Qt::LeftButton};
    const struct {
        const char* cas;
        Premuda nova;
        bool finestra_nova;
        bool perduda;
    } casos[] = {
        {"the double click's second press", {1150, {301, 199}, Qt::LeftButton}, true, true},
        {"at the double-click time's end", {1400, {300, 200}, Qt::LeftButton}, true, true},
        {"later: a click of its own", {1401, {300, 200}, Qt::LeftButton}, true, false},
        {"farther than the double-click distance", {1150, {306, 200}, Qt::LeftButton}, true, false},
        {"another button", {1150, {300, 200}, Qt::RightButton}, true, false},
        {"on a window that was there before", {1150, {300, 200}, Qt::LeftButton}, false, false},
        {"stamped before the first", {900, {300, 200}, Qt::LeftButton}, true, false},
    };
    // 400 is the longest gap between the presses and 5 the farthest move. The gap's end counts:
    // 1400 - 1000 = 400 is still lost, 401 is not. 306 - 300 = 6 is too far. The press stamped 900
    // gives -100, which must not pass as a short gap.
    for (const auto& c : casos)
        EXPECT_EQ(segon_clic_sobre_finestra_nova(primera, c.nova, c.finestra_nova, 400, 5), c.perduda) << c.cas;
}
