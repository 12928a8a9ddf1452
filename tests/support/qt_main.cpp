#include <QApplication>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int resultat = RUN_ALL_TESTS();
    // The verdict is in: the process ends here, without the static teardown of the libraries underneath. Qt
    // Multimedia's sound-server connection, freed then while a media player's threads may still use it, now and
    // then trips an assertion in libpulse and aborts a test binary whose tests all passed.
    std::fflush(nullptr);
    std::_Exit(resultat);
}
