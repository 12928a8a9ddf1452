#pragma once
// The test rig has one loudspeaker that every microphone hears. Tests that play or listen hold this turn, so
// that under a parallel CTest run no test hears another's sound. Tests of every folder take the same lock.
#include <QDir>
#include <QLockFile>

namespace prova {

class TornAltaveu {
public:
    TornAltaveu()
    {
        torn_.setStaleLockTime(0);
        te_ = torn_.tryLock(120000);
    }
    bool te() const { return te_; }

private:
    QLockFile torn_{QDir::tempPath() + QStringLiteral("/quibolet-altaveu.lock")};
    bool te_ = false;
};

} // namespace prova
