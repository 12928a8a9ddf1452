#include "platform/espera.h"

#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

TEST(Espera, DispatchingWaitHandlesTimers)
{
    bool disparat = false;
    QTimer::singleShot(20, [&] { disparat = true; });
    EXPECT_TRUE(espera::esperar_despatxant_fins([&] { return disparat; }, 2000));
}

TEST(Espera, DispatchingWaitEndsOnTime)
{
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(espera::esperar_despatxant_fins([] { return false; }, 50));
    EXPECT_GE(t.elapsed(), 50);
}

TEST(Espera, NonDispatchingWaitLeavesEventsQueued)
{
    bool disparat = false;
    QTimer::singleShot(0, [&] { disparat = true; });
    espera::esperar_sense_despatxar(20);
    EXPECT_FALSE(disparat);
    espera::despatxar();
    EXPECT_TRUE(disparat);
}
