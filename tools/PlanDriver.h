#pragma once
// The autoplay's finger: a platform backend that, frame by frame, taps the start image and
// then holds and steers the runner to the lane its plan gives for the tile ahead, the way a
// player's finger would (moves no longer than the runner can follow in a frame, a fresh grip
// when the finger would leave the screen). Every event goes through the engine's own input
// path and into the recorder, so the run can be written out as an input file. One per run.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Platform.h"
#include "engine/platform/InputRecorder.h"
#include "tools/Plan.h"

namespace jetline {

class PlanDriver final : public engine::Platform {
public:
    static constexpr long long TAP_FRAME = 5;
    // Where the start image sits, as a fraction of the screen from the top-left.
    static constexpr float TAP_X = 0.5f;
    static constexpr float TAP_Y = 0.73f;
    // The runner turns this far (world units) before the tile whose lane it takes.
    static constexpr float LEAD = 2.0f;

    struct TileSpan {
        float start = 0.0f;  // world z where the tile begins
        float end = 0.0f;
    };

    PlanDriver(const Plan& plan, std::string levelScene, engine::InputRecorder* recorder);
    void PollEvents(engine::Runtime& runtime) override;

    // The level's tiles in track order; read from the level scene at the tap.
    const std::vector<TileSpan>& Tiles() const { return _tiles; }
    // The tile the runner is steering for now (the tile count once past the last one).
    std::size_t CurrentTile() const { return _tile; }
    bool LevelFound() const { return _levelFound; }

private:
    void Emit(engine::Runtime& runtime, engine::InputEvent::Type type, float x);
    void ReadTiles();
    void Steer(engine::Runtime& runtime);

    const Plan& _plan;
    std::string _levelScene;
    engine::InputRecorder* _recorder;
    std::vector<TileSpan> _tiles;
    std::size_t _tile = 0;
    bool _levelFound = false;
    bool _holding = false;
    float _fingerX = 0.0f;
    float _fingerY = 0.0f;
    float _lastZ = 0.0f;
    bool _hasLastZ = false;
};

}  // namespace jetline
