#pragma once
// The engine as it really runs, for tests: a Runtime with a fixed step, a scripted pointer
// and the log captured. Step frames with Frames(n); script the pointer with Down/Move/Up.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/scene/SceneManager.h"

namespace testing_support {

// Captures log lines as "[info] text" / "[error] text" while it lives; stderr stays quiet.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    const std::vector<std::string>& Lines() const { return _lines; }
    std::vector<std::string> Errors() const;
    // Lines containing the text.
    int Count(std::string_view text) const;
    bool Contains(std::string_view text) const { return Count(text) > 0; }
    void Clear() { _lines.clear(); }

private:
    int _token;
    std::vector<std::string> _lines;
};

class SceneFixture : public ::testing::Test {
protected:
    static constexpr float STEP = 1.0f / 60.0f;

    SceneFixture();
    ~SceneFixture() override;

    // Runs n frames of the fixed step.
    void Frames(int n = 1);
    // Runs frames until `seconds` of unscaled time have passed.
    void Seconds(float seconds);

    // Pointer events applied at the next frame's step 2 (pixels, top-left origin).
    void Down(float x = 270, float y = 480);
    void Move(float x, float y);
    void Up(float x = 270, float y = 480);

    engine::Scene& MainScene() { return *_scene; }
    engine::GameObject* Make(std::string name, engine::GameObject* parent = nullptr);

    LogCapture log;  // first in, last out: it also hears the teardown
    std::vector<std::string> events;  // for recording components; outlives the teardown too
    engine::Runtime runtime;
    engine::HeadlessPlatform platform;

private:
    void Queue(engine::InputEvent::Type type, float x, float y);
    engine::Scene* _scene = nullptr;
};

}  // namespace testing_support
