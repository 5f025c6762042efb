#pragma once
// Loads the saved progress when the game scene starts, publishes it as an observable record,
// and writes the live progress back on request, when the app goes to the background and,
// when enabled, at a fixed interval. The save file is Game/game.json in the data directory.
// A plain component of the game scene; each load of the scene makes a new one.
#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/flow/Data.h"
#include "game/flow/FileDataHandler.h"
#include "kit/Core/BehaviorSubject.h"
#include "kit/Core/IBehaviorSubject.h"

namespace jetline {

class DataPersistenceManager final : public engine::Component {
    JETLINE_COMPONENT("DataPersistenceManager")
public:
    static constexpr const char* DIRECTORY = "Game";
    static constexpr const char* FILE_NAME = "game.json";
    static constexpr const char* AUTO_SAVE_LOG = "AutoSave";
    static constexpr const char* PAUSE_SAVE_LOG = "Pause Save";

    OrvikGameKit::Core::IBehaviorSubject<std::shared_ptr<jetline::Data>>& Data() { return _data; }

    void LoadGame();
    void NewGame();
    void SaveGameData();
    void Save() { SaveGameData(); }
    GameData GetGameData() const;

protected:
    void Start() override;
    void OnApplicationPause(bool paused) override;

private:
    engine::Routine AutoSave();

    std::optional<FileDataHandler> _gameDataHandler;
    bool _isInitialized = false;
    OrvikGameKit::Core::BehaviorSubject<std::shared_ptr<jetline::Data>> _data{nullptr};
};

}  // namespace jetline
