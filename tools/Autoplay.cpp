/*
 * Runs a plan of finger moves through the real game without a window and measures how it went.
 * Open checks the level against the scene list and makes a scratch folder; Play may then be called
 * many times. Each Play writes a fresh save into that folder, builds a new runtime, loads the game
 * scene and steps it at a fixed rate while a PlanDriver supplies the input, until the level is
 * won, lost or out of time. The same seeds and step are used on each run, so runs differ by their
 * plan.
 */
#include "tools/Autoplay.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <unistd.h>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Application.h"
#include "engine/core/Handle.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/InputRecorder.h"
#include "engine/scene/FileSceneSource.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/Resources.h"
#include "game/flow/DataPersistenceManager.h"
#include "game/flow/Dependencies.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameTypes.h"
#include "game/flow/SceneSettings.h"
#include "game/gameplay/Door.h"
#include "game/gameplay/Player.h"
#include "tools/PlanDriver.h"

namespace jetline {
namespace {

namespace fs = std::filesystem;

constexpr const char* SHARED_MEMORY_DIR = "/dev/shm";
constexpr const char* SCENE_SETTINGS = "SceneSettings";

// The gates of the level, held by handle: a taken gate goes away.
std::vector<engine::Handle<Door>> GatesOf(const std::string& levelScene) {
    std::vector<engine::Handle<Door>> gates;
    engine::Scene* level = engine::SceneManager::GetSceneByName(levelScene);
    // No level scene gives an empty list, and so a count of no gates taken.
    if (!level) return gates;
    std::vector<Door*> doors;
    for (const auto& object : level->Objects()) object->GetComponents(doors);
    for (Door* door : doors) gates.emplace_back(door);
    return gates;
}

// A gate counts as taken when its object is gone or when it is still there but marked as consumed;
// looking at one of the two alone would miss some.
int TakenGates(const std::vector<engine::Handle<Door>>& gates) {
    int taken = 0;
    for (const auto& gate : gates) {
        Door* door = gate.Get();
        if (!door || door->IsConsumed()) ++taken;
    }
    return taken;
}

}  // namespace

const char* PlayResult::OutcomeName(Outcome outcome) {
    switch (outcome) {
        case Outcome::COMPLETED: return "completed";
        case Outcome::FAILED: return "failed";
        case Outcome::TIMEOUT: return "timeout";
    }
    // Reached only by a value outside the enum; the switch has no default, so a compiler can warn
    // when a new outcome is not handled.
    return "timeout";
}

Autoplay::Autoplay() = default;

Autoplay::~Autoplay() {
    // The path is empty until Open has made the folder, so there may be nothing to remove. The
    // error code form keeps the destructor from throwing.
    if (_dataDir.empty()) return;
    std::error_code ec;
    fs::remove_all(_dataDir, ec);
}

bool Autoplay::Open(const std::string& assetsRoot, const std::string& level, std::string& error) {
    static const std::regex LEVEL_NAME("Level_([0-9]{2})");
    std::smatch match;
    const bool numbered = std::regex_match(level, match, LEVEL_NAME);
    // Level_00 fits the pattern but would give the index -1, so it is refused here. The game scene
    // is what loads the levels and cannot be one itself.
    if ((numbered && std::stoi(match[1].str()) < 1) || level == GameManager::GAME_SCENE) {
        error = fmt::format("'{}' is not a level; levels are Level_ and two digits from 01, like Level_03, or "
                            "another level scene of the list such as DebugLevel.",
                            level);
        return false;
    }
    std::error_code ec;
    GameTypes::Register();
    _assetsRoot = assetsRoot;
    _scenes = std::make_shared<engine::FileSceneSource>();
    if (!_scenes->Load(assetsRoot)) {
        error = fmt::format("The scene list {}/{} could not be read.", assetsRoot, engine::FileSceneSource::LIST_FILE);
        return false;
    }
    // A negative index means that the list does not hold the level.
    if (_scenes->BuildIndex(level) < 0) {
        error = fmt::format("{} is not in the scene list {}/{}.", level, assetsRoot, engine::FileSceneSource::LIST_FILE);
        return false;
    }
    // Every coin is saved with a flush to disk; in memory that costs nothing, which matters
    // to a search that plays hundreds of runs.
    const fs::path memory = SHARED_MEMORY_DIR;
    // The memory folder is used only if it exists and this process may write to it; otherwise the
    // system's temporary folder serves.
    const fs::path scratch = fs::is_directory(memory, ec) && ::access(SHARED_MEMORY_DIR, W_OK) == 0
                                 ? memory
                                 : fs::temp_directory_path(ec);
    std::string pattern = (scratch / "jetline-play-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so afterwards `pattern` holds the real path. The
    // random part keeps parallel searches apart.
    if (!::mkdtemp(pattern.data())) {
        error = "No scratch directory for the autoplay's save could be made in the temporary folder.";
        return false;
    }
    _dataDir = pattern;
    _level = level;
    _debugLevel = !numbered;
    // The save counts from 0 while the names count from 01: Level_03 becomes index 2. A debug
    // level is found by name, so its index stays 0.
    _levelIndex = numbered ? std::stoi(match[1].str()) - 1 : 0;
    return true;
}

bool Autoplay::Play(const Plan& plan, PlayResult& result, std::string& error, engine::InputRecorder* recorder) {
    // A save that stands at the level, with no coins: the game loads the level from it.
    const fs::path saveDir = fs::path(_dataDir) / DataPersistenceManager::DIRECTORY;
    std::error_code ec;
    fs::create_directories(saveDir, ec);
    // Written anew for each run, so coins and progress from the run before do not carry over. For
    // Level_03 the text is {"Level":2,"Coins":0}.
    std::ofstream(saveDir / DataPersistenceManager::FILE_NAME, std::ios::trunc)
        << fmt::format(R"({{"Level":{},"Coins":0}})", _levelIndex);

    result = PlayResult{};
    // Each run starts clean: its own assets, data directory and settings.
    engine::Runtime runtime;
    engine::Resources::SetRoot(_assetsRoot);
    engine::PersistentData::SetPath(_dataDir);
    if (_debugLevel) {
        // The development build's way to a scene outside the numbering.
        engine::Application::SetDevelopmentBuild(true);
        auto sceneSettings = engine::Resources::Load<SceneSettings>(SCENE_SETTINGS);
        sceneSettings->UseDebugLevel = true;
        sceneSettings->DebugLevelName = _level;
    }
    // Set before the game scene loads, so that whatever draws a random number while starting up
    // gets the same one in each run.
    engine::Random::InitState(SEED);
    engine::Random::SetRunSeed(SEED);
    engine::Input::SetScreenSize(SCREEN_WIDTH, SCREEN_HEIGHT);
    runtime.Scenes().SetSource(_scenes);
    if (!engine::SceneManager::LoadScene(GameManager::GAME_SCENE)) {
        error = fmt::format("The game scene {} did not load.", GameManager::GAME_SCENE);
        return false;
    }
    // LoadScene only asks for the scene; this carries the load out before the first step.
    runtime.Scenes().ProcessLoads();
    PlanDriver driver(plan, _level, recorder);
    // The runtime holds a pointer to a local that is destroyed before it, so each way out from
    // here on sets the platform back to null.
    runtime.SetPlatform(&driver);
    engine::Time::SetFixedStep(STEP);

    std::vector<engine::Handle<Door>> gates;
    // The time limit counts from the start tap: 120 seconds at 60 steps a second is about 7200
    // frames after it.
    const long long lastFrame = PlanDriver::TAP_FRAME + static_cast<long long>(TIMEOUT_SECONDS / STEP);
    GameManager* game = nullptr;
    while (runtime.FramesRun() < lastFrame) {
        runtime.Step(STEP);
        // The level must be loaded by the tap. The gates are collected now, before the runner can
        // take one and make it disappear.
        if (runtime.FramesRun() == PlanDriver::TAP_FRAME) {
            if (!driver.LevelFound()) {
                error = fmt::format("{} did not load from a save at level index {}; is the numbering of the scene "
                                    "list without gaps?",
                                    _level, _levelIndex);
                runtime.SetPlatform(nullptr);
                return false;
            }
            gates = GatesOf(_level);
        }
        // Looked up again after each step, as the manager may not exist during the first frames.
        game = Dependencies::GameManager();
        if (game && (game->IsLevelCompleted() || game->IsLevelFailed())) break;
    }
    // With neither flag set the outcome stays TIMEOUT, the default of a new result. If both were
    // set, FAILED would win, being written last.
    if (game && game->IsLevelCompleted()) result.outcome = PlayResult::Outcome::COMPLETED;
    if (game && game->IsLevelFailed()) result.outcome = PlayResult::Outcome::FAILED;
    // Frames and not clock time: 600 frames after the tap are 10 seconds, however fast the machine
    // ran them.
    result.seconds = static_cast<float>(runtime.FramesRun() - PlanDriver::TAP_FRAME) * STEP;
    // The save started with no coins, so the balance is what this run gained.
    result.coins = game ? game->Coins().Value() : 0;
    result.gates = TakenGates(gates);
    // Without a player the distance keeps its default of 0.
    if (Player* player = Dependencies::Player()) result.reachedZ = player->GetTransform().Position().z;
    result.tiles = static_cast<int>(driver.Tiles().size());
    result.lastTile = static_cast<int>(driver.CurrentTile());
    runtime.SetPlatform(nullptr);
    if (recorder) {
        // A plan ends with a quit on its last frame, so its replay stops where it ended.
        recorder->Record({runtime.FramesRun(), engine::InputEvent::Type::QUIT, 0.0f, 0.0f});
    }
    return true;
}

}  // namespace jetline
