/*
 * Snapshots a GameManager's current level index and coins into a save record.
 */
#include "game/flow/GameData.h"

#include "game/flow/GameManager.h"

namespace jetline {

GameData::GameData(const GameManager& gameManager)
    : Level(gameManager.CurrentLevelIndex().Value()), Coins(gameManager.Coins().Value()) {}

}  // namespace jetline
