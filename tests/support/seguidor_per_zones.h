#pragma once
// A tracker whose moving-pixel count depends on the rectangle asked for (keyed by its x, as the tracker receives
// it); a rectangle not listed counts `pixels`. Every call is logged.
#include "support/dispositius_fals.h"

#include <cstdint>
#include <map>

class SeguidorPerZones : public SeguidorFals {
public:
    using SeguidorFals::SeguidorFals;
    std::map<int32_t, int32_t> per_x;
    int32_t ZEBGetPixelsNoZero(TrackerHandle t, int32_t x, int32_t y, int32_t w, int32_t h) override
    {
        SeguidorFals::ZEBGetPixelsNoZero(t, x, y, w, h);
        const auto it = per_x.find(x);
        return it == per_x.end() ? pixels : it->second;
    }
};
