#pragma once
// How an autoplayed run is played: either a tap on the start image and nothing more (idle), or
// the tap held through the whole level, steering to a target lane (world x) for each tile of
// the track in turn; tiles past the listed lanes take the default lane. A plain value that the
// search copies and changes.
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace jetline {

struct Plan {
    bool idle = false;
    float defaultLane = 0.0f;
    std::vector<float> lanes;  // by tile, first tile of the track first

    float LaneFor(std::size_t tile) const { return tile < lanes.size() ? lanes[tile] : defaultLane; }

    // The plan of a fixed strategy: "idle" taps the start and lets go; "middle", "left" and
    // "right" hold at x = 0, -1 and +1. nullopt for any other name ("search" makes its own).
    static std::optional<Plan> ForStrategy(std::string_view strategy) {
        Plan plan;
        if (strategy == "idle") {
            plan.idle = true;
        } else if (strategy == "left") {
            plan.defaultLane = -1.0f;
        } else if (strategy == "right") {
            plan.defaultLane = 1.0f;
        } else if (strategy != "middle") {
            return std::nullopt;
        }
        return plan;
    }
};

}  // namespace jetline
