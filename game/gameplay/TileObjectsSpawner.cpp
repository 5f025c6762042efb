#include "game/gameplay/TileObjectsSpawner.h"

#include "engine/core/FieldVisitor.h"

namespace jetline {

void TileObjectsSpawner::VisitFields(engine::FieldVisitor& v) {
    v.Field("_objectToSpawn", _objectToSpawn);
    v.Field("_hp", _hp);
    v.Field("_useColorList", _useColorList);
    v.Field("_doorType", _doorType);
    v.Field("_damage", _damage);
    v.Field("_distance", _distance);
    v.Field("_destructibleObstacle", _destructibleObstacle);
    v.Field("_door", _door);
    v.Field("_money", _money);
}

}  // namespace jetline
