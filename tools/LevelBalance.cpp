/*
 * Plays the scene list's levels with each strategy and judges the curve they make. Run prints a
 * table row as soon as a level is done and keeps its results in the order of STRATEGIES; Summary
 * then reads them back by position, so that order ties the two together. A level that cannot be
 * opened or played ends the run with no summary.
 */
#include "tools/LevelBalance.h"

#include <algorithm>
#include <optional>
#include <ostream>
#include <regex>

#include <fmt/format.h>

#include "engine/scene/FileSceneSource.h"
#include "tools/LevelTool.h"
#include "tools/PlanSearch.h"

namespace jetline {
namespace {

// A cell such as "completed 123.4 s 123 c" takes 23 characters; a longer one is not cut and can
// run into the next.
constexpr int COLUMN = 24;
// Index of "search" in STRATEGIES; moving entries there means changing this and the 1 used for
// middle in Summary.
constexpr std::size_t SEARCH_COLUMN = 4;

std::vector<std::string> LevelsOf(const engine::FileSceneSource& list) {
    static const std::regex LEVEL_NAME("Level_[0-9]{2}");
    std::vector<std::string> levels;
    for (int i = 0; i < list.SceneCount(); ++i) {
        std::string name = list.NameAt(i);
        if (std::regex_match(name, LEVEL_NAME)) levels.push_back(std::move(name));
    }
    // Two digits in each name make text order the same as number order, which Summary needs to
    // compare neighbours.
    std::sort(levels.begin(), levels.end());
    return levels;
}

std::string Joined(const std::vector<std::string>& names) {
    if (names.empty()) return "none";
    std::string text;
    for (const auto& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

std::string Trimmed(std::string line) {
    // For a line of spaces find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole line
    // goes.
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

bool Won(const PlayResult& result) { return result.outcome == PlayResult::Outcome::COMPLETED; }

}  // namespace

std::string LevelBalance::Cell(const PlayResult& result) {
    return fmt::format("{} {:.1f} s {} c", PlayResult::OutcomeName(result.outcome), result.seconds, result.coins);
}

std::string LevelBalance::Summary(const std::vector<Row>& rows, bool& holds) {
    std::vector<std::string> unwon;
    std::vector<std::string> middleWins;
    std::vector<std::string> coinsFall;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        const PlayResult& best = row.results[SEARCH_COLUMN];
        if (!Won(best)) unwon.push_back(row.level);
        // Skips the six characters of "Level_": Level_03 gives "03" and so 3.
        if (std::stoi(row.level.substr(6)) >= FIRST_LEVEL_THAT_ASKS_FOR_STEERING && Won(row.results[1])) {
            middleWins.push_back(row.level);
        }
        // Equal coins count as not rising: best coins of 10, 12, 12 list the third level. The
        // first row has nothing to be compared with.
        if (i > 0 && best.coins <= rows[i - 1].results[SEARCH_COLUMN].coins) coinsFall.push_back(row.level);
    }
    // No rows at all also means the curve does not hold.
    holds = !rows.empty() && unwon.empty() && middleWins.empty() && coinsFall.empty();
    return fmt::format("balance: {} levels; not won by any plan: {}; middle wins from Level_03 on: {}; best coins "
                       "do not rise at: {}; {}",
                       rows.size(), Joined(unwon), Joined(middleWins), Joined(coinsFall),
                       holds ? "the curve holds" : "the curve does not hold");
}

int LevelBalance::Run(const std::string& assetsRoot, std::ostream& out, std::ostream& err) {
    engine::FileSceneSource list;
    if (!list.Load(assetsRoot)) {
        err << fmt::format("The scene list {}/{} could not be read.\n", assetsRoot, engine::FileSceneSource::LIST_FILE);
        return LevelTool::EXIT_USAGE;
    }
    const std::vector<std::string> levels = LevelsOf(list);
    std::string header = fmt::format("{:<10}", "level");
    for (const auto strategy : STRATEGIES) header += fmt::format("{:<{}}", strategy, COLUMN);
    out << Trimmed(header) << '\n';
    std::vector<Row> rows;
    for (const auto& level : levels) {
        Autoplay autoplay;
        std::string error;
        if (!autoplay.Open(assetsRoot, level, error)) {
            err << error << '\n';
            return LevelTool::EXIT_USAGE;
        }
        Row row{level, {}};
        for (const auto strategy : STRATEGIES) {
            PlayResult result;
            const std::optional<Plan> plan = Plan::ForStrategy(strategy);
            bool played = false;
            if (plan) {
                played = autoplay.Play(*plan, result, error);
            } else {
                // The plan itself is dropped; the table needs just the result.
                Plan best;
                PlanSearch search(autoplay);
                played = search.Run(best, result, error);
            }
            if (!played) {
                err << error << '\n';
                return LevelTool::EXIT_USAGE;
            }
            row.results.push_back(result);
        }
        std::string line = fmt::format("{:<10}", level);
        for (const auto& result : row.results) line += fmt::format("{:<{}}", Cell(result), COLUMN);
        // Flushed so that a finished row shows while the next level is still being played.
        out << Trimmed(line) << '\n' << std::flush;
        rows.push_back(std::move(row));
    }
    bool holds = false;
    out << Summary(rows, holds) << '\n';
    return holds ? LevelTool::EXIT_OK : LevelTool::EXIT_PROBLEMS;
}

}  // namespace jetline
