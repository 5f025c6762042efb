/*
 * Drives a level from loaded progress to its end. The persistence manager's record arrives through
 * a subscription, sets level index and coins, and loads the level; later calls move the state on
 * and publish it to observers. Coin changes and a completed level are saved at once, and leaving a
 * level reloads the whole scene.
 */
#include "game/flow/GameManager.h"

#include <limits>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "game/flow/DataPersistenceManager.h"
#include "game/flow/Dependencies.h"
#include "game/flow/LevelManager.h"
#include "game/flow/LevelReport.h"

namespace jetline {

void GameManager::Start() {
    if (Dependencies::DebugSettings()->DisableCursor) engine::Application::SetCursorVisible(false);
    if (auto* persistence = Dependencies::DataPersistenceManager()) {
        _dataLoadedObserver =
            persistence->Data().Subscribe([this](const std::shared_ptr<jetline::Data>& data) { OnDataLoaded(data); });
    }
}

void GameManager::OnDestroy() {
    // The subscribed lambda captures this, so it must be released before the component goes.
    if (_dataLoadedObserver) _dataLoadedObserver->Dispose();
    _dataLoadedObserver.reset();
}

void GameManager::OnDataLoaded(const std::shared_ptr<jetline::Data>& data) {
    // The subject holds null until a record is loaded or a new game made.
    if (!data) return;
    _currentLevelIndex.Submit(data->Game.Level);
    _coins.Submit(data->Game.Coins);
    if (auto* levels = Dependencies::LevelManager()) levels->LoadLevel(_currentLevelIndex.Value());
}

void GameManager::SetGameState(GameState gameState) {
    // Set before publishing, so observers that call IsGame() and its siblings already see the new
    // state.
    _gameState = gameState;
    _gameStateSubject.Submit(gameState);
}

void GameManager::StartGame() {
    LevelReport::Started(_currentLevelIndex.Value());
    engine::Log::Info(fmt::format("{}{}, coins: {}", LEVEL_STARTED_LOG, _currentLevelIndex.Value(), _coins.Value()));
    SetGameState(GameState::GAME);
}

void GameManager::Final() { SetGameState(GameState::FINAL); }

void GameManager::LevelFailed() {
    LevelReport::Failed(_currentLevelIndex.Value());
    SetGameState(GameState::LEVEL_FAILED);
}

void GameManager::LevelCompleted() {
    LevelReport::Completed(_currentLevelIndex.Value());
    const std::int32_t level = _currentLevelIndex.Value();
    // Reported above with the finished index, then raised: 4 becomes 5, while the 32-bit maximum
    // stays put. The save below reads the live index, so it must come after this.
    _currentLevelIndex.Submit(level == std::numeric_limits<std::int32_t>::max() ? level : level + 1);
    if (auto* persistence = Dependencies::DataPersistenceManager()) persistence->SaveGameData();
    SetGameState(GameState::LEVEL_COMPLETED);
}

// The same reload as RetryLevel; the next level comes up because LevelCompleted has already saved
// the raised index.
void GameManager::NextLevel() { engine::SceneManager::LoadScene(GAME_SCENE); }

void GameManager::RetryLevel() { engine::SceneManager::LoadScene(GAME_SCENE); }

void GameManager::AddCoins(std::int32_t coins) {
    // Summed in 64 bits so the clamp sees the true total: 2147483600 + 100 gives 2147483700,
    // stored as 2147483647.
    const long long sum = static_cast<long long>(_coins.Value()) + coins;
    const long long low = std::numeric_limits<std::int32_t>::min();
    const long long high = std::numeric_limits<std::int32_t>::max();
    _coins.Submit(static_cast<std::int32_t>(sum < low ? low : sum > high ? high : sum));
    if (auto* persistence = Dependencies::DataPersistenceManager()) persistence->SaveGameData();
}

}  // namespace jetline
