#pragma once

#include "webcam_tracker.h"

namespace zeb {

// The library's trackers. A handle is the 1-based number of a tracker; trackers live until the library is
// unloaded, so a handle never dangles.
TrackerHandle createTracker();
// The tracker of a handle, or nullptr for 0 or a number never given out.
WebcamTracker* findTracker(TrackerHandle handle);

}  // namespace zeb
