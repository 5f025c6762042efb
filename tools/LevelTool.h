#pragma once
// The level designer's tool: checks every scene, template, settings and sprite file of an assets
// folder the way the game loads them (one line per problem, naming the file and the object),
// rewrites scene files in the saved form the game writes back, so hand edits stay
// reviewable, and does the editor's part of level design: snapping track tiles and placing
// what the tiles' spawners ask for. Output goes to the given streams; the result is the
// process exit code.
#include <iosfwd>
#include <string>
#include <vector>

namespace jetline {

class LevelTool {
public:
    static constexpr int EXIT_OK = 0;
    static constexpr int EXIT_PROBLEMS = 1;
    static constexpr int EXIT_USAGE = 2;

    // args: "check" | "format [SCENE_PATH ...]" | "snap [SCENE_PATH ...]" |
    // "spawn [SCENE_PATH ...]" | "new [Level_NN]" (paths relative to the assets folder; none: every scene of the
    // list), optionally "--assets DIR" first.
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
    static const char* Usage();
};

}  // namespace jetline
