#pragma once
// Publisher SDK: the publisher's level-progress reporting.
//
// What it is for: one call, TrackLevel(kind, level), reporting that a level was started,
// failed or completed.
// It stands in for the publisher SDK's level-progression call.
// Depends on: engine (data directory, log).
// Records: every call is appended to "publisher.jsonl" in the data directory as
// {"time", "call": "TrackLevel", "progress": "start" | "fail" | "complete", "level"}.
// Limits: nothing is sent anywhere and nothing is answered; the game relies on no result.
// It does not: validate level numbers against the game's levels, or batch calls.
#include <cstdint>

namespace publisher {

enum class LevelProgress { START = 0, FAIL = 1, COMPLETE = 2 };

class Publisher {
public:
    static constexpr const char* FILE_NAME = "publisher.jsonl";

    // A kind outside the three is refused with one error line.
    static void TrackLevel(LevelProgress progress, std::int32_t level);
};

}  // namespace publisher
