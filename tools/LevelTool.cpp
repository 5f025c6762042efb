#include "tools/LevelTool.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <fstream>
#include <ostream>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/scene/FileSceneSource.h"
#include "engine/scene/SceneFile.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/AudioClip.h"
#include "engine/storage/Resources.h"
#include "engine/storage/Sprite.h"
#include "game/flow/GameTypes.h"
#include "game/flow/SceneUtils.h"
#include "engine/scene/Instantiator.h"
#include "engine/scene/Template.h"
#include "game/gameplay/DestructibleObstacle.h"
#include "game/gameplay/Door.h"
#include "game/gameplay/Npc.h"
#include "game/gameplay/Tile.h"
#include "game/gameplay/TileObjectsSpawner.h"
#include "tools/NewLevel.h"
#include "tools/AutoplayCommands.h"

namespace jetline {
namespace {

namespace fs = std::filesystem;

// Collects the error lines the loaders write while a file is checked.
class ErrorCollector {
public:
    ErrorCollector() {
        _token = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
            if (level == engine::LogLevel::ERROR) lines.emplace_back(text);
        });
        engine::Log::SetStderrEnabled(false);
    }
    ~ErrorCollector() {
        engine::Log::RemoveSink(_token);
        engine::Log::SetStderrEnabled(true);
    }
    std::vector<std::string> lines;

private:
    int _token;
};

std::vector<std::string> ScenePaths(const engine::FileSceneSource& list) {
    std::vector<std::string> paths;
    for (int i = 0; i < list.SceneCount(); ++i) paths.push_back(list.ScenePathAt(i));
    return paths;
}

std::vector<std::string> FilesIn(const std::string& root, const char* folder, const char* extension) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::path(root) / folder, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == extension) names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

int Check(const std::string& root, std::ostream& out, std::ostream& err) {
    ErrorCollector errors;
    int files = 0;
    // Sprites, sounds, settings and templates first: a scene that references a broken one says so after it.
    for (const auto& name : FilesIn(root, "sprites", ".png")) {
        auto sprite = engine::Resources::LoadSprite(name);
        if (sprite && !sprite->IsUsable()) {
            errors.lines.push_back(fmt::format("Sprite {}: {}.", sprite->Label(), sprite->Problem()));
        }
        ++files;
    }
    for (const auto& name : FilesIn(root, "sounds", ".wav")) {
        auto clip = engine::Resources::LoadAudioClip(name);
        if (clip && !clip->IsUsable()) {
            errors.lines.push_back(fmt::format("Sound {}: {}.", clip->Label(), clip->Problem()));
        }
        ++files;
    }
    for (const auto& name : FilesIn(root, "settings", ".json")) {
        engine::Resources::LoadSettings(name);
        ++files;
    }
    for (const auto& name : FilesIn(root, "templates", ".template")) {
        engine::Template::Load(name);
        ++files;
    }
    engine::FileSceneSource list;
    if (list.Load(root)) {
        const std::vector<std::string> paths = ScenePaths(list);
        for (const auto& path : paths) {
            engine::Scene scene(path, 0, true);
            std::string error;
            if (!engine::SceneFile::LoadFile(root + "/" + path, path, scene, error)) errors.lines.push_back(error);
            ++files;
        }
        // The game loads level index k by the name Level_(k+1) up to the count of listed
        // levels: a player who reaches a missing name runs on an empty track, launch after launch.
        const std::vector<std::string> missing = SceneUtils::MissingLevelNames(paths);
        if (!missing.empty()) {
            errors.lines.push_back(fmt::format(
                "Scene list {}: {} {} not listed, but the game counts the listed levels and loads them by name "
                "from Level_01 on; number the levels without a gap.",
                engine::FileSceneSource::LIST_FILE, fmt::join(missing, ", "), missing.size() == 1 ? "is" : "are"));
        }
    }
    // A broken asset is reported again by every file that loads it: say each problem once.
    std::vector<std::string> problems;
    for (const auto& line : errors.lines) {
        if (std::find(problems.begin(), problems.end(), line) == problems.end()) problems.push_back(line);
    }
    for (const auto& line : problems) err << line << '\n';
    out << fmt::format("{} files checked, {} problems\n", files, problems.size());
    return problems.empty() ? LevelTool::EXIT_OK : LevelTool::EXIT_PROBLEMS;
}

