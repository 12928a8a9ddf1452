#pragma once
// Test speech: words spoken by espeak-ng and converted by sox to the engine's format (11025 Hz, mono, unsigned
// 8-bit), plus silence and deterministic noise made here.
#include "support/espera_carrega.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

namespace prova {

inline bool eines_de_veu()
{
    return !QStandardPaths::findExecutable(QStringLiteral("espeak-ng")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("sox")).isEmpty();
}

inline int executar(const QString& programa, const QStringList& args)
{
    QProcess p;
    p.start(programa, args);
    if (!p.waitForFinished(prova::espera_ms(30000)))
        return -1;
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

struct Veu {
    QString veu = QStringLiteral("ca");
    int velocitat = 140;
    int to = 50;
};

// The word as unsigned 8-bit samples at 11025 Hz, without any padding.
inline std::vector<uint8_t> paraula(const QString& text, const Veu& v = {})
{
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("p.wav")), raw = dir.filePath(QStringLiteral("p.raw"));
    if (executar(QStringLiteral("espeak-ng"), {QStringLiteral("-v"), v.veu, QStringLiteral("-s"),
                                                QString::number(v.velocitat), QStringLiteral("-p"),
                                                QString::number(v.to), QStringLiteral("-w"), wav, text}) != 0)
        return {};
    if (executar(QStringLiteral("sox"), {wav, QStringLiteral("-t"), QStringLiteral("raw"), QStringLiteral("-e"),
                                          QStringLiteral("unsigned"), QStringLiteral("-b"), QStringLiteral("8"),
                                          QStringLiteral("-c"), QStringLiteral("1"), QStringLiteral("-r"),
                                          QStringLiteral("11025"), raw, QStringLiteral("silence"), QStringLiteral("1"),
                                          QStringLiteral("0.01"), QStringLiteral("1%")}) != 0)
        return {};
    QFile f(raw);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray b = f.readAll();
    return std::vector<uint8_t>(b.begin(), b.end());
}

inline std::vector<uint8_t> silenci(double segons) { return std::vector<uint8_t>(size_t(segons * 11025), 128); }

inline void afegir(std::vector<uint8_t>& a, const std::vector<uint8_t>& b) { a.insert(a.end(), b.begin(), b.end()); }

// White noise of the given amplitude (in 8-bit steps) added to the samples, from a fixed seed.
inline std::vector<uint8_t> amb_soroll(std::vector<uint8_t> m, int amplitud, unsigned llavor = 7)
{
    std::mt19937 g(llavor);
    std::uniform_int_distribution<int> u(-amplitud, amplitud);
    for (auto& s : m)
        s = uint8_t(std::clamp(int(s) + u(g), 0, 255));
    return m;
}

// One utterance as the tests feed it: quiet lead-in (so capture arms), the word, quiet tail.
inline std::vector<uint8_t> enunciat(const std::vector<uint8_t>& p, double abans = 0.4, double despres = 0.6)
{
    std::vector<uint8_t> r = silenci(abans);
    afegir(r, p);
    afegir(r, silenci(despres));
    return r;
}

} // namespace prova
