#pragma once
// What the game tells the outside world at each level moment: the analytics event, the
// publisher's level call and the haptic preset that go with it, in the order each moment
// needs. One place, so the state machine reads as the flow it is.
#include <cstdint>

namespace jetline {

class LevelReport {
public:
    // Analytics "level_started_<n>", then the publisher's start call.
    static void Started(std::int32_t level);
    // Analytics "level_failed_<n>", the publisher's fail call, then a heavy haptic impact.
    static void Failed(std::int32_t level);
    // A heavy haptic impact, then analytics "level_completed_<n>" and the publisher's complete call.
    static void Completed(std::int32_t level);
};

}  // namespace jetline
