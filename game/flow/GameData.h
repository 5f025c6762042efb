#pragma once
// The game's progress as written to disk: the current level index (0 = first level) and the
// coin count. A plain record; the file holds exactly {"Level":4,"Coins":250}.
#include <cstdint>

#include "engine/core/FieldVisitor.h"

namespace jetline {

class GameManager;

class GameData {
public:
    std::int32_t Level = 0;
    std::int32_t Coins = 0;

    GameData() = default;
    GameData(std::int32_t level, std::int32_t coins) : Level(level), Coins(coins) {}
    // The live values of the game manager at the moment of the call.
    explicit GameData(const GameManager& gameManager);

    void VisitFields(engine::FieldVisitor& v) {
        v.Field("Level", Level);
        v.Field("Coins", Coins);
    }
    // What the writer could never have produced counts as damaged.
    bool IsValid() const { return Level >= 0; }
};

}  // namespace jetline