// One rewriting command: what it does to a loaded scene, and how it says so.
struct Rewrite {
    const char* verb;  // "formatted", "snapped"
    // Changes the loaded scene; problems go to the engine's error log, one line each.
    std::function<void(engine::Scene&)> edit;
};

// Loads each scene as the game does, applies the command and writes the file back in the
// saved form when its bytes change. A scene that does not load stops the run; a problem
// inside one (reported by the command) is printed with the file's name and the run goes on.
int RewriteScenes(const std::string& root, std::vector<std::string> paths, const Rewrite& command,
                  std::ostream& out, std::ostream& err) {
    ErrorCollector errors;
    if (paths.empty()) {
        engine::FileSceneSource list;
        if (!list.Load(root)) {
            for (const auto& line : errors.lines) err << line << '\n';
            return LevelTool::EXIT_PROBLEMS;
        }
        paths = ScenePaths(list);
    }
    int changed = 0;
    bool problems = false;
    for (const auto& path : paths) {
        const std::string file = root + "/" + path;
        engine::Scene scene(path, 0, true);
        std::string error;
        if (!engine::SceneFile::LoadFile(file, path, scene, error)) {
            err << error << '\n';
            return LevelTool::EXIT_PROBLEMS;
        }
        errors.lines.clear();
        if (command.edit) command.edit(scene);
        for (const auto& line : errors.lines) err << path << ": " << line << '\n';
        problems = problems || !errors.lines.empty();
        const std::string text = engine::SceneFile::SaveText(scene);
        if (engine::AtomicFile::Read(file) == text) continue;
        if (!engine::AtomicFile::Write(file, text, error)) {
            err << fmt::format("Cannot write {}: {}\n", path, error);
            return LevelTool::EXIT_PROBLEMS;
        }
        out << command.verb << ' ' << path << '\n';
        ++changed;
    }
    out << fmt::format("{} of {} scene files {}\n", changed, paths.size(), command.verb);
    return problems ? LevelTool::EXIT_PROBLEMS : LevelTool::EXIT_OK;
}

// What the engine's editor does to tiles while it draws the scene: every moved tile (a
// freshly loaded one counts as moved) snaps to its grid.
void SnapTiles(engine::Scene& scene) {
    std::vector<Tile*> tiles;
    for (const auto& object : scene.Objects()) object->GetComponents(tiles);
    for (Tile* tile : tiles) tile->OnDrawGizmos(false);
}

// A spawner's choice, by the name of the field that holds its template.
struct SpawnChoice {
    const char* field;
    engine::Template* source;
};

std::optional<SpawnChoice> ChoiceOf(const TileObjectsSpawner& spawner) {
    switch (spawner._objectToSpawn) {
        case TileObject::DESTRUCTIBLE_OBSTACLE:
            return SpawnChoice{"_destructibleObstacle", spawner.DestructibleObstacleTemplate()};
        case TileObject::DOOR:
            return SpawnChoice{"_door", spawner.DoorTemplate()};
        case TileObject::MONEY:
            return SpawnChoice{"_money", spawner.MoneyTemplate()};
    }
    return std::nullopt;
}

// Takes an object and everything under it out of a tool-loaded scene.
void RemoveTree(engine::Scene& scene, engine::GameObject& object) {
    std::vector<engine::GameObject*> tree;
    std::function<void(engine::GameObject&)> collect = [&](engine::GameObject& o) {
        tree.push_back(&o);
        for (engine::Transform* child : o.GetTransform().Children()) collect(child->GetGameObject());
    };
    collect(object);
    object.GetTransform().SetParent(nullptr, false);
    for (engine::GameObject* o : tree) scene.Discard(o);
}

