#pragma once
// Timers whose handlers a test ticks by hand. The timers go on as the program sets them (started, stopped,
// restarted by the handlers themselves, and asked whether they run), but their own ticks reach no handler while
// this lives: on a busy machine a late tick served by some wait inside a handler would otherwise add a step the
// test did not take. A timer may go before this does (a test closes its window first): it is then left alone.
#include <QPointer>
#include <QTimer>

#include <initializer_list>
#include <utility>
#include <vector>

namespace prova {

class TicsAMa {
public:
    TicsAMa(std::initializer_list<QTimer*> rellotges)
    {
        blocs_.reserve(rellotges.size());
        for (QTimer* r : rellotges)
            blocs_.emplace_back(QPointer<QTimer>(r), r->blockSignals(true));
    }
    TicsAMa(TicsAMa&& altre) noexcept : blocs_(std::exchange(altre.blocs_, {})) {}
    TicsAMa(const TicsAMa&) = delete;
    TicsAMa& operator=(const TicsAMa&) = delete;
    TicsAMa& operator=(TicsAMa&&) = delete;
    ~TicsAMa()
    {
        for (auto& [r, abans] : blocs_)
            if (r)
                r->blockSignals(abans);
    }

private:
    std::vector<std::pair<QPointer<QTimer>, bool>> blocs_;
};

} // namespace prova
