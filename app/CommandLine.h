#pragma once
// The options of the jetline executable, parsed from argv. A wrong argument gives one clear
// error line (and the caller exits with code 2); --help gives the usage text.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace jetline {

struct CommandLine {
    bool headless = false;
    bool dev = false;  // --dev forces the development-build flag on
    bool help = false;
    std::string dataDir;  // empty: the platform's per-user directory
    std::optional<float> fixedDt;
    std::optional<long long> frames;
    std::string inputFile;
    int screenWidth = 540;
    int screenHeight = 960;
    bool screenGiven = false;  // --screen was on the command line (it beats an input file's)
    std::optional<std::uint32_t> seed;  // --seed: a reproducible run
    std::string recordFile;             // --record: the run is written down as an input file
    std::string screenshotFile;
    std::string logFile;
    std::string scene;      // empty: the game scene
    bool devPanel = false;  // --dev-panel opens the developer panel at start
    bool stats = false;     // --stats: one line of frame costs when the run ends

    // nullopt with `error` set when an argument is unknown or malformed.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();
};

}  // namespace jetline
