#pragma once
// Media made by the tests themselves: tones and speech (sox, espeak-ng), a small MIDI file with tempo changes,
// and a listener on the sound rig's microphone.
#include "support/espera_carrega.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace medis_prova {

inline bool executar(const QString& programa, const QStringList& args)
{
    QProcess p;
    p.start(programa, args);
    return p.waitForFinished(prova::espera_ms(30000)) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// sox -n -r <rate> -c <canals> <file> synth <s> sine <hz>
inline bool to(const QString& fitxer, double segons, int rate = 22050, int hz = 440, int canals = 1)
{
    return executar(QStringLiteral("sox"), {QStringLiteral("-n"), QStringLiteral("-r"), QString::number(rate),
                                            QStringLiteral("-c"), QString::number(canals), fitxer,
                                            QStringLiteral("synth"), QString::number(segons),
                                            QStringLiteral("sine"), QString::number(hz)});
}

inline bool parla(const QString& fitxer, const QString& text)
{
    return executar(QStringLiteral("espeak-ng"), {QStringLiteral("-v"), QStringLiteral("ca"), QStringLiteral("-w"),
                                                  fitxer, text});
}

inline double soxi(const QString& fitxer)
{
    QProcess p;
    p.start(QStringLiteral("soxi"), {QStringLiteral("-D"), fitxer});
    p.waitForFinished(prova::espera_ms(30000));
    return QString::fromLatin1(p.readAllStandardOutput()).trimmed().toDouble();
}

// Format 1, 480 ticks a quarter: two quarters at 120 bpm (1 s), then a tempo change to 240 bpm and two more
// quarters (0.5 s): 1.5 s in all. The notes use running status.
inline QByteArray midi_amb_canvis_de_tempo()
{
    auto pista = [](const QByteArray& cos) {
        QByteArray p("MTrk");
        const auto n = static_cast<uint32_t>(cos.size());
        p += static_cast<char>(n >> 24); p += static_cast<char>(n >> 16);
        p += static_cast<char>(n >> 8); p += static_cast<char>(n);
        return p + cos;
    };
    auto b = [](std::initializer_list<int> v) { QByteArray r; for (int x : v) r += static_cast<char>(x); return r; };
    // 960 ticks = 0x87 0x40 as a variable-length quantity.
    const QByteArray tempo = b({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,   // 500000 us
                                0x87, 0x40, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90, // 250000 us at tick 960
                                0x87, 0x40, 0xFF, 0x2F, 0x00});              // end at tick 1920
    const QByteArray notes = b({0x00, 0xC0, 0x00,                 // piano
                                0x00, 0x90, 0x3C, 0x64,           // C on
                                0x83, 0x60, 0x3C, 0x00,           // 480: C off (running status, velocity 0)
                                0x00, 0x40, 0x64,                 // E on
                                0x83, 0x60, 0x40, 0x00,           // 960
                                0x00, 0x43, 0x64,                 // G on
                                0x87, 0x40, 0x43, 0x00,           // 1920
                                0x00, 0xFF, 0x2F, 0x00});
    QByteArray f("MThd");
    f += b({0, 0, 0, 6, 0, 1, 0, 2, 0x01, 0xE0});
    return f + pista(tempo) + pista(notes);
}

inline bool escriure(const QString& fitxer, const QByteArray& dades)
{
    QFile f(fitxer);
    return f.open(QIODevice::WriteOnly) && f.write(dades) == dades.size();
}

inline bool hi_ha_servidor_de_so()
{
    QProcess p;
    p.start(QStringLiteral("pactl"), {QStringLiteral("info")});
    return p.waitForFinished(prova::espera_ms(5000)) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Records the rig's microphone (unsigned 8-bit, 11025 Hz, mono) while it lives.
class Microfon {
public:
    static constexpr int mostres_per_s = 11025;

    bool engegar()
    {
        rellotge_.start();
        p_.start(QStringLiteral("parec"), {QStringLiteral("--device=micro"), QStringLiteral("--format=u8"),
                                           QStringLiteral("--rate=11025"), QStringLiteral("--channels=1"),
                                           QStringLiteral("--raw"), QStringLiteral("--latency-msec=10")});
        return p_.waitForStarted(prova::espera_ms(5000));
    }
    QByteArray llegir()
    {
        p_.waitForReadyRead(0); // what the pipe holds now too, not only what the event loop took from it
        dades_ += p_.readAllStandardOutput();
        // A sample arrives no sooner than it was heard: the earliest arrival, less the samples before it, is when
        // the recording began.
        const double inici = segons() - static_cast<double>(dades_.size()) / mostres_per_s;
        if (!dades_.isEmpty() && (inici_s_ < 0 || inici < inici_s_))
            inici_s_ = inici;
        return dades_;
    }
    // The sample the microphone hears now. A busy test reads its recording late (a screen grab or a key sent
    // blocks its reading for a while): counting what it has read so far would place "now" that much earlier.
    qsizetype mostra_ara()
    {
        llegir();
        if (inici_s_ < 0)
            return dades_.size();
        return std::max<qsizetype>(dades_.size(),
                                   static_cast<qsizetype>(std::llround((segons() - inici_s_) * mostres_per_s)));
    }
    // Largest distance from silence (byte 128) in the window [des_de, fins) of samples.
    static int pic(const QByteArray& d, qsizetype des_de = 0, qsizetype fins = -1)
    {
        if (fins < 0 || fins > d.size())
            fins = d.size();
        int m = 0;
        for (qsizetype i = des_de; i < fins; ++i)
            m = std::max(m, std::abs(static_cast<unsigned char>(d[i]) - 128));
        return m;
    }
    // Hundredths of a second (110 samples) from `des_de` on whose peak reaches `llindar`.
    static int centesimes(const QByteArray& d, qsizetype des_de, int llindar)
    {
        int n = 0;
        for (qsizetype i = des_de; i + 110 <= d.size(); i += 110)
            n += pic(d, i, i + 110) >= llindar;
        return n;
    }
    ~Microfon()
    {
        p_.kill();
        p_.waitForFinished(prova::espera_ms(2000));
    }

private:
    double segons() const { return static_cast<double>(rellotge_.nsecsElapsed()) / 1e9; }

    QProcess p_;
    QByteArray dades_;
    QElapsedTimer rellotge_;
    double inici_s_ = -1;
};

} // namespace medis_prova
