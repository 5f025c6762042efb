#pragma once
// What a tile's spawner places on its tile, and the names scene files write it by.
#include <cstdint>

#include "engine/core/EnumNames.h"

namespace jetline {

enum class TileObject : std::int32_t {
    DESTRUCTIBLE_OBSTACLE = 0,
    DOOR = 1,
    MONEY = 2,
};

inline constexpr engine::EnumNames<TileObject, 3> TILE_OBJECT_NAMES{
    {{TileObject::DESTRUCTIBLE_OBSTACLE, "DESTRUCTIBLE_OBSTACLE"},
     {TileObject::DOOR, "DOOR"},
     {TileObject::MONEY, "MONEY"}}};

}  // namespace jetline
