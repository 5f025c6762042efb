#pragma once
// Finds a plan that wins a level, and then the one with the most coins it can, by playing the
// level: a target lane per tile (so it chooses gate sides and dodges), starting from the three
// straight lines, then changing one tile's lane at a time (and, when that stalls, two
// neighbouring tiles together), keeping every change that plays better. While no plan wins
// it only changes tiles up to where the best run ended, nearest first. Deterministic: the same
// level gives the same plan. Bounded by MAX_PLAYS runs of the level (about 0.05 s of CPU each
// for a 20 s level, so a level stays well inside a minute on one core); runs that differ only
// after the tile where a run ended are not played twice.
#include <map>
#include <string>
#include <vector>

#include "tools/Autoplay.h"
#include "tools/Plan.h"

namespace jetline {

class PlanSearch {
public:
    static constexpr int MAX_PLAYS = 600;
    static constexpr float LANES[] = {-1.0f, 0.0f, 1.0f};

    explicit PlanSearch(Autoplay& autoplay) : _autoplay(autoplay) {}

    // false with one line in `error` when the level cannot be played.
    bool Run(Plan& best, PlayResult& result, std::string& error);
    int Plays() const { return _plays; }
    // The budget ran out before no change played better: the plan is the best found by then.
    bool Spent() const { return _spent; }

    // Whether `a` plays better than `b`: a win first, then coins (won) or the way down the
    // track (not won), then coins, then the quicker run.
    static bool Better(const PlayResult& a, const PlayResult& b);

private:
    // Plays (or recalls) the lanes; false on an error or when the budget is spent.
    bool Evaluate(const std::vector<float>& lanes, PlayResult& result, std::string& error);
    // One sweep of changes over the tiles; true when it found a better plan.
    bool SweepSingles(std::vector<float>& best, PlayResult& bestResult, std::string& error);
    bool SweepPairs(std::vector<float>& best, PlayResult& bestResult, std::string& error);
    bool Try(std::vector<float> candidate, std::vector<float>& best, PlayResult& bestResult, std::string& error);
    std::vector<int> TilesToChange(const PlayResult& bestResult) const;

    Autoplay& _autoplay;
    std::map<std::vector<float>, PlayResult> _played;  // by the lanes up to the run's last tile
    int _plays = 0;
    int _tiles = 0;
    bool _spent = false;
};

}  // namespace jetline
