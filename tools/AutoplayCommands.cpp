/*
 * Turns the arguments of two commands into plays, and the plays into printed results and an exit
 * code. Play checks its arguments and the output file, opens the level, then takes a fixed plan or
 * searches for one. Balance leaves the playing to LevelBalance. Both hold a QuietLog while levels
 * play and print what it kept to err, so out carries just the results.
 */
#include "tools/AutoplayCommands.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <ostream>
#include <string_view>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/platform/InputRecorder.h"
#include "tools/Autoplay.h"
#include "tools/LevelBalance.h"
#include "tools/LevelTool.h"
#include "tools/PlanSearch.h"

namespace jetline {
namespace {

// The game's own log stays off the tool's output while levels play; its errors are kept and
// said once each at the end.
class QuietLog {
public:
    QuietLog() {
        // The sink holds this object's address, so the object must stay where it is until the
        // destructor removes the sink; that is why copying is deleted.
        _token = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
            if (level != engine::LogLevel::ERROR) return;
            std::string line(text);
            if (std::find(errors.begin(), errors.end(), line) == errors.end()) errors.push_back(std::move(line));
        });
        engine::Log::SetStderrEnabled(false);
    }
    ~QuietLog() {
        engine::Log::RemoveSink(_token);
        // Switched on, not put back to an earlier state, so two of these must not overlap.
        engine::Log::SetStderrEnabled(true);
    }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;
    std::vector<std::string> errors;

private:
    int _token;
};

constexpr std::string_view SEARCH = "search";
// LevelBalance has its own list of the same names; one added here alone can be played but gets no
// table column.
constexpr std::string_view STRATEGIES[] = {"idle", "middle", "left", "right", SEARCH};

std::string OutcomeLine(const std::string& level, std::string_view strategy, const PlayResult& result) {
    return fmt::format("{} {}: {} at {:.1f} s, {} coins, {} gates", level, strategy,
                       PlayResult::OutcomeName(result.outcome), result.seconds, result.coins, result.gates);
}

}  // namespace

int AutoplayCommands::Play(const std::string& assetsRoot, const std::vector<std::string>& args, std::ostream& out,
                           std::ostream& err) {
    std::string level;
    std::string strategy;
    std::string inputFile;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--strategy" && hasValue) {
            strategy = args[++i];
        } else if (arg == "--write-input" && hasValue) {
            inputFile = args[++i];
        } else if (arg.rfind("--", 0) != 0 && level.empty()) {
            level = arg;
        } else {
            err << fmt::format("play: unexpected '{}'; see jetline-level with no arguments.\n", arg);
            return LevelTool::EXIT_USAGE;
        }
    }
    // A missing --strategy leaves an empty string, which matches no entry and is refused here too.
    if (level.empty() || std::find(std::begin(STRATEGIES), std::end(STRATEGIES), strategy) == std::end(STRATEGIES)) {
        err << "play wants LEVEL --strategy idle|middle|left|right|search [--write-input FILE].\n";
        return LevelTool::EXIT_USAGE;
    }

    // Tried before any play, so a bad path does not cost a whole search. Opening empties a file
    // that is already there.
    if (!inputFile.empty() && !std::ofstream(inputFile, std::ios::trunc)) {
        err << fmt::format("Cannot write the plan {}; check the folder exists and is writable.\n", inputFile);
        return LevelTool::EXIT_USAGE;
    }
    // Declared before autoplay, so it is destroyed after it and autoplay's teardown is still
    // quiet.
    QuietLog log;
    Autoplay autoplay;
    std::string error;
    if (!autoplay.Open(assetsRoot, level, error)) {
        err << error << '\n';
        return LevelTool::EXIT_USAGE;
    }
    std::optional<Plan> plan = Plan::ForStrategy(strategy);
    PlayResult result;
    if (!plan) {
        PlanSearch search(autoplay);
        plan.emplace();
        if (!search.Run(*plan, result, error)) {
            err << error << '\n';
            return LevelTool::EXIT_USAGE;
        }
        if (search.Spent()) {
            err << fmt::format("{} search: the budget of {} plays ran out; this is the best plan found by then.\n",
                               level, PlanSearch::MAX_PLAYS);
        }
    }
    engine::InputRecorder recorder;
    // A search without a file already has its result from Run, so nothing is played again. A
    // search with a file replays the plan it found to record it, and a fixed strategy is played
    // here for the first time.
    if ((!inputFile.empty() || strategy != SEARCH) &&
        !autoplay.Play(*plan, result, error, inputFile.empty() ? nullptr : &recorder)) {
        err << error << '\n';
        return LevelTool::EXIT_USAGE;
    }
    for (const auto& line : log.errors) err << line << '\n';
    // Printed before saving, so the outcome is still shown when the file cannot be written.
    out << OutcomeLine(level, strategy, result) << '\n';
    if (!inputFile.empty() &&
        !recorder.Save(inputFile, Autoplay::SEED, Autoplay::SCREEN_WIDTH, Autoplay::SCREEN_HEIGHT, Autoplay::STEP, 0,
                       error)) {
        err << error << '\n';
        return LevelTool::EXIT_USAGE;
    }
    return result.outcome == PlayResult::Outcome::COMPLETED ? LevelTool::EXIT_OK : LevelTool::EXIT_PROBLEMS;
}

int AutoplayCommands::Balance(const std::string& assetsRoot, const std::vector<std::string>& args,
                              std::ostream& out, std::ostream& err) {
    if (!args.empty()) {
        err << fmt::format("balance takes no arguments; got '{}'.\n", args.front());
        return LevelTool::EXIT_USAGE;
    }
    QuietLog log;
    const int code = LevelBalance::Run(assetsRoot, out, err);
    for (const auto& line : log.errors) err << line << '\n';
    return code;
}

}  // namespace jetline
