#include "game/gameplay/Tile.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"

namespace jetline {
namespace {

// Nearest integer, ties to the even one (2.5 gives 2, 3.5 gives 4), whatever the current
// floating-point rounding mode is.
float RoundHalfToEven(float value) {
    const float down = std::floor(value);
    const float rest = value - down;
    if (rest < 0.5f) return down;
    if (rest > 0.5f) return down + 1.0f;
    return std::fmod(down, 2.0f) == 0.0f ? down : down + 1.0f;
}

}  // namespace

void Tile::VisitFields(engine::FieldVisitor& v) {
    v.Field("_snapToGrid", _snapToGrid);
    v.Field("_useFloorTransform", _useFloorTransform);
    v.Field("_floorTransform", _floorTransform);
    v.Field("_customTileLength", _customTileLength);
}

bool Tile::HasLength() const { return !_useFloorTransform || _floorTransform; }

float Tile::TileSize() const {
    if (!_useFloorTransform) return _customTileLength;
    const engine::GameObject* floor = _floorTransform.Get();
    return floor ? floor->GetTransform().LocalScale().z : 0.0f;
}

void Tile::OnDrawGizmos(bool isPlaying) {
    if (isPlaying || !GetTransform().HasChanged() || !_snapToGrid) return;
    if (!HasLength()) {
        engine::Log::Error(fmt::format("Tile on '{}': _useFloorTransform is set but _floorTransform is empty; "
                                       "set the floor or a custom length. Not snapped.",
                                       GetGameObject().Name()));
        return;
    }
    SnapToGrid();
}

void Tile::SnapToGrid() {
    const float s = TileSize();
    const float z = s == 0.0f ? 0.0f : s * RoundHalfToEven(GetTransform().LocalPosition().z / s);
    GetTransform().SetLocalPosition({0.0f, 0.0f, z});
}

}  // namespace jetline
