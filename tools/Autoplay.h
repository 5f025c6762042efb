#pragma once
// Plays one level of the real game headless, in this process, as a player would: the game
// scene and the level from the assets, a fresh save that stands at the level, a fixed step and
// a fixed seed, and a PlanDriver for the finger. Each Play makes a new engine, so runs never
// see each other; the scene list and the loaded assets are kept between them. Owns a scratch
// data directory for the save, removed with it.
#include <cstdint>
#include <memory>
#include <string>

#include "tools/Plan.h"

namespace engine {
class FileSceneSource;
class InputRecorder;
}  // namespace engine

namespace jetline {

class SceneSettings;

struct PlayResult {
    enum class Outcome { COMPLETED, FAILED, TIMEOUT };
    Outcome outcome = Outcome::TIMEOUT;
    float seconds = 0.0f;   // from the start tap to the end
    std::int32_t coins = 0; // gained in this run
    int gates = 0;          // gates taken
    float reachedZ = 0.0f;  // how far down the track the runner came
    int tiles = 0;          // tiles of the level's track
    int lastTile = 0;       // the last tile the finger steered for: later lanes played no part

    static const char* OutcomeName(Outcome outcome);
};

class Autoplay {
public:
    static constexpr float STEP = 1.0f / 60.0f;
    static constexpr float TIMEOUT_SECONDS = 120.0f;
    static constexpr std::uint32_t SEED = 1;
    static constexpr int SCREEN_WIDTH = 540;
    static constexpr int SCREEN_HEIGHT = 960;

    Autoplay();
    ~Autoplay();
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    // false with one line in `error` when the scene list cannot be read, the level is not in it
    // (or is the game scene itself), or no scratch directory can be made. A scene that is not
    // "Level_" and two digits (DebugLevel) is played as the development build's debug level.
    bool Open(const std::string& assetsRoot, const std::string& level, std::string& error);
    // One run of the plan; the recorder (if any) hears every event, for an input file.
    // A level that does not load is an error (false, one line).
    bool Play(const Plan& plan, PlayResult& result, std::string& error, engine::InputRecorder* recorder = nullptr);

    const std::string& Level() const { return _level; }

private:
    std::shared_ptr<engine::FileSceneSource> _scenes;
    std::string _level;
    std::int32_t _levelIndex = 0;
    bool _debugLevel = false;
    std::string _assetsRoot;
    std::string _dataDir;
};

}  // namespace jetline
