#pragma once
// One section of a level's track. While a designer lays a level out, the tile keeps itself
// on its parent's z axis at a whole multiple of its own length, so tiles sit end to end
// without gaps; a tile pushed sideways or up goes back to the axis. The length is the floor's
// z scale, or a length of its own. Nothing happens while the game plays: the editor side (our
// level tool, which plays the engine's editor) calls OnDrawGizmos.
// On the tile's root object, made and destroyed with the level scene.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"
#include "game/gameplay/GlobalSelectionBase.h"

namespace jetline {

class Tile final : public engine::Component, public GlobalSelectionBase {
    JETLINE_COMPONENT("Tile")
public:
    // The local z scale of the floor when the floor gives the length, else the custom length.
    // A floor that is missing gives 0 (see HasLength).
    float TileSize() const;
    // False when the length should come from a floor that is not set: there is no length to
    // snap by, and snapping to 0 would throw the tile to its parent's origin.
    bool HasLength() const;

    // The editor's gizmo pass: outside play, a tile whose transform has moved (the flag is
    // never cleared here, so once moved it snaps on every later pass) snaps when snapping is
    // on. A tile whose floor is missing reports it in one error line and stays where it is.
    void OnDrawGizmos(bool isPlaying);

    // Fields: "_snapToGrid", "_useFloorTransform", "_floorTransform" (the floor's object),
    // "_customTileLength".
    void VisitFields(engine::FieldVisitor& v) override;

private:
    void SnapToGrid();

    bool _snapToGrid = true;
    bool _useFloorTransform = true;
    engine::Ref<engine::GameObject> _floorTransform;
    float _customTileLength = 0.0f;
};

}  // namespace jetline
