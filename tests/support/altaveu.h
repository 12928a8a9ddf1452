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

} // namespace prova
