/*
 * Drives a real runtime from tests, one fixed step at a time, while the log is captured in memory.
 * Pointer calls only add events to the platform's script, and they take effect when a later call
 * steps the runtime. Objects go into the scene made by the constructor unless a parent places them
 * elsewhere.
 */
#include "common/SceneFixture.h"

namespace testing_support {

LogCapture::LogCapture() {
    engine::Log::SetStderrEnabled(false);
    // The sink captures `this`, so the destructor has to remove it before the lines it writes to
    // are gone.
    _token = engine::Log::AddSink([this](engine::LogLevel level, std::string_view text) {
        _lines.push_back(std::string("[") + engine::Log::LevelName(level) + "] " + std::string(text));
    });
}

LogCapture::~LogCapture() {
    engine::Log::RemoveSink(_token);
    engine::Log::SetStderrEnabled(true);
}

std::vector<std::string> LogCapture::Errors() const {
    std::vector<std::string> out;
    for (const auto& line : _lines) {
        if (line.rfind("[error]", 0) == 0) out.push_back(line);
    }
    return out;
}

int LogCapture::Count(std::string_view text) const {
    int n = 0;
    for (const auto& line : _lines) {
        if (line.find(text) != std::string::npos) ++n;
    }
    return n;
}

SceneFixture::SceneFixture() {
    engine::Time::SetFixedStep(STEP);
    runtime.SetPlatform(&platform);
    _scene = &runtime.Scenes().CreateScene("TestScene");
}

SceneFixture::~SceneFixture() = default;

void SceneFixture::Frames(int n) {
    for (int i = 0; i < n; ++i) runtime.Step(STEP);
}

void SceneFixture::Seconds(float seconds) {
    // The small allowance keeps rounding in the summed steps from costing an extra frame.
    const double end = engine::Time::RealtimeSinceStartup() + seconds - 1e-6;
    while (engine::Time::RealtimeSinceStartup() < end) runtime.Step(STEP);
}

void SceneFixture::Queue(engine::InputEvent::Type type, float x, float y) {
    engine::InputEvent e;
    // Events queued without a frame between them share one frame number, so a press and release
    // meant for separate frames need `Frames()` in between.
    e.frame = engine::Time::FrameCount() + 1;
    e.type = type;
    e.x = x;
    e.y = y;
    platform.Script().Add(e);
}

void SceneFixture::Down(float x, float y) { Queue(engine::InputEvent::Type::DOWN, x, y); }
void SceneFixture::Move(float x, float y) { Queue(engine::InputEvent::Type::MOVE, x, y); }
void SceneFixture::Up(float x, float y) { Queue(engine::InputEvent::Type::UP, x, y); }

engine::GameObject* SceneFixture::Make(std::string name, engine::GameObject* parent) {
    auto* object = engine::GameObject::Create(std::move(name), parent ? parent->GetScene() : _scene);
    if (parent) object->GetTransform().SetParent(&parent->GetTransform(), false);
    return object;
}

}  // namespace testing_support
