#pragma once
// How an autoplayed run is played: either a tap on the start image and nothing more (idle), or
// the tap held through the whole level, steering to a target lane (world x) for each tile of
// the track in turn; tiles past the listed lanes take the default lane. A plain value that the
// search copies and changes.
#include <cstddef>
#include <vector>

namespace jetline {

struct Plan {
    bool idle = false;
    float defaultLane = 0.0f;
    std::vector<float> lanes;  // by tile, first tile of the track first

    float LaneFor(std::size_t tile) const { return tile < lanes.size() ? lanes[tile] : defaultLane; }
};

}  // namespace jetline
