#pragma once
// Where a run ended, in one comparable line: the level index, the coins, the game state and a
// digest of the save file, the state and the runner's position (rounded to 1e-3, so a replay
// on another machine matches). Two runs of one recorded input print the same line. Read from
// the live game scene through Dependencies; a run without one reads "none".
#include <cstdint>
#include <string>
#include <string_view>

#include "game/flow/GameState.h"

namespace jetline {

class EndState {
public:
    static constexpr const char* NONE = "none";

    // "End state: level L, coins C, state S, digest H" (logged at info level by the app).
    static std::string Line();
    static std::string_view StateName(GameState state);
    // 64-bit FNV-1a: small, fixed and the same on every platform.
    static std::uint64_t Hash(std::string_view bytes, std::uint64_t hash = 0xCBF29CE484222325ull);
};

}  // namespace jetline
