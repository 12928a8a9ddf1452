#pragma once
// The test rig has one loudspeaker that every microphone hears. Tests that play or listen hold this turn, so
// that under a parallel CTest run no test hears another's sound. Tests of every folder take the same lock. And
// where the rig's microphone heard a sound, and for how long.
#include <QByteArray>
#include <QDir>
#include <QLockFile>

#include <cstdlib>

namespace prova {

class TornAltaveu {
public:
    TornAltaveu()
    {
        torn_.setStaleLockTime(0);
        // The turn comes when the tests ahead have played: in the whole-binary pass every binary's sound tests
        // queue here at once, besides those of any other run on the machine. Long enough for all of them, and
        // short of CTest's limit for these tests (600 s), so that a turn that never comes fails here by name.
        te_ = torn_.tryLock(480000);
    }
    bool te() const { return te_; }

private:
    QLockFile torn_{QDir::tempPath() + QStringLiteral("/quibolet-altaveu.lock")};
    bool te_ = false;
};

// Where a recording of the rig's microphone (unsigned 8-bit samples) sounds from sample `des_de` on: the first and
// the last sample more than 10 off silence (128); -1 for both when none is.
struct Sonor {
    qsizetype primer = -1, darrer = -1;
};
inline Sonor sonor(const QByteArray& gravat, qsizetype des_de)
{
    Sonor s;
    for (qsizetype i = des_de; i < gravat.size(); ++i)
        if (std::abs(static_cast<unsigned char>(gravat[i]) - 128) > 10) {
            if (s.primer < 0)
                s.primer = i;
            s.darrer = i;
        }
    return s;
}

// Of the stretch from the first to the last sounding sample of `s`, the seconds that sound, counted in hundredths
// (a gap in a sound, or a sound cut and taken up again, sounds for less than its stretch).
inline double segons_sonant(const QByteArray& gravat, const Sonor& s, int mostres_per_s)
{
    const qsizetype bloc = mostres_per_s / 100;
    int blocs = 0;
    for (qsizetype i = s.primer; s.primer >= 0 && i + bloc <= s.darrer; i += bloc) {
        bool sona = false;
        for (qsizetype j = i; j < i + bloc && !sona; ++j)
            sona = std::abs(static_cast<unsigned char>(gravat[j]) - 128) > 10;
        blocs += sona ? 1 : 0;
    }
    return blocs / 100.0;
}

} // namespace prova
