#pragma once
// Start-up shared by the desktop and the browser programs, run with their host installed:
// the game's types and scene list, then the options into the engine and the first scene.
#include <memory>

#include "app/CommandLine.h"

namespace engine {
class FileSceneSource;
class Runtime;
}  // namespace engine

namespace jetline {

class GameStart {
public:
    // Before the Runtime exists; nullptr (and one error line) when the scene list is unusable.
    static std::shared_ptr<engine::FileSceneSource> LoadScenes();
    // False when the options name no scene of the list (one error line).
    static bool StartFirstScene(engine::Runtime& runtime, std::shared_ptr<engine::FileSceneSource> scenes,
                                const CommandLine& options);

    static constexpr const char* DEFAULT_SCENE = "GameScene";
};

}  // namespace jetline
