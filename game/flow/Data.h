#pragma once
// The progress record the persistence manager hands to the game; lives in memory only.
#include "game/flow/GameData.h"

namespace jetline {

class Data {
public:
    GameData Game;

    Data() = default;
    explicit Data(GameData game) : Game(game) {}
};

}  // namespace jetline
