#pragma once
// What a tile's spawner places on its tile, by the number scene files store.
#include <cstdint>

namespace jetline {

enum class TileObject : std::int32_t {
    DESTRUCTIBLE_OBSTACLE = 0,
    DOOR = 1,
    MONEY = 2,
};

}  // namespace jetline
