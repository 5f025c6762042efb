/*
 * Hands the spawner's settings to the field visitor, the two enums through their name tables and
 * the rest as plain fields.
 */
#include "game/gameplay/TileObjectsSpawner.h"

#include "engine/core/EnumField.h"
#include "engine/core/FieldVisitor.h"

namespace jetline {

void TileObjectsSpawner::VisitFields(engine::FieldVisitor& v) {
    // The last argument equals the member's initial value in the class.
    engine::EnumField(v, *this, "_objectToSpawn", _objectToSpawn, TILE_OBJECT_NAMES, TileObject::DESTRUCTIBLE_OBSTACLE);
    v.Field("_hp", _hp);
    v.Field("_useColorList", _useColorList);
    engine::EnumField(v, *this, "_doorType", _doorType, DOOR_TYPE_NAMES, DoorType::DAMAGE);
    v.Field("_damage", _damage);
    v.Field("_distance", _distance);
    v.Field("_destructibleObstacle", _destructibleObstacle);
    v.Field("_door", _door);
    v.Field("_money", _money);
}

}  // namespace jetline
