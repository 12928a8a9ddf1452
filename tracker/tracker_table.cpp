/*
 * Keeps the trackers in one mutex-guarded list that only grows, and turns a 1-based handle into a
 * list index; the lock covers the list, not later use of a tracker.
 */
#include "tracker_table.h"

#include <memory>
#include <mutex>
#include <vector>

namespace zeb {

namespace {

struct Table {
    std::mutex lock;
    std::vector<std::unique_ptr<WebcamTracker>> trackers;
};

Table& table()
{
    static Table instance;
    return instance;
}

}  // namespace

TrackerHandle createTracker()
{
    auto tracker = std::make_unique<WebcamTracker>();
    Table& all = table();
    std::lock_guard guard(all.lock);
    all.trackers.push_back(std::move(tracker));
    return static_cast<TrackerHandle>(all.trackers.size());
}

WebcamTracker* findTracker(TrackerHandle handle)
{
    Table& all = table();
    std::lock_guard guard(all.lock);
    if (handle < 1 || static_cast<std::size_t>(handle) > all.trackers.size())
        return nullptr;
    // The unique_ptr keeps a tracker's address unchanged when the vector grows.
    return all.trackers[static_cast<std::size_t>(handle) - 1].get();
}

}  // namespace zeb
