#pragma once
// The game scene as shipped, over a fresh data directory: the scene list of assets/, the real
// settings, and the engine stepping a fixed frame. Tests write or read Game/game.json there.
#include <filesystem>
#include <string>

#include "common/SceneFixture.h"
#include "engine/scene/FileSceneSource.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/BackgroundWriter.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "game/flow/Dependencies.h"
#include "game/flow/GameTypes.h"
#include "game/flow/SceneUtils.h"

namespace testing_support {

class GameSceneFixture : public SceneFixture {
protected:
    static inline const std::string ASSETS = JETLINE_SOURCE_DIR "/assets";

    GameSceneFixture()
        : dataDir(std::filesystem::temp_directory_path() /
                  ("jetline-game-" + std::to_string(::getpid()) + "-" + std::to_string(++counter))) {
        std::filesystem::remove_all(dataDir);
        engine::PersistentData::SetPath(dataDir.string());
        jetline::GameTypes::Register();
        engine::Resources::SetRoot(ASSETS);
        auto source = std::make_shared<engine::FileSceneSource>();
        EXPECT_TRUE(source->Load(ASSETS));
        runtime.Scenes().SetSource(source);
        jetline::SceneUtils::ResetCount();
    }
    ~GameSceneFixture() override {
        engine::BackgroundWriter::FlushCurrent();  // no save may still be landing in the folder
        std::filesystem::remove_all(dataDir);
    }

    // Loads the game scene and runs its first frame (the level scene then loads at its end).
    void StartGameScene() {
        engine::SceneManager::LoadScene("GameScene");
        Frames(2);
    }
    std::string SaveFile() const { return (dataDir / "Game" / "game.json").string(); }
    void WriteSave(const std::string& text) {
        engine::BackgroundWriter::FlushCurrent();  // a save still landing would overwrite this one
        std::filesystem::create_directories(dataDir / "Game");
        std::string error;
        ASSERT_TRUE(engine::AtomicFile::Write(SaveFile(), text, error)) << error;
    }
    std::string ReadSave() const { return engine::AtomicFile::Read(SaveFile()).value_or("<none>"); }

    std::filesystem::path dataDir;
    static inline int counter = 0;
};

}  // namespace testing_support
