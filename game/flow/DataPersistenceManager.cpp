#include "game/flow/DataPersistenceManager.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/storage/PersistentData.h"
#include "game/flow/Dependencies.h"
#include "game/flow/GameManager.h"

namespace jetline {

void DataPersistenceManager::Start() {
    // Without a data directory (already reported by PersistentData) nothing is read or written
    // anywhere, least of all beside the working directory; the game plays as a new one.
    if (const std::string& dataPath = engine::PersistentData::Path(); !dataPath.empty()) {
        const std::string directory = (std::filesystem::path(dataPath) / DIRECTORY).string();
        _gameDataHandler.emplace(directory, FILE_NAME);
        _gameDataHandler->RemoveStaleTemporaries();
    }
    _isInitialized = true;
    LoadGame();
    if (Dependencies::GameSettings()->AutoSave) StartRoutine(AutoSave());
}

void DataPersistenceManager::LoadGame() {
    auto record = _gameDataHandler ? _gameDataHandler->Load<GameData>() : std::nullopt;
    if (!record) {
        NewGame();
        return;
    }
    _data.Submit(std::make_shared<jetline::Data>(*record));
}

void DataPersistenceManager::NewGame() { _data.Submit(std::make_shared<jetline::Data>()); }

void DataPersistenceManager::SaveGameData() {
    if (!_gameDataHandler || !Dependencies::GameManager()) return;
    _gameDataHandler->Save(GetGameData());
}

GameData DataPersistenceManager::GetGameData() const { return GameData(*Dependencies::GameManager()); }

engine::Routine DataPersistenceManager::AutoSave() {
    // The interval is read once: changing the setting later does not change it.
    const double interval = Dependencies::GameSettings()->AutoSaveInterval();
    for (;;) {
        co_await engine::WaitSeconds(interval);
        if (!_gameDataHandler || !Dependencies::GameManager()) continue;  // nothing to save: skipped quietly
        SaveGameData();
        engine::Log::Info(AUTO_SAVE_LOG);
    }
}

void DataPersistenceManager::OnApplicationPause(bool paused) {
    if (!_isInitialized || !paused) return;
    engine::Log::Info(PAUSE_SAVE_LOG);
    SaveGameData();
    // A phone may end an app in the background without another frame: the save lands now.
    if (_gameDataHandler) _gameDataHandler->Flush();
}

}  // namespace jetline
