/*
 * Checks how input scripts are read and put in order. Parse takes either a bare JSON list of
 * events or an object that carries run settings beside the list, and fills an error text when it
 * refuses the input. Events come out by frame, with ties in the order they were written or added.
 * Events() gives the whole ordered list, ForFrame walks the events of one frame, and Add builds a
 * script without a file.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/platform/InputScript.h"

namespace {

using engine::InputEvent;
using engine::InputScript;

// The frames are written as 30, 10, 30, 40 and must come out as 10, 30, 30, 40: the pause moves to
// the front while down stays ahead of move.
TEST(InputScript, ReadsEventsAndKeepsFileOrderWithinAFrame) {
    std::string error;
    auto script = InputScript::Parse(R"([
        {"frame": 30, "type": "down", "x": 200, "y": 400},
        {"frame": 10, "type": "pause"},
        {"frame": 30, "type": "move", "x": 210.5, "y": 400},
        {"frame": 40, "type": "quit"}])",
                                     "in.json", error);
    ASSERT_TRUE(script) << error;
    std::vector<InputEvent::Type> at30;
    script->ForFrame(30, [&](const InputEvent& e) { at30.push_back(e.type); });
    EXPECT_EQ(at30, (std::vector<InputEvent::Type>{InputEvent::Type::DOWN, InputEvent::Type::MOVE}));
    EXPECT_EQ(script->Events().front().type, InputEvent::Type::PAUSE);
    // Index 2 is the move, since the pause takes 0 and the down of the same frame takes 1. The
    // half pixel shows that positions are not cut to whole numbers.
    EXPECT_FLOAT_EQ(script->Events()[2].x, 210.5f);
}

// Frames count from 1, so frame 0 is refused, while the event index in the message counts from 0.
// The values 1e300 and -1e39 are valid JSON numbers but lie beyond a float, which ends near
// 3.4e38.
TEST(InputScript, RefusesMalformedFilesWithOneLineNamingTheEvent) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{not json", "is not valid JSON"},
        {R"({"frame": 1})", "must hold a JSON list"},
        {R"([{"type": "down", "x": 1, "y": 1}])", "event 0: \"frame\" must be an integer"},
        {R"([{"frame": 0, "type": "up", "x": 1, "y": 1}])", "\"frame\" must be an integer of 1 or more"},
        {R"([{"frame": 2, "type": "tap"}])", "unknown \"type\""},
        {R"([{"frame": 2, "type": "pause"}, {"frame": 3, "type": "down", "x": "a", "y": 1}])",
         "event 1: pointer events need numeric"},
        {R"([{"frame": 2, "type": "move", "x": 1e300, "y": 1}])", "event 0: \"x\" and \"y\" must be pixel positions"},
        {R"([{"frame": 2, "type": "down", "x": 1, "y": -1e39}])", "event 0: \"x\" and \"y\" must be pixel positions"},
        {R"([3])", "event 0: not an object"},
    };
    for (const auto& [text, expected] : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(text, "bad.json", error)) << text;
        EXPECT_NE(error.find(expected), std::string::npos) << error;
        EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
    }
}

// The seed here is the largest 32-bit unsigned value; the refusal cases further down include the
// next number up.
TEST(InputScript, ObjectFormCarriesTheRunSettings) {
    std::string error;
    auto script = InputScript::Parse(R"({"seed": 4294967295, "screen": [1080, 1920], "fixed_dt": 0.02,
        "frame_dt": [0, 0.016, 0.5], "events": [{"frame": 3, "type": "quit"}]})",
                                     "run.json", error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->seed, 4294967295u);
    ASSERT_TRUE(script->screen);
    EXPECT_EQ(script->screen->width, 1080);
    EXPECT_EQ(script->screen->height, 1920);
    // value_or turns an unset step into 0, so a missing setting fails the comparison instead of
    // reading an empty optional.
    EXPECT_FLOAT_EQ(script->fixedDt.value_or(0), 0.02f);
    EXPECT_EQ(script->frameSteps, (std::vector<float>{0.0f, 0.016f, 0.5f}));
    ASSERT_EQ(script->Events().size(), 1u);

    auto plain = InputScript::Parse(R"({"events": []})", "run.json", error);
    ASSERT_TRUE(plain) << error;
    EXPECT_FALSE(plain->seed || plain->screen || plain->fixedDt) << "what the file leaves out stays unset";
}

// The message counts "frame_dt" entries from 0, so the -1 in second place is entry 1. The last
// case shows that an event fault reads the same in the object form as in the bare list.
TEST(InputScript, RefusesBadRunSettingsWithOneLine) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"seed": 1})", "\"events\" is one"},
        {R"({"seed": -1, "events": []})", "\"seed\" must be a whole number"},
        {R"({"seed": 4294967296, "events": []})", "\"seed\" must be a whole number"},
        {R"({"seed": 1.5, "events": []})", "\"seed\" must be a whole number"},
        {R"({"screen": [540], "events": []})", "\"screen\" must be [width, height]"},
        {R"({"screen": [540, 9000], "events": []})", "\"screen\" must be [width, height]"},
        {R"({"fixed_dt": 0, "events": []})", "\"fixed_dt\" must be seconds"},
        {R"({"fixed_dt": "fast", "events": []})", "\"fixed_dt\" must be seconds"},
        {R"({"fixed_dt": 1e-300, "events": []})", "\"fixed_dt\" must be seconds"},  // 0 as a float
        {R"({"frame_dt": [0.01, -1], "events": []})", "\"frame_dt\" entry 1"},
        {R"({"events": [{"frame": 1, "type": "wave"}]})", "event 0: unknown \"type\""},
    };
    for (const auto& [text, expected] : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(text, "run.json", error)) << text;
        EXPECT_NE(error.find(expected), std::string::npos) << text << "\n" << error;
        EXPECT_NE(error.find("run.json"), std::string::npos) << error;
    }
}

// Putting each event in place by shifting the ones behind it would cost about 20 billion moves for
// these 200000 events, so slow ordering shows up as a slow test.
TEST(InputScript, LongFileInReverseOrderComesOutInFrameOrderKeepingTiesInFileOrder) {
    // Written last frame first, two events a frame: down then up.
    constexpr long long FRAMES = 100000;
    std::string text = "[";
    for (long long frame = FRAMES; frame >= 1; --frame) {
        // The comma goes before every pair but the first written, which keeps the list free of a
        // trailing comma. Doubled braces are how fmt prints a single one.
        text += fmt::format("{}{{\"frame\":{},\"type\":\"down\",\"x\":{},\"y\":0}},"
                            "{{\"frame\":{},\"type\":\"up\",\"x\":{},\"y\":0}}",
                            frame == FRAMES ? "" : ",", frame, frame, frame, frame);
    }
    text += "]";
    std::string error;
    auto script = InputScript::Parse(text, "long.json", error);
    ASSERT_TRUE(script) << error;
    const auto& events = script->Events();
    ASSERT_EQ(events.size(), static_cast<std::size_t>(2 * FRAMES));
    for (std::size_t i = 0; i < events.size(); ++i) {
        // Two events share a frame, so index 5 gives 5 / 2 + 1 = frame 3, and being odd it must be
        // the up.
        const long long frame = static_cast<long long>(i / 2) + 1;
        ASSERT_EQ(events[i].frame, frame) << i;
        ASSERT_EQ(events[i].type, i % 2 == 0 ? InputEvent::Type::DOWN : InputEvent::Type::UP) << i;
        ASSERT_EQ(events[i].x, static_cast<float>(frame)) << i;
    }
    // Looks at both ends and the middle of the list, where a search by frame could miss one of the
    // two events or take in a neighbour's.
    for (const long long frame : {1LL, 2LL, FRAMES / 2, FRAMES}) {
        std::vector<float> seen;
        script->ForFrame(frame, [&](const InputEvent& e) { seen.push_back(e.x); });
        EXPECT_EQ(seen, (std::vector<float>{static_cast<float>(frame), static_cast<float>(frame)})) << frame;
    }
    int beyond = 0;
    script->ForFrame(FRAMES + 1, [&](const InputEvent&) { ++beyond; });
    EXPECT_EQ(beyond, 0);
}

// The x values serve as labels for the order of adding. Frame 1 (label 4) goes first, frame 5
// keeps 1 before 3, and frame 9 (label 2) ends the list.
TEST(InputScript, EventsAddedOutOfOrderJoinTheirFrameAfterThoseAlreadyThere) {
    InputScript script;
    script.Add({5, InputEvent::Type::DOWN, 1, 0});
    script.Add({9, InputEvent::Type::UP, 2, 0});
    script.Add({5, InputEvent::Type::MOVE, 3, 0});
    script.Add({1, InputEvent::Type::PAUSE, 4, 0});
    std::vector<float> order;
    for (const auto& e : script.Events()) order.push_back(e.x);
    EXPECT_EQ(order, (std::vector<float>{4, 1, 3, 2}));
}

TEST(InputScript, MissingFileIsOneError) {
    std::string error;
    EXPECT_FALSE(InputScript::LoadFile("/nonexistent/input.json", error));
    EXPECT_NE(error.find("could not be opened"), std::string::npos);
}

}  // namespace
