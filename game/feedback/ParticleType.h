#pragma once
// The game's five pooled effects, by the number gameplay code and scene data know them by.
#include <cstdint>

namespace jetline {

enum class ParticleType : std::int32_t {
    COINS = 0,      // coins burst: a pickup, a freed character paying out
    FIRE = 1,       // fire on an obstacle
    BOT_SPAWN = 2,  // a follower is spawned
    POWER_UP = 3,   // a gate taken: damage or jet length changed
    CONFETTI = 4,   // the finish reached
};

}  // namespace jetline
