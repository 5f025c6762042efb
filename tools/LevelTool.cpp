#include "tools/LevelTool.h"

#include <filesystem>
#include <fstream>
#include <ostream>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/scene/FileSceneSource.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneFile.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/Resources.h"
#include "engine/storage/Sprite.h"
#include "game/flow/GameTypes.h"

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
    // Sprites, settings and templates first: a scene that references a broken one says so after it.
    for (const auto& name : FilesIn(root, "sprites", ".png")) {
        auto sprite = engine::Resources::LoadSprite(name);
        if (sprite && !sprite->IsUsable()) {
            errors.lines.push_back(fmt::format("Sprite {}: {}.", sprite->Label(), sprite->Problem()));
        }
        ++files;
    }
    for (const auto& name : FilesIn(root, "settings", ".json")) {
        engine::Resources::LoadSettings(name);
        ++files;
    }
    for (const auto& name : FilesIn(root, "templates", ".template")) {
        engine::Resources::LoadTemplate(name);
        ++files;
    }
    engine::FileSceneSource list;
    if (list.Load(root)) {
        for (const auto& path : ScenePaths(list)) {
            engine::Scene scene(path, 0, true);
            std::string error;
            if (!engine::SceneFile::LoadFile(root + "/" + path, path, scene, error)) errors.lines.push_back(error);
            ++files;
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

int Format(const std::string& root, std::vector<std::string> paths, std::ostream& out, std::ostream& err) {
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
    for (const auto& path : paths) {
        const std::string file = root + "/" + path;
        engine::Scene scene(path, 0, true);
        std::string error;
        if (!engine::SceneFile::LoadFile(file, path, scene, error)) {
            err << error << '\n';
            return LevelTool::EXIT_PROBLEMS;
        }
        const std::string text = engine::SceneFile::SaveText(scene);
        if (engine::AtomicFile::Read(file) == text) continue;
        if (!engine::AtomicFile::Write(file, text, error)) {
            err << fmt::format("Cannot write {}: {}\n", path, error);
            return LevelTool::EXIT_PROBLEMS;
        }
        out << "formatted " << path << '\n';
        ++changed;
    }
    out << fmt::format("{} of {} scene files formatted\n", changed, paths.size());
    return LevelTool::EXIT_OK;
}

}  // namespace

const char* LevelTool::Usage() {
    return "Usage: jetline-level [--assets DIR] check\n"
           "       jetline-level [--assets DIR] format [SCENE_PATH ...]\n"
           "  check    loads every scene of the scene list, every template, settings file and sprite\n"
           "           as the game does; prints one line per problem (exit code 1 if any)\n"
           "  format   rewrites scene files in the form the game saves (default: every listed scene)\n";
}

int LevelTool::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> rest = args;
    std::string root = engine::Resources::Root();
    if (rest.size() >= 2 && rest[0] == "--assets") {
        root = rest[1];
        rest.erase(rest.begin(), rest.begin() + 2);
    }
    if (rest.empty() || (rest[0] != "check" && rest[0] != "format")) {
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
    return Format(root, std::vector<std::string>(rest.begin() + 1, rest.end()), out, err);
}

}  // namespace jetline
