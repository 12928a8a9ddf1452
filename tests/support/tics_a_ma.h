#pragma once
// Timers whose handlers a test ticks by hand. The timers go on as the program sets them (started, stopped,
// restarted by the handlers themselves, and asked whether they run), but their own ticks reach no handler while
// this lives: on a busy machine a late tick served by some wait inside a handler would otherwise add a step the
// test did not take.
#include <QSignalBlocker>
#include <QTimer>

#include <initializer_list>
#include <vector>

namespace prova {

class TicsAMa {
public:
    TicsAMa(std::initializer_list<QTimer*> rellotges)
    {
        blocs_.reserve(rellotges.size());
        for (QTimer* r : rellotges)
            blocs_.emplace_back(r);
    }

private:
    std::vector<QSignalBlocker> blocs_;
};

} // namespace prova