// What a spawner placed earlier: its object's children named after the root of one of its
// templates. Anything else under it (a marker, the tile's own floor when the spawner sits on
// the tile) is the designer's and stays.
void RemoveSpawned(engine::Scene& scene, TileObjectsSpawner& spawner) {
    std::vector<std::string> names;
    for (const engine::Template* source :
         {spawner.DestructibleObstacleTemplate(), spawner.DoorTemplate(), spawner.MoneyTemplate()}) {
        if (source && source->Root()) names.push_back(source->Root()->Name());
    }
    std::vector<engine::GameObject*> spawned;
    for (engine::Transform* child : spawner.GetTransform().Children()) {
        engine::GameObject& o = child->GetGameObject();
        if (std::find(names.begin(), names.end(), o.Name()) != names.end()) spawned.push_back(&o);
    }
    for (engine::GameObject* o : spawned) RemoveTree(scene, *o);
}

// Places the spawner's chosen template under its object, replacing what it placed before,
// and hands the obstacle or the door the spawner's values. A spawner that cannot spawn is
// reported and keeps what it has.
void Spawn(engine::Scene& scene, TileObjectsSpawner& spawner) {
    const std::string& owner = spawner.GetGameObject().Name();
    const auto choice = ChoiceOf(spawner);
    if (!choice) {
        engine::Log::Error(fmt::format("TileObjectsSpawner on '{}': _objectToSpawn {} is not DESTRUCTIBLE_OBSTACLE (0), "
                                       "DOOR (1) or MONEY (2); nothing spawned.",
                                       owner, static_cast<std::int32_t>(spawner._objectToSpawn)));
        return;
    }
    if (!choice->source || !choice->source->Root()) {
        engine::Log::Error(fmt::format("TileObjectsSpawner on '{}': {} is empty; set the template. Nothing spawned.",
                                       owner, choice->field));
        return;
    }
    RemoveSpawned(scene, spawner);
    engine::GameObject* copy = engine::Instantiator::CloneInto(*choice->source, scene);
    copy->GetTransform().SetParent(&spawner.GetTransform(), false);
    const std::string templateName = fmt::format("templates/{}", choice->source->Name());
    auto missing = [&](const char* component) {
        engine::Log::Error(fmt::format("TileObjectsSpawner on '{}': {} ({}) holds no {}; spawned without the "
                                       "spawner's values.",
                                       owner, choice->field, templateName, component));
    };
    switch (spawner._objectToSpawn) {
        case TileObject::DESTRUCTIBLE_OBSTACLE:
            if (auto* obstacle = copy->GetComponentInChildren<DestructibleObstacle>(true)) {
                obstacle->Init(spawner.Hp(), spawner.UseColorList());
            } else {
                missing("DestructibleObstacle");
            }
            break;
        case TileObject::DOOR:
            if (auto* door = copy->GetComponentInChildren<jetline::Door>(true)) {
                door->Init(spawner.GetDoorType(), spawner.Damage(), spawner.Distance());
            } else {
                missing("Door");
            }
            break;
        case TileObject::MONEY:
            break;  // a coin has no values of its own
    }
}

// The editor's spawn button, pressed on every spawner of the scene.
void SpawnObjects(engine::Scene& scene) {
    std::vector<TileObjectsSpawner*> spawners;
    for (const auto& object : scene.Objects()) object->GetComponents(spawners);
    for (TileObjectsSpawner* spawner : spawners) Spawn(scene, *spawner);
}

}  // namespace

