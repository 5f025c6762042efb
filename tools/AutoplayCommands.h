#pragma once
// The level tool's autoplay commands: "play" runs one level with one strategy and prints its
// outcome line; "balance" plays every level with every strategy and judges the curve. Exit
// codes as LevelTool's, with 1 also for a level that is not won.
#include <iosfwd>
#include <string>
#include <vector>

namespace jetline {

class AutoplayCommands {
public:
    // args after "play": LEVEL --strategy idle|middle|left|right|search [--write-input FILE]
    static int Play(const std::string& assetsRoot, const std::vector<std::string>& args, std::ostream& out,
                    std::ostream& err);
    // args after "balance": none.
    static int Balance(const std::string& assetsRoot, const std::vector<std::string>& args, std::ostream& out,
                       std::ostream& err);
};

}  // namespace jetline
