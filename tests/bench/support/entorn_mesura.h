#pragma once
// The environment of the program as a benchmark runs it for its own measure (QUIBOLET_MESURA): offscreen, in the
// program folder `carpeta` (its runtime folder too, where no sound server answers).
#include <QProcessEnvironment>
#include <QString>

namespace prova {

// With `segons` > 0, the program stays that many seconds after its first stimulus and reports them.
inline QProcessEnvironment entorn_mesura(const QString& carpeta, int segons = 0)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QUIBOLET_CARPETA"), carpeta);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), carpeta);
    env.insert(QStringLiteral("QUIBOLET_MESURA"), QStringLiteral("1"));
    if (segons > 0)
        env.insert(QStringLiteral("QUIBOLET_MESURA_SEGONS"), QString::number(segons));
    return env;
}

} // namespace prova
