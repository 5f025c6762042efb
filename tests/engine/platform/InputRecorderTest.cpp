// A recording is an input file: it reads back as the run that was written down.
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/platform/InputRecorder.h"

namespace {

using engine::InputEvent;
using engine::InputRecorder;
using engine::InputScript;

TEST(InputRecorder, RecordingReadsBackAsTheSameRunEndingWithAQuit) {
    InputRecorder recorder;
    recorder.Record({2, InputEvent::Type::DOWN, 10.5f, 700});
    recorder.Record({2, InputEvent::Type::MOVE, 12.25f, 700});
    recorder.Record({7, InputEvent::Type::PAUSE, 0, 0});
    recorder.Record({9, InputEvent::Type::UP, 12.25f, 701});
    std::string error;
    auto script = InputScript::Parse(recorder.Text(123456789u, 1080, 1920, 1.0f / 60.0f, 40), "rec.json", error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->seed, 123456789u);
    ASSERT_TRUE(script->screen);
    EXPECT_EQ(script->screen->width, 1080);
    EXPECT_EQ(script->screen->height, 1920);
    EXPECT_EQ(script->fixedDt, 1.0f / 60.0f) << "the step reads back to the same float";
    const auto& events = script->Events();
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[1].type, InputEvent::Type::MOVE);
    EXPECT_EQ(events[1].x, 12.25f);
    EXPECT_EQ(events[3].y, 701.0f);
    EXPECT_EQ(events[4].type, InputEvent::Type::QUIT);
    EXPECT_EQ(events[4].frame, 40) << "the replay stops where the run stopped";
}

TEST(InputRecorder, WindowRunKeepsEachFrameStepAndItsOwnQuit) {
    InputRecorder recorder;
    for (float step : {0.0f, 0.016f, 0.1f}) recorder.RecordStep(step);
    recorder.Record({3, InputEvent::Type::QUIT, 0, 0});
    std::string error;
    auto script = InputScript::Parse(recorder.Text(1, 540, 960, 0.0f, 3), "rec.json", error);
    ASSERT_TRUE(script) << error;
    EXPECT_FALSE(script->fixedDt);
    EXPECT_EQ(script->frameSteps, (std::vector<float>{0.0f, 0.016f, 0.1f}));
    ASSERT_EQ(script->Events().size(), 1u) << "no second quit";
}

TEST(InputRecorder, UnwritablePathIsOneError) {
    // A folder that is not there, and a file that opens but takes no bytes, as on a full disk
    // (where the text only fails once it leaves the stream's buffer).
    for (const char* path : {"/nonexistent/dir/rec.json", "/dev/full"}) {
        if (std::string(path) == "/dev/full" && !std::filesystem::exists(path)) continue;
        InputRecorder recorder;
        std::string error;
        EXPECT_FALSE(recorder.Save(path, 1, 540, 960, 0.02f, 1, error)) << path;
        EXPECT_NE(error.find(path), std::string::npos) << error;
    }
}

}  // namespace
