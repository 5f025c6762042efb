/*
 * Climbs from straight lines towards a better plan, one lane per tile, judging each candidate by
 * actually playing the level. Run gets the tile count from a first play, then lets the single and
 * pair sweeps feed candidates through Try to Evaluate, which recalls or plays them, and to Better,
 * which compares. The play count, the spent flag and the remembered runs are shared by these steps
 * and reset by Run. A false from Evaluate or Try is ambiguous, so callers look at the spent flag
 * and the error text.
 */
#include "tools/PlanSearch.h"

#include <cmath>

namespace jetline {
namespace {
// Runs that end within this of each other came equally far.
constexpr float SAME_PLACE = 0.01f;
}  // namespace

bool PlanSearch::Better(const PlayResult& a, const PlayResult& b) {
    const bool aWon = a.outcome == PlayResult::Outcome::COMPLETED;
    const bool bWon = b.outcome == PlayResult::Outcome::COMPLETED;
    if (aWon != bWon) return aWon;
    if (!aWon && std::fabs(a.reachedZ - b.reachedZ) > SAME_PLACE) return a.reachedZ > b.reachedZ;
    if (a.coins != b.coins) return a.coins > b.coins;
    // Equal runs give false, so a tie keeps the plan already held; time counts only between two
    // wins.
    return aWon && a.seconds < b.seconds;
}

bool PlanSearch::Evaluate(const std::vector<float>& lanes, PlayResult& result, std::string& error) {
    // A run never saw the lanes after its last tile: one played with the same start stands in.
    for (std::size_t k = 1; k <= lanes.size(); ++k) {
        auto known = _played.find(std::vector<float>(lanes.begin(), lanes.begin() + static_cast<long>(k)));
        // The run must have ended on the prefix's last tile: one that ended on tile 3 answers for
        // any list sharing its first 4 lanes.
        if (known != _played.end() && static_cast<std::size_t>(known->second.lastTile) + 1 == k) {
            result = known->second;
            return true;
        }
    }
    if (_plays >= MAX_PLAYS) {
        // Leaves the error empty: a used-up budget ends the search but is not a failure.
        _spent = true;
        return false;
    }
    Plan plan;
    plan.lanes = lanes;
    plan.defaultLane = lanes.empty() ? 0.0f : lanes.back();
    ++_plays;
    if (!_autoplay.Play(plan, result, error)) return false;
    const std::size_t seen = std::min(lanes.size(), static_cast<std::size_t>(result.lastTile) + 1);
    // Only the lanes the run reached form the key, so with 9 lanes and last tile 3 the first 4 are
    // kept.
    _played.emplace(std::vector<float>(lanes.begin(), lanes.begin() + static_cast<long>(seen)), result);
    return true;
}

bool PlanSearch::Try(std::vector<float> candidate, std::vector<float>& best, PlayResult& bestResult,
                     std::string& error) {
    if (candidate == best) return false;
    PlayResult result;
    if (!Evaluate(candidate, result, error) || !Better(result, bestResult)) return false;
    best = std::move(candidate);
    bestResult = result;
    return true;
}

std::vector<int> PlanSearch::TilesToChange(const PlayResult& bestResult) const {
    std::vector<int> tiles;
    if (bestResult.outcome == PlayResult::Outcome::COMPLETED) {
        for (int tile = 0; tile <= _tiles; ++tile) tiles.push_back(tile);
    } else {
        // What ended the run lies at or before its last tile, most likely just before it.
        for (int tile = std::min(bestResult.lastTile, _tiles); tile >= 0; --tile) tiles.push_back(tile);
    }
    return tiles;
}

bool PlanSearch::SweepSingles(std::vector<float>& best, PlayResult& bestResult, std::string& error) {
    bool improved = false;
    // The tile list is fixed when the sweep starts; if a losing run gets further midway, the newly
    // reached tiles wait for the next sweep.
    for (const int tile : TilesToChange(bestResult)) {
        for (const float lane : LANES) {
            std::vector<float> candidate = best;
            candidate[static_cast<std::size_t>(tile)] = lane;
            // Try stands left of the || so that it still runs once something has improved.
            improved = Try(std::move(candidate), best, bestResult, error) || improved;
            if (_spent || !error.empty()) return improved;
        }
    }
    return improved;
}

bool PlanSearch::SweepPairs(std::vector<float>& best, PlayResult& bestResult, std::string& error) {
    bool improved = false;
    for (const int tile : TilesToChange(bestResult)) {
        // The last lane has no right-hand neighbour to pair with.
        if (tile + 1 >= static_cast<int>(best.size())) continue;
        for (const float first : LANES) {
            for (const float second : LANES) {
                std::vector<float> candidate = best;
                candidate[static_cast<std::size_t>(tile)] = first;
                candidate[static_cast<std::size_t>(tile) + 1] = second;
                improved = Try(std::move(candidate), best, bestResult, error) || improved;
                if (_spent || !error.empty()) return improved;
            }
        }
    }
    return improved;
}

bool PlanSearch::Run(Plan& best, PlayResult& result, std::string& error) {
    _played.clear();
    _plays = 0;
    _spent = false;
    error.clear();
    // The middle line first: it also tells how many tiles the track has.
    PlayResult probe;
    Plan middle;
    ++_plays;
    if (!_autoplay.Play(middle, probe, error)) return false;
    _tiles = probe.tiles;
    // One lane per tile, and one for the stretch past the last tile.
    const std::size_t lanes = static_cast<std::size_t>(_tiles) + 1;
    std::vector<float> bestLanes;
    PlayResult bestResult;
    for (const float lane : LANES) {
        std::vector<float> line(lanes, lane);
        PlayResult lineResult;
        // At most 4 plays are used by here, so false means an error, not a spent budget.
        if (!Evaluate(line, lineResult, error)) return false;
        if (bestLanes.empty() || Better(lineResult, bestResult)) {
            bestLanes = std::move(line);
            bestResult = lineResult;
        }
    }
    while (!_spent && error.empty()) {
        // Pairs cost up to 9 candidates a tile, so they wait until no single change helps.
        if (SweepSingles(bestLanes, bestResult, error)) continue;
        if (_spent || !error.empty() || !SweepPairs(bestLanes, bestResult, error)) break;
    }
    // On an error the caller's plan and result stay untouched; a spent budget still hands over the
    // best found.
    if (!error.empty()) return false;
    best = Plan{};
    best.lanes = bestLanes;
    best.defaultLane = bestLanes.back();
    result = bestResult;
    return true;
}

}  // namespace jetline
