#pragma once
// What a gate does to the character, and the names scene files write it by.
#include <cstdint>

#include "engine/core/EnumNames.h"

namespace jetline {

enum class DoorType : std::int32_t {
    DAMAGE = 0,    // damage per second changes by the door's damage value
    DISTANCE = 1,  // the jet's length changes by the door's distance value
    PEOPLE = 2,    // one more follower
};

inline constexpr engine::EnumNames<DoorType, 3> DOOR_TYPE_NAMES{
    {{DoorType::DAMAGE, "DAMAGE"}, {DoorType::DISTANCE, "DISTANCE"}, {DoorType::PEOPLE, "PEOPLE"}}};

}  // namespace jetline
