#include "tools/PlanDriver.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/scene/SceneManager.h"
#include "game/flow/Dependencies.h"
#include "game/flow/GameSettings.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/Tile.h"

namespace jetline {
namespace {
// A finger keeps a margin from the screen's edges; nearer than this it lets go and grips anew.
constexpr float EDGE_MARGIN = 0.05f;
// Part of the frame's step a sideways move may use: the runner always keeps some forward way.
constexpr float SIDEWAYS_SHARE = 0.98f;
// Moves below this many pixels are not worth an event.
constexpr float MIN_MOVE_PIXELS = 0.01f;
}  // namespace

PlanDriver::PlanDriver(const Plan& plan, std::string levelScene, engine::InputRecorder* recorder)
    : _plan(plan), _levelScene(std::move(levelScene)), _recorder(recorder) {}

void PlanDriver::Emit(engine::Runtime& runtime, engine::InputEvent::Type type, float x) {
    engine::InputEvent event;
    event.frame = engine::Time::FrameCount();
    event.type = type;
    event.x = x;
    event.y = _fingerY;
    engine::ApplyInputEvent(runtime, event, _recorder);
}

void PlanDriver::ReadTiles() {
    engine::Scene* level = engine::SceneManager::GetSceneByName(_levelScene);
    _levelFound = level != nullptr;
    if (!level) return;
    std::vector<Tile*> tiles;
    for (const auto& object : level->Objects()) object->GetComponents(tiles);
    for (Tile* tile : tiles) {
        const float z = tile->GetTransform().Position().z;
        const float half = tile->TileSize() * 0.5f;
        _tiles.push_back({z - half, z + half});
    }
    std::sort(_tiles.begin(), _tiles.end(), [](const TileSpan& a, const TileSpan& b) { return a.start < b.start; });
}

void PlanDriver::PollEvents(engine::Runtime& runtime) {
    const long long frame = engine::Time::FrameCount();
    if (frame < TAP_FRAME) return;
    const float width = static_cast<float>(engine::Input::ScreenWidth());
    const float height = static_cast<float>(engine::Input::ScreenHeight());
    if (frame == TAP_FRAME) {
        ReadTiles();
        _fingerX = width * TAP_X;
        _fingerY = height * TAP_Y;
        Emit(runtime, engine::InputEvent::Type::DOWN, _fingerX);
        _holding = true;
        return;
    }
    if (_plan.idle) {
        if (_holding) Emit(runtime, engine::InputEvent::Type::UP, _fingerX);
        _holding = false;
        return;
    }
    if (!_holding) {
        // A fresh grip in the middle of the screen; the runner keeps its place.
        _fingerX = width * 0.5f;
        Emit(runtime, engine::InputEvent::Type::DOWN, _fingerX);
        _holding = true;
        return;
    }
    Steer(runtime);
}

void PlanDriver::Steer(engine::Runtime& runtime) {
    Player* player = Dependencies::Player();
    GameSettings* settings = Dependencies::GameSettings();
    if (!player || !settings || settings->XInputSensitivity <= 0.0f) return;
    const glm::vec3 p = player->GetTransform().Position();
    while (_tile < _tiles.size() && p.z + LEAD >= _tiles[_tile].end) ++_tile;
    const float target = std::clamp(_plan.LaneFor(_tile), -settings->InputMaxX, settings->InputMaxX);

    // The step limit covers forward and sideways together: ask only for the sideways way the
    // frame leaves after last frame's forward way, or the rest of the finger's move is lost.
    const float step = settings->XInputSpeed * engine::Time::DeltaTime();
    const float forward = _hasLastZ ? std::fabs(p.z - _lastZ) : 0.0f;
    _lastZ = p.z;
    _hasLastZ = true;
    const float sideways = std::sqrt(std::max(0.0f, step * step - forward * forward)) * SIDEWAYS_SHARE;
    const float wanted = std::clamp(target - p.x, -sideways, sideways);
    const float width = static_cast<float>(engine::Input::ScreenWidth());
    const float pixels = wanted * width / settings->XInputSensitivity;
    if (std::fabs(pixels) < MIN_MOVE_PIXELS) return;
    const float next = _fingerX + pixels;
    if (next < width * EDGE_MARGIN || next > width * (1.0f - EDGE_MARGIN)) {
        Emit(runtime, engine::InputEvent::Type::UP, _fingerX);
        _holding = false;
        return;
    }
    _fingerX = next;
    Emit(runtime, engine::InputEvent::Type::MOVE, _fingerX);
}

}  // namespace jetline
