#pragma once
// Whether the shipped levels make a curve: every level of the scene list played with every
// strategy, a table row per level as it is done (outcome, time, coins), then one summary line.
// A curve holds when every level can be won by some plan, holding through the middle stops
// winning from Level_03 on, and the best plan's coins rise from each level to the next.
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "tools/Autoplay.h"

namespace jetline {

class LevelBalance {
public:
    static constexpr std::string_view STRATEGIES[] = {"idle", "middle", "left", "right", "search"};
    // From this level on, holding through the middle must lose.
    static constexpr int FIRST_LEVEL_THAT_ASKS_FOR_STEERING = 3;

    struct Row {
        std::string level;
        std::vector<PlayResult> results;  // by STRATEGIES
    };

    // Plays and prints; the result is the exit code (0 the curve holds, 1 it does not, 2 the
    // levels could not be played, with one line on `err`).
    static int Run(const std::string& assetsRoot, std::ostream& out, std::ostream& err);
    // The summary line for the rows, and whether the curve holds.
    static std::string Summary(const std::vector<Row>& rows, bool& holds);
    static std::string Cell(const PlayResult& result);
};

}  // namespace jetline
