#pragma once
// Start-up shared by the desktop and the browser programs, run with their host installed and
// the shared generator seeded: the game's types and scene list, then the first scene.
#include <memory>
#include <string>

namespace engine {
class FileSceneSource;
class Runtime;
}  // namespace engine

namespace jetline {

class GameStart {
public:
    // Before the Runtime exists; nullptr (and one error line) when the scene list is unusable.
    static std::shared_ptr<engine::FileSceneSource> LoadScenes();
    // The scene named (empty: the game scene) in place before the first frame; false when the
    // list has no such scene (one error line).
    static bool StartFirstScene(engine::Runtime& runtime, std::shared_ptr<engine::FileSceneSource> scenes,
                                const std::string& scene);

    static constexpr const char* DEFAULT_SCENE = "GameScene";
};

}  // namespace jetline
