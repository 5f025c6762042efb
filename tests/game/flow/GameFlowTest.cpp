// The game's flow through the shipped game scene: restoring progress, the level moves and
// what each one saves, and the autosave and pause saves.
#include <gmock/gmock.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <unistd.h>

#include "common/ShippedLevels.h"
#include "game/common/GameSceneFixture.h"
#include "game/flow/DataPersistenceManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "engine/storage/JsonLinesFile.h"
#include "packages/haptics/HapticBackendScope.h"
#include "packages/haptics/RecordingHapticBackend.h"

namespace {

using jetline::Dependencies;
using jetline::GameState;
using testing::ElementsAre;

// The tests plant a save, start the scene, make moves on the game manager and then read back the
// file, the log and the loaded scenes. The manager is looked up on each call because a retry
// reloads the game scene and brings a new one; a reference kept across the reload would refer to
// the old object.
class GameFlowTest : public testing_support::GameSceneFixture {
protected:
    jetline::GameManager& Game() { return *Dependencies::GameManager(); }
    bool LevelLoaded(const std::string& name) { return engine::SceneManager::GetSceneByName(name) != nullptr; }
};

// Unsets an environment variable while it lives.
class UnsetVariable {
public:
    explicit UnsetVariable(const char* name) : _name(name) {
        // The value is copied before the variable is removed, because the pointer from getenv
        // isn't good for use after the environment changes.
        if (const char* value = std::getenv(name)) _saved = value;
        ::unsetenv(name);
    }
    // Only a variable that was set before is put back; one that was missing stays missing.
    ~UnsetVariable() {
        if (_saved) ::setenv(_name, _saved->c_str(), 1);
    }

private:
    // The pointer is kept, not the text, so the name must outlive this object. A string literal
    // does.
    const char* _name;
    std::optional<std::string> _saved;
};

// Runs in another working directory while it lives.
class WorkingDirectory {
public:
    // The old directory is saved in the initialiser, before the body changes it. The destructor
    // goes back to it even when a failed assertion leaves the test early.
    explicit WorkingDirectory(const std::filesystem::path& dir) : _saved(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~WorkingDirectory() { std::filesystem::current_path(_saved); }

private:
    std::filesystem::path _saved;
};

TEST_F(GameFlowTest, FirstStartWithoutASaveIsANewGameOnTheFirstLevel) {
    engine::SceneManager::LoadScene("GameScene");
    Frames(1);
    std::vector<int> levels;
    auto observer = Game().CurrentLevelIndex().Subscribe([&](int level) { levels.push_back(level); });
    // The record arrives when the managers start, in the next frame.
    Frames(2);
    // The 1 is the value handed over on subscribing, before a record is there. The 0 comes with
    // the new game's record.
    EXPECT_THAT(levels, ElementsAre(1, 0));
    EXPECT_EQ(Game().Coins().Value(), 0);
    EXPECT_TRUE(Game().IsMenu());
    EXPECT_TRUE(LevelLoaded("Level_01"));
    EXPECT_EQ(ReadSave(), "<none>") << "nothing is written before the first save";
    EXPECT_EQ(log.Count("[info] Total Levels: " + std::to_string(testing_support::ShippedLevelCount())), 1);
    // The observer writes into a local vector while the game manager lives on into the fixture's
    // teardown, so it has to be detached before the vector goes.
    observer->Dispose();
}

TEST_F(GameFlowTest, SavedRecordIsRestoredBeforeItsLevelLoads) {
    WriteSave(R"({"Level":2,"Coins":40})");
    StartGameScene();
    EXPECT_EQ(Game().CurrentLevelIndex().Value(), 2);
    EXPECT_EQ(Game().Coins().Value(), 40);
    // The saved index counts from 0 and the level names from 1, so index 2 is Level_03.
    EXPECT_TRUE(LevelLoaded("Level_03"));
    EXPECT_FALSE(LevelLoaded("Level_01"));
    // The start of the run names what came back, for anyone reading the log (the page test).
    Game().StartGame();
    EXPECT_EQ(log.Count("[info] Level started: 2, coins: 40"), 1);
}

TEST_F(GameFlowTest, CompletionReportsTheWonLevelAndSavesTheNextBeforeTheNewState) {
    WriteSave(R"({"Level":1,"Coins":5})");
    StartGameScene();
    std::vector<std::string> seen;
    auto levels = Game().CurrentLevelIndex().Subscribe([&](int level) { seen.push_back("level " + std::to_string(level)); });
    // The file is read inside the callback, so each entry shows what was on disk at the moment the
    // state was announced.
    auto states = Game().State().Subscribe([&](GameState state) {
        seen.push_back("state " + std::to_string(static_cast<int>(state)) + " file " + ReadSave());
    });
    // Subscribing delivers the current level and state at once. Dropping those two entries leaves
    // only what the moves below cause.
    seen.clear();
    Game().StartGame();
    Game().Final();
    Game().LevelCompleted();
    // The file still names level 1 in state 2. The raised index comes next, and when state 3 is
    // announced the file already holds level 2.
    EXPECT_THAT(seen, ElementsAre("state 1 file {\"Level\":1,\"Coins\":5}", "state 2 file {\"Level\":1,\"Coins\":5}",
                                  "level 2", "state 3 file {\"Level\":2,\"Coins\":5}"));
    levels->Dispose();
    states->Dispose();
}

TEST_F(GameFlowTest, CoinsSaveAtOnceAndSurviveAFailedLevelAndItsRetry) {
    StartGameScene();
    Game().StartGame();
    Game().AddCoins(10);
    EXPECT_EQ(ReadSave(), R"({"Level":0,"Coins":10})");
    Game().LevelFailed();
    EXPECT_TRUE(Game().IsLevelFailed());
    Game().RetryLevel();
    Frames(3);
    EXPECT_TRUE(Game().IsMenu()) << "a new game manager after the reload";
    // The manager that counted these coins is gone, so the 10 can only have come back through the
    // save file.
    EXPECT_EQ(Game().Coins().Value(), 10);
    EXPECT_EQ(Game().CurrentLevelIndex().Value(), 0);
    EXPECT_TRUE(LevelLoaded("Level_01"));
    EXPECT_EQ(engine::SceneManager::LoadedSceneCount(), 2) << "the game scene and one level";
}

TEST_F(GameFlowTest, NextLevelLoadsWhatTheRaisedIndexNames) {
    StartGameScene();
    Game().StartGame();
    Game().Final();
    Game().LevelCompleted();
    // LevelCompleted has already raised the index from 0 to 1. NextLevel loads the level for that
    // index and doesn't raise it again, or the index below would be 2.
    Game().NextLevel();
    Frames(3);
    EXPECT_EQ(Game().CurrentLevelIndex().Value(), 1);
    EXPECT_TRUE(LevelLoaded("Level_02"));
    EXPECT_FALSE(LevelLoaded("Level_01"));
}

TEST_F(GameFlowTest, StateMovesDoNotCheckWhereTheyComeFrom) {
    StartGameScene();
    std::vector<GameState> states;
    auto observer = Game().State().Subscribe([&](GameState s) { states.push_back(s); });
    Game().Final();
    Game().Final();  // the finish line crossed twice tells everyone again
    Game().LevelCompleted();
    Game().LevelFailed();  // after a win: failed, but the raised index stays saved
    // MENU is the value delivered on subscribing. FINAL appears twice because setting the same
    // state again still notifies the observers.
    EXPECT_THAT(states, ElementsAre(GameState::MENU, GameState::FINAL, GameState::FINAL, GameState::LEVEL_COMPLETED,
                                    GameState::LEVEL_FAILED));
    EXPECT_EQ(ReadSave(), R"({"Level":1,"Coins":0})");
    observer->Dispose();
}

TEST_F(GameFlowTest, AddCoinsSaturatesAtTheIntegerBounds) {
    WriteSave(R"({"Level":0,"Coins":2147483000})");
    StartGameScene();
    // The sum would be 2147484000, which is 353 above the largest 32-bit value, so it stops at
    // 2147483647.
    Game().AddCoins(1000);
    EXPECT_EQ(Game().Coins().Value(), INT32_MAX);
    // This first step takes the maximum down to -1 without reaching a bound. The second would give
    // -2147483649 and stops at -2147483648.
    Game().AddCoins(INT32_MIN);
    Game().AddCoins(INT32_MIN);
    EXPECT_EQ(Game().Coins().Value(), INT32_MIN);
    EXPECT_EQ(ReadSave(), R"({"Level":0,"Coins":-2147483648})");
}

TEST_F(GameFlowTest, PauseSavesAndResumeDoesNot) {
    WriteSave(R"({"Level":2,"Coins":40})");
    StartGameScene();
    Game().AddCoins(2);
    // AddCoins has just saved the file. With it removed, a file found after the pause can only
    // come from the pause itself.
    std::filesystem::remove(SaveFile());
    runtime.SetApplicationPaused(true);
    EXPECT_EQ(log.Count("[info] Pause Save"), 1);
    EXPECT_EQ(ReadSave(), R"({"Level":2,"Coins":42})");
    std::filesystem::remove(SaveFile());
    runtime.SetApplicationPaused(false);
    EXPECT_EQ(ReadSave(), "<none>");
    EXPECT_EQ(log.Count("Pause Save"), 1);
}

TEST_F(GameFlowTest, PauseBeforeTheManagerStartedSavesNothing) {
    engine::SceneManager::LoadScene("GameScene");
    Frames(1);  // built and awake, not started
    // The record is read when the manager starts, so a save at this point could put starting
    // values over the player's progress.
    runtime.SetApplicationPaused(true);
    EXPECT_EQ(log.Count("Pause Save"), 0);
    EXPECT_EQ(ReadSave(), "<none>");
}

TEST_F(GameFlowTest, AutoSaveRunsAtItsIntervalReadOnce) {
    // The running game reads this same settings object, so the changes made here take effect in
    // the scene. They are put back at the end so that they don't reach a later test.
    auto settings = engine::Resources::Load<jetline::GameSettings>("GameSettings");
    settings->AutoSave = true;
    settings->AutoSaveSeconds = 10.0f;
    StartGameScene();
    settings->AutoSaveSeconds = 1.0f;  // too late: the routine read it at the start
    // At 9.9 seconds an interval of 1 would have saved several times, while the 10 read at the
    // start has not run out. The next step passes 10 seconds, and the last one passes 20.
    Seconds(9.9f);
    EXPECT_EQ(log.Count("[info] AutoSave"), 0);
    Seconds(0.2f);
    EXPECT_EQ(log.Count("[info] AutoSave"), 1);
    EXPECT_EQ(ReadSave(), R"({"Level":0,"Coins":0})");
    Seconds(10.0f);
    EXPECT_EQ(log.Count("[info] AutoSave"), 2);
    settings->AutoSave = false;
    settings->AutoSaveSeconds = 10.0f;
}

TEST_F(GameFlowTest, AnAutoSaveIntervalBelowOneSecondSavesOnceASecondNotEveryFrame) {
    auto settings = engine::Resources::Load<jetline::GameSettings>("GameSettings");
    settings->AutoSave = true;
    settings->AutoSaveSeconds = 0.0f;  // set by code, past the load's check
    StartGameScene();
    // An interval held at one second saves at 1 and 2 seconds. The extra 0.05 leaves room for
    // frame steps, and a save on each frame would give far more than two.
    Seconds(2.05f);
    EXPECT_EQ(log.Count("[info] AutoSave"), 2);
    settings->AutoSave = false;
    settings->AutoSaveSeconds = 10.0f;
}

TEST_F(GameFlowTest, NoAutoSaveUnlessTheSettingsEnableIt) {
    StartGameScene();
    // Long enough for two saves at a ten-second interval, so a routine that ran despite the
    // setting would show up.
    Seconds(25.0f);
    EXPECT_EQ(log.Count("AutoSave"), 0);
    EXPECT_EQ(ReadSave(), "<none>");
}

TEST_F(GameFlowTest, LevelMovesReachAnalyticsThePublisherAndHaptics) {
    auto recording = std::make_shared<haptics::RecordingHapticBackend>();
    recording->capabilities.isVersionSupported = true;  // a device that plays presets
    // The recording backend is put in before the scene starts, so it catches the effects of both
    // runs below.
    haptics::HapticBackendScope scope(recording);
    // Past the last level: the replayed pick still reports the saved index.
    WriteSave(R"({"Level":5,"Coins":0})");
    StartGameScene();
    Game().StartGame();
    Game().LevelFailed();
    Seconds(1.0f);  // the end screen shows for a while: the failure's vibration is over
    Game().RetryLevel();
    Frames(3);
    Game().StartGame();
    Game().Final();
    Game().LevelCompleted();
    Frames(2);  // the remote services answer their start-up check from a worker thread

    std::vector<std::string> published;
    for (const auto& line : engine::JsonLinesFile::ReadAll("publisher.jsonl")) {
        published.push_back(line["progress"].get<std::string>() + " " + std::to_string(line["level"].get<int>()));
    }
    EXPECT_THAT(published, ElementsAre("start 5", "fail 5", "start 5", "complete 5")) << "complete before the raise";
    std::vector<std::string> events;
    for (const auto& line : engine::JsonLinesFile::ReadAll("analytics.jsonl")) events.push_back(line["name"]);
    EXPECT_THAT(events, ElementsAre("level_started_5", "level_failed_5", "level_started_5", "level_completed_5"));
    int heavy = 0;
    // Each comparison adds 0 or 1, so the sum counts the effects whose text starts with this
    // preset.
    for (const auto& effect : recording->effects) heavy += effect.rfind("preset 6", 0) == 0;
    EXPECT_EQ(heavy, 2) << "a heavy impact on failure and on completion";
    // The index is 6 only after the win, while the reports above carry 5, the level that was
    // played.
    EXPECT_EQ(Game().CurrentLevelIndex().Value(), 6);
}

TEST_F(GameFlowTest, LevelLoadedIsAnnouncedOneSecondAfterTheLoad) {
    engine::SceneManager::LoadScene("GameScene");
    Frames(1);
    int announced = 0;
    // One frame has built the level manager, but it hasn't asked for a level yet, so the listener
    // is in place before the load it waits for.
    Dependencies::LevelManager()->OnLevelLoaded.Add([&] { ++announced; });
    Frames(1);  // managers start, LoadLevel asks for the level; it loads at this frame's end
    ASSERT_TRUE(LevelLoaded("Level_01"));
    // The two waits check both sides of the delay: nothing at 0.95 seconds, one call by 1.05. The
    // longer wait after them shows that it isn't repeated.
    Seconds(0.95f);
    EXPECT_EQ(announced, 0);
    Seconds(0.1f);
    EXPECT_EQ(announced, 1);
    Seconds(3.0f);
    EXPECT_EQ(announced, 1);
}

TEST_F(GameFlowTest, StartRemovesOnlyTheSaveTemporariesThatKilledRunsLeftLongAgo) {
    const std::filesystem::path game = dataDir / "Game";
    std::filesystem::create_directories(game);
    const auto now = std::filesystem::file_time_type::clock::now();
    struct Planted {
        const char* name;
        std::chrono::minutes age;
        bool removed;
    };
    // Ages of 11 and 9 minutes lie on either side of the age limit. The last three files are old
    // enough but have the wrong name: nothing after the dash, a different ending, or a different
    // file.
    const Planted files[] = {
        {"game.json.tmp31337", std::chrono::minutes(11), true},  // an earlier build's name
        {"game.json.tmp-Q8wErTy5uI0p", std::chrono::minutes(60 * 24), true},
        {"game.json.tmp-Recent000000", std::chrono::minutes(9), false},  // a second running copy's, maybe
        {"game.json.tmp-", std::chrono::minutes(11), false},
        {"game.json.backup", std::chrono::minutes(11), false},
        {"notes.tmp31337", std::chrono::minutes(11), false},
    };
    for (const Planted& file : files) {
        std::ofstream(game / file.name) << R"({"Level":3,"Coins":3})";
        // The time is set after the stream has closed, because writing the file would set it to
        // the present again.
        std::filesystem::last_write_time(game / file.name, now - file.age);
    }
    StartGameScene();
    for (const Planted& file : files) EXPECT_EQ(std::filesystem::exists(game / file.name), !file.removed) << file.name;
}

TEST_F(GameFlowTest, WithoutADataDirectoryNothingIsWrittenAnywhereAndPlayGoesOn) {
    // The text is appended to the path, so this is a folder beside dataDir and not inside it, and
    // each can be checked for being empty on its own.
    const std::filesystem::path cwd = dataDir.string() + "-cwd";
    std::filesystem::create_directories(cwd);
    {
        UnsetVariable home("HOME");
        UnsetVariable xdg("XDG_DATA_HOME");
        WorkingDirectory inside(cwd);
        // This drops the directory remembered earlier, so the next lookup runs with both variables
        // gone. It has to come after they are unset and before the scene starts.
        engine::PersistentData::Forget();
        StartGameScene();
        EXPECT_EQ(log.Count("No per-user data directory"), 1);
        Game().StartGame();
        Game().AddCoins(10);
        runtime.SetApplicationPaused(true);
        runtime.SetApplicationPaused(false);
        Game().Final();
        Game().LevelCompleted();
        Frames(2);
        EXPECT_EQ(Game().Coins().Value(), 10) << "the run goes on";
        EXPECT_EQ(Game().CurrentLevelIndex().Value(), 1);
    }
    // The block has ended, so the variables and the working directory are restored, and this
    // folder is no longer the current one when it is removed below.
    EXPECT_TRUE(std::filesystem::is_empty(cwd)) << "nothing landed in the working directory";
    EXPECT_TRUE(std::filesystem::is_empty(dataDir)) << "nor in the fixture's directory";
    std::filesystem::remove_all(cwd);
}

}  // namespace
