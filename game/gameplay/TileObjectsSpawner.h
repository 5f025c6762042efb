#pragma once
// A tile's choice of what stands on it (an obstacle, a gate or a coin) and the values to give
// it. It does nothing in the game: the level tool's spawn command places the chosen template
// under the spawner's object and passes the values to the obstacle's or the door's Init.
// On an object of a tile, made and destroyed with the level scene.
#include <cstdint>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/scene/Template.h"
#include "game/gameplay/DoorType.h"
#include "game/gameplay/TileObject.h"

namespace jetline {

class TileObjectsSpawner final : public engine::Component {
    JETLINE_COMPONENT("TileObjectsSpawner")
public:
    TileObject _objectToSpawn = TileObject::DESTRUCTIBLE_OBSTACLE;

    float Hp() const { return _hp; }
    bool UseColorList() const { return _useColorList; }
    DoorType GetDoorType() const { return _doorType; }
    std::int32_t Damage() const { return _damage; }
    std::int32_t Distance() const { return _distance; }
    engine::Template* DestructibleObstacleTemplate() const { return _destructibleObstacle.Get(); }
    engine::Template* DoorTemplate() const { return _door.Get(); }
    engine::Template* MoneyTemplate() const { return _money.Get(); }

    // Fields: "_objectToSpawn", "_hp", "_useColorList", "_doorType", "_damage", "_distance",
    // "_destructibleObstacle", "_door", "_money".
    void VisitFields(engine::FieldVisitor& v) override;

private:
    float _hp = 10.0f;
    bool _useColorList = false;
    DoorType _doorType = DoorType::DAMAGE;
    std::int32_t _damage = 0;
    std::int32_t _distance = 0;
    engine::AssetRef<engine::Template> _destructibleObstacle;
    engine::AssetRef<engine::Template> _door;
    engine::AssetRef<engine::Template> _money;
};

}  // namespace jetline
