#pragma once
// Where one level stands. Gameplay acts only in GAME and FINAL.
#include <cstdint>

namespace jetline {

enum class GameState : std::int32_t { MENU = 0, GAME = 1, FINAL = 2, LEVEL_COMPLETED = 3, LEVEL_FAILED = 4 };

}  // namespace jetline
