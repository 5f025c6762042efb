#pragma once
// `jetline-level new [Level_NN]`: starts a level a designer can play at once (a row of tiles,
// the finish line and the winning row of obstacles past it) under the next free number, or
// the one asked for, and adds it to the scene list after the other levels. Used by LevelTool,
// which hands in its editor steps (snapping, spawning) so the new file is already in the
// shipped form; nothing stays alive after Run.
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace jetline {

class NewLevel {
public:
    // How many tiles a new level has, the one the finish line stands on, and where the last
    // row of obstacles stands (on the last tile, 4 before its middle).
    static constexpr int TILE_COUNT = 8;
    static constexpr int FINISH_TILE = 5;
    static constexpr float TILE_LENGTH = 10.0f;

    // args after "new": none, or one scene name. Exit 0 with one line on `out`, or 2 with one
    // line on `err`; nothing is written when it fails.
    static int Run(const std::string& assetsRoot, const std::vector<std::string>& args,
                   const std::function<void(engine::Scene&)>& editorSteps, std::ostream& out, std::ostream& err);
};

}  // namespace jetline