const char* LevelTool::Usage() {
    return "Usage: jetline-level [--assets DIR] check\n"
           "       jetline-level [--assets DIR] format [SCENE_PATH ...]\n"
           "       jetline-level [--assets DIR] snap [SCENE_PATH ...]\n"
           "       jetline-level [--assets DIR] spawn [SCENE_PATH ...]\n"
           "       jetline-level [--assets DIR] new [Level_NN]\n"
           "       jetline-level [--assets DIR] play LEVEL --strategy idle|middle|left|right|search\n"
           "                     [--write-input FILE]\n"
           "       jetline-level [--assets DIR] balance\n"
           "  check    loads every scene of the scene list, every template, settings file and sprite\n"
           "           as the game does; prints one line per problem (exit code 1 if any)\n"
           "  format   rewrites scene files in the form the game saves (default: every listed scene)\n"
           "  snap     puts every Tile that snaps at a whole multiple of its length on its parent's z\n"
           "           axis, as the editor would, and rewrites the files in the saved form\n"
           "  spawn    places each TileObjectsSpawner's chosen template under its object (replacing\n"
           "           what it placed before), gives an obstacle or a door the spawner's values and\n"
           "           rewrites the files in the saved form; running it again changes nothing\n"
           "  new      writes a level to start from (tiles, the finish line, the winning row past it)\n"
           "           under the lowest free number or the one given, and adds it to scenes.json\n"
           "  play     plays LEVEL (a scene name, Level_03) headless with a strategy and prints\n"
           "           'LEVEL STRATEGY: completed|failed|timeout at S s, C coins, G gates'\n"
           "           (exit code 0 completed, 1 failed or timed out): idle taps start and lets go;\n"
           "           middle, left, right hold at x = 0, -1, +1; search plays the level up to\n"
           "           600 times, choosing a lane (x = -1, 0, +1) per tile, for a winning plan\n"
           "           with the most coins it finds (the same plan every time); --write-input\n"
           "           FILE writes the plan as an input file for jetline --input\n"
           "  balance  plays every level with every strategy: a table (outcome, time, coins)\n"
           "           and a summary; exit code 1 when a level cannot be won by any plan, when\n"
           "           middle wins from Level_03 on, or when the best plan's coins do not rise\n"
           "           from each level to the next\n"
           "  SCENE_PATH is relative to the assets folder (scenes/Level_01.scene)\n";
}

int LevelTool::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> rest = args;
    std::string root = engine::Resources::Root();
    if (rest.size() >= 2 && rest[0] == "--assets") {
        root = rest[1];
        rest.erase(rest.begin(), rest.begin() + 2);
    }
    // Autoplay makes an engine of its own for every run.
    if (!rest.empty() && rest[0] == "play") {
        return AutoplayCommands::Play(root, std::vector<std::string>(rest.begin() + 1, rest.end()), out, err);
    }
    if (!rest.empty() && rest[0] == "balance") {
        return AutoplayCommands::Balance(root, std::vector<std::string>(rest.begin() + 1, rest.end()), out, err);
    }
    if (rest.empty() || (rest[0] != "check" && rest[0] != "format" && rest[0] != "snap" &&
                         rest[0] != "spawn" && rest[0] != "new")) {
        err << Usage();
        return EXIT_USAGE;
    }
    GameTypes::Register();
    engine::Runtime runtime;  // templates and singletons expect a running engine
    engine::Resources::SetRoot(root);
    if (rest[0] == "check") {
        if (rest.size() > 1) {
            err << Usage();
            return EXIT_USAGE;
        }
        return Check(root, out, err);
    }
    std::vector<std::string> paths(rest.begin() + 1, rest.end());
    if (rest[0] == "new") {
        return NewLevel::Run(root, paths, [](engine::Scene& scene) { SnapTiles(scene); SpawnObjects(scene); }, out, err);
    }
    if (rest[0] == "spawn") return RewriteScenes(root, std::move(paths), {"spawned", SpawnObjects}, out, err);
    if (rest[0] == "snap") return RewriteScenes(root, std::move(paths), {"snapped", SnapTiles}, out, err);
    return RewriteScenes(root, std::move(paths), {"formatted", nullptr}, out, err);
}

}  // namespace jetline
