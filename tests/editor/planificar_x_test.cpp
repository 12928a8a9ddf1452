// The planning window on a real X server, clicked with xdotool as a teacher's mouse clicks it.
#include "support/espera_carrega.h"
#include "support/xvfb.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The helper program's report so far, one line each.
struct Informe {
    QProcess& p;
    QStringList linies;
    QStringList llegir()
    {
        while (p.canReadLine())
            linies << QString::fromUtf8(p.readLine()).trimmed();
        return linies;
    }
    QStringList amb(const QString& inici) { return llegir().filter(QRegularExpression(u'^' + inici)); }
};

} // namespace

// A double click on the overview's empty stimulus cell, which lies where the order-cell window shows its Paraules
// button: the press opens the window under the pointer, the second click falls on it and presses nothing. Exactly
// one window opens.
TEST(PlanificarX, ADoubleClickOnAnEmptyCellOpensOneWindow)
{
    for (const char* eina : {"Xvfb", "xdotool"})
        ASSERT_FALSE(QStandardPaths::findExecutable(QString::fromLatin1(eina)).isEmpty())
            << eina << " is installed by scripts/install-deps.sh";
    XvfbProva x;
    ASSERT_TRUE(x.engegar(1024, 768));
    QProcessEnvironment entorn = QProcessEnvironment::systemEnvironment();
    entorn.insert(QStringLiteral("DISPLAY"), x.display());
    entorn.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    auto xdotool = [&](const QStringList& args) {
        QProcess p;
        p.setProcessEnvironment(entorn);
        p.start(QStringLiteral("xdotool"), args);
        return p.waitForFinished(prova::espera_ms(10000)) && p.exitCode() == 0;
    };
    // A machine too busy to give the two clicks within the double-click time makes two single clicks: tried again.
    for (int intent = 1; intent <= 3; ++intent) {
        SCOPED_TRACE(intent);
        QProcess p;
        p.setProcessEnvironment(entorn);
        p.start(QStringLiteral(PLANIFICAR_X));
        ASSERT_TRUE(p.waitForStarted(prova::espera_ms(10000)));
        Informe informe{p, {}};
        ASSERT_TRUE(QTest::qWaitFor([&] { return !informe.amb(QStringLiteral("DOBLE ")).isEmpty(); },
                                    prova::espera_ms(20000)));
        const QStringList punt = informe.amb(QStringLiteral("DOBLE ")).first().split(u' ');
        const int interval_ms = informe.amb(QStringLiteral("INTERVAL ")).value(0).section(u' ', 1).toInt();
        const QString px = punt.value(1), py = punt.value(2);
        ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), px, py, QStringLiteral("click"), QStringLiteral("--repeat"),
                             QStringLiteral("2"), QStringLiteral("--delay"), QStringLiteral("60"),
                             QStringLiteral("1")}));
        // A move after the clicks: once the program has it, both clicks were handled (the window system gives
        // them in order; a click on the window under the order-cell one while that is coming up is dropped there).
        const QString despres = QStringLiteral("MOU %1 %2").arg(px.toInt() + 2).arg(py.toInt() + 2);
        ASSERT_TRUE(xdotool({QStringLiteral("mousemove"), QString::number(px.toInt() + 2),
                             QString::number(py.toInt() + 2)}));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // A window more, or the move after the clicks.
                return informe.amb(QStringLiteral("FINESTRA ")).size() > 2 || informe.llegir().contains(despres);
            },
            prova::espera_ms(20000)))
            << informe.llegir().join(u'\n').toStdString();
        const QStringList premudes = informe.amb(QStringLiteral("PREMUDA "));
        ASSERT_EQ(premudes.size(), 2) << informe.llegir().join(u'\n').toStdString();
        const qint64 entre_ms = premudes[1].section(u' ', 1).toLongLong() - premudes[0].section(u' ', 1).toLongLong();
        p.terminate();
        p.waitForFinished(prova::espera_ms(5000));
        if (entre_ms > interval_ms && intent < 3)
            continue;
        ASSERT_LE(entre_ms, interval_ms) << "the clicks never made a double click";
        EXPECT_EQ(informe.amb(QStringLiteral("FINESTRA ")).join(u' ').toStdString(),
                  "FINESTRA planificar FINESTRA Finestra2");
        return;
    }
}
