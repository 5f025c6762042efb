/*
 * Snaps a tile's local position to its grid when the editor draws gizmos. OnDrawGizmos decides
 * whether to snap, and SnapToGrid applies it with TileSize as the step. HasLength is asked first,
 * since a missing floor also yields a size of 0.
 */
#include "game/gameplay/Tile.h"

#include <fmt/format.h>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Log.h"
#include "game/gameplay/Rounding.h"

namespace jetline {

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
    // A zero length skips the division and gives z 0. With length 10, z 26 rounds 2.6 to 3 and
    // lands on 30; z 25 is a tie at 2.5 and lands on 20.
    const float z = s == 0.0f ? 0.0f : s * Rounding::ToEven(GetTransform().LocalPosition().z / s);
    GetTransform().SetLocalPosition({0.0f, 0.0f, z});
}

}  // namespace jetline
