#pragma once
// The X screen of a test's own display as it is now, the loose colour match its pixels are judged by, and a look at
// it until it shows what a test waits for.
#include "support/espera_carrega.h"

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTest>

#include <cstdlib>

// The whole screen of the display that `entorn` names (DISPLAY), grabbed by ImageMagick's import; a null picture
// when it could not be grabbed.
inline QImage pantalla(const QProcessEnvironment& entorn)
{
    QProcess import;
    import.setProcessEnvironment(entorn);
    import.start(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("png:-")});
    if (!import.waitForFinished(prova::espera_ms(20000)))
        return {};
    return QImage::fromData(import.readAllStandardOutput(), "PNG");
}

// The pixel at x, y of the screen of the display that `entorn` names, in one quick look; invalid when it could not
// be read.
inline QColor pixel_pantalla(const QProcessEnvironment& entorn, int x, int y)
{
    QProcess import;
    import.setProcessEnvironment(entorn);
    import.start(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"),
                                            QStringLiteral("1x1+%1+%2").arg(x).arg(y), QStringLiteral("ppm:-")});
    if (!import.waitForFinished(prova::espera_ms(20000)) || import.exitCode() != 0)
        return {};
    const QImage i = QImage::fromData(import.readAllStandardOutput(), "PPM");
    return i.isNull() ? QColor() : i.pixelColor(0, 0);
}

// A valid colour less than `tol` from b on every channel (scaled and compressed pictures are not exact).
inline bool prop(const QColor& a, const QColor& b, int tol = 24)
{
    return a.isValid() && std::abs(a.red() - b.red()) < tol && std::abs(a.green() - b.green()) < tol &&
           std::abs(a.blue() - b.blue()) < tol;
}

// Which of `colors` the colour c is (prop), the first one; -1 for none.
template <typename Colors>
int quin_color(const QColor& c, const Colors& colors)
{
    int i = 0;
    for (const QColor& color : colors) {
        if (prop(c, color))
            return i;
        ++i;
    }
    return -1;
}

// Looks at the screen through `mirar` (the colour of the pixel looked at, now) until `fi` takes the colour, the
// program `programa` is no longer running, or `ms` pass; the last colour seen.
template <typename Mirar, typename Fi>
QColor mirar_fins(Mirar mirar, const QProcess& programa, Fi fi, int ms)
{
    QColor c;
    (void)QTest::qWaitFor(
        [&] {
            c = mirar();
            return programa.state() != QProcess::Running || fi(c);
        },
        ms);
    return c;
}
