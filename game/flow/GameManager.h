#pragma once
// The flow of one level: the game state, the coins and the current level index, each an
// observable value. Moves between menu, run, final stretch and the two ends, reporting each
// move to analytics and the publisher, with haptics and saves where the move calls for it.
// A plain component of the game scene; each load of the scene makes a new one in MENU.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "game/flow/Data.h"
#include "game/flow/GameState.h"
#include "kit/Core/BehaviorSubject.h"
#include "kit/Core/IBehaviorSubject.h"
#include "kit/Core/Observer.h"

namespace jetline {

class GameManager final : public engine::Component {
    JETLINE_COMPONENT("GameManager")
public:
    static constexpr const char* GAME_SCENE = "GameScene";
    // Logged as "Level started: 2, coins: 140" (the index and the coins the run starts with).
    static constexpr const char* LEVEL_STARTED_LOG = "Level started: ";

    const OrvikGameKit::Core::IBehaviorSubject<GameState>& State() const { return _gameStateSubject; }
    const OrvikGameKit::Core::IBehaviorSubject<std::int32_t>& Coins() const { return _coins; }
    const OrvikGameKit::Core::IBehaviorSubject<std::int32_t>& CurrentLevelIndex() const { return _currentLevelIndex; }
    OrvikGameKit::Core::IBehaviorSubject<GameState>& State() { return _gameStateSubject; }
    OrvikGameKit::Core::IBehaviorSubject<std::int32_t>& Coins() { return _coins; }
    OrvikGameKit::Core::IBehaviorSubject<std::int32_t>& CurrentLevelIndex() { return _currentLevelIndex; }

    bool IsMenu() const { return _gameState == GameState::MENU; }
    bool IsGame() const { return _gameState == GameState::GAME; }
    bool IsFinal() const { return _gameState == GameState::FINAL; }
    bool IsLevelCompleted() const { return _gameState == GameState::LEVEL_COMPLETED; }
    bool IsLevelFailed() const { return _gameState == GameState::LEVEL_FAILED; }

    void StartGame();
    void Final();
    void LevelFailed();
    void LevelCompleted();
    void NextLevel();
    void RetryLevel();
    // Adds (or, negative, takes) coins, saturating at the 32-bit bounds, and saves at once.
    void AddCoins(std::int32_t coins);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void SetGameState(GameState gameState);
    void OnDataLoaded(const std::shared_ptr<Data>& data);

    GameState _gameState = GameState::MENU;
    OrvikGameKit::Core::BehaviorSubject<GameState> _gameStateSubject{GameState::MENU};
    OrvikGameKit::Core::BehaviorSubject<std::int32_t> _coins{0};
    OrvikGameKit::Core::BehaviorSubject<std::int32_t> _currentLevelIndex{1};
    std::shared_ptr<OrvikGameKit::Core::Observer<std::shared_ptr<Data>>> _dataLoadedObserver;
};

}  // namespace jetline
