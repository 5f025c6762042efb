/*
 * Writes a starter level and enters it in scenes.json. Run picks or checks the name, builds the
 * level as JSON, loads that into a scene, lets the caller's editor steps change it and saves the
 * result. Arguments, list and name are checked before the first write. The scene file is written
 * before the list and removed if the list cannot be written, so the list does not name a file that
 * was not made.
 */
#include "tools/NewLevel.h"

#include <filesystem>
#include <ostream>
#include <regex>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/scene/SceneFile.h"
#include "engine/storage/AtomicFile.h"

namespace jetline {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// The values match LevelTool's EXIT_OK and EXIT_USAGE, as LevelTool returns Run's result as its
// own.
constexpr int EXIT_OK = 0;
constexpr int EXIT_REFUSED = 2;
constexpr int LAST_NUMBER = 99;
constexpr float WALL_HP = 50.0f;
const std::regex LEVEL_NAME("Level_([0-9]{2})");
// Every other tile a shade darker, so the player sees the track move.
const Json DARK_FLOOR = {0.58, 0.6, 0.66, 1};

// The level's number, or 0 for a scene that is not a level.
int NumberOf(const std::string& name) {
    std::smatch match;
    // Level_07 gives 7. Level_00 matches too but gives 0, so it counts as no level.
    return std::regex_match(name, match, LEVEL_NAME) ? std::stoi(match[1].str()) : 0;
}

Json Tile(int index) {
    Json tile = {{"name", fmt::format("Tile {:02}", index)}, {"template", "templates/Tile"}};
    if (index > 0) tile["position"] = {0, 0, NewLevel::TILE_LENGTH * static_cast<float>(index)};
    if (index % 2 == 1) tile["overrides"] = {{"Floor:MeshRenderer.color", DARK_FLOOR}};
    Json children = Json::array();
    if (index == NewLevel::FINISH_TILE) children.push_back({{"template", "templates/FinishLine"}});
    if (index == NewLevel::TILE_COUNT - 1) {
        // The row across the track that the runner hits in the final stretch: the win.
        int n = 1;
        for (float x : {-1.4f, 0.0f, 1.4f}) {
            // These are spawners, not walls: LevelTool's editor steps place the obstacle under
            // each one and hand it _hp.
            children.push_back({{"name", fmt::format("Wall {}", n++)},
                                {"template", "templates/ObstacleSpawner"},
                                {"position", {x, 0, -4}},
                                {"overrides", {{"TileObjectsSpawner._hp", WALL_HP}}}});
        }
    }
    if (!children.empty()) tile["children"] = std::move(children);
    return tile;
}

Json Level() {
    Json tiles = Json::array();
    for (int i = 0; i < NewLevel::TILE_COUNT; ++i) tiles.push_back(Tile(i));
    // Json::array keeps the one-object list an array; bare braces around name and value pairs
    // would make an object.
    return {{"objects", Json::array({{{"name", "Track"}, {"children", std::move(tiles)}}})}};
}

}  // namespace

int NewLevel::Run(const std::string& assetsRoot, const std::vector<std::string>& args,
                  const std::function<void(engine::Scene&)>& editorSteps, std::ostream& out, std::ostream& err) {
    auto refuse = [&err](const std::string& why) {
        err << "jetline-level new: " << why << '\n';
        return EXIT_REFUSED;
    };
    if (args.size() > 1) return refuse("takes at most one scene name, like Level_06");
    const std::string listFile = assetsRoot + "/scenes.json";
    const auto listText = engine::AtomicFile::Read(listFile);
    if (!listText) return refuse(fmt::format("cannot read {}", listFile));
    // With exceptions off, bad JSON comes back as a discarded value, which the next test catches.
    Json list = Json::parse(*listText, nullptr, false);
    // The order matters: the list must be an object with that key before list["scenes"] is used,
    // since [] would add a missing key.
    if (list.is_discarded() || !list.is_object() || !list.contains("scenes") || !list["scenes"].is_array()) {
        return refuse(fmt::format("{} holds no \"scenes\" list; mend it first", listFile));
    }
    // Names in use: the list's and those of scene files not (yet) in it.
    std::set<std::string> names;
    for (const auto& entry : list["scenes"]) {
        if (entry.is_string()) names.insert(fs::path(entry.get<std::string>()).stem().string());
    }
    std::error_code ec;
    // With ec a missing folder gives an empty walk in place of an exception.
    for (const auto& file : fs::directory_iterator(fs::path(assetsRoot) / "scenes", ec)) {
        if (file.path().extension() == ".scene") names.insert(file.path().stem().string());
    }
    std::set<int> taken;
    for (const auto& name : names) {
        if (const int n = NumberOf(name)) taken.insert(n);
    }

    std::string name;
    if (args.empty()) {
        // The lowest free number keeps the series without gaps, as the game counts it.
        int n = 1;
        while (n <= LAST_NUMBER && taken.count(n)) ++n;
        // With 1, 2 and 4 taken the loop stops at 3; with 1 to 99 taken it stops at 100.
        if (n > LAST_NUMBER) return refuse("every number from Level_01 to Level_99 is taken");
        name = fmt::format("Level_{:02}", n);
    } else {
        name = args.front();
        if (NumberOf(name) == 0) {
            return refuse(fmt::format("'{}' is not Level_ and two digits from 01, like Level_06", name));
        }
        if (names.count(name)) return refuse(fmt::format("{} exists already; pick a free number", name));
    }

    const std::string scenePath = fmt::format("scenes/{}.scene", name);
    engine::Scene scene(name, 0, true);
    std::string error;
    if (!engine::SceneFile::Load(Level(), scenePath, scene, error)) return refuse(error);
    // Run before saving, so snapped tiles and spawned objects are part of the file.
    if (editorSteps) editorSteps(scene);
    const std::string sceneFile = assetsRoot + "/" + scenePath;
    if (!engine::AtomicFile::Write(sceneFile, engine::SceneFile::SaveText(scene), error)) {
        return refuse(fmt::format("cannot write {}: {}", scenePath, error));
    }

    // After the last level of the list, so the levels stay together in build order.
    auto& scenes = list["scenes"];
    // Stays at the end when the list holds no level.
    auto at = scenes.end();
    for (auto it = scenes.begin(); it != scenes.end(); ++it) {
        // One past the latest level seen. A new Level_03 that fills a gap goes after Level_04, not
        // between its neighbours.
        if (it->is_string() && NumberOf(fs::path(it->get<std::string>()).stem().string())) at = it + 1;
    }
    scenes.insert(at, scenePath);
    if (!engine::AtomicFile::Write(listFile, list.dump(2) + "\n", error)) {
        // Passing ec keeps a failed removal from throwing, so the write error is still the one
        // reported.
        fs::remove(sceneFile, ec);
        return refuse(fmt::format("cannot write {}: {}", listFile, error));
    }
    out << fmt::format("created {} and added it to scenes.json\n", scenePath);
    return EXIT_OK;
}

}  // namespace jetline
