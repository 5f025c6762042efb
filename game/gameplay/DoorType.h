#pragma once
// What a gate does to the character, by the number scene files store.
#include <cstdint>

namespace jetline {

enum class DoorType : std::int32_t {
    DAMAGE = 0,    // damage per second changes by the door's damage value
    DISTANCE = 1,  // the jet's length changes by the door's distance value
    PEOPLE = 2,    // one more follower
};

}  // namespace jetline
