#include <gtest/gtest.h>

#include "engine/platform/InputScript.h"

namespace {

using engine::InputEvent;
using engine::InputScript;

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
    EXPECT_FLOAT_EQ(script->Events()[2].x, 210.5f);
}

TEST(InputScript, RefusesMalformedFilesWithOneLineNamingTheEvent) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{not json", "is not valid JSON"},
        {R"({"frame": 1})", "must hold a JSON list"},
        {R"([{"type": "down", "x": 1, "y": 1}])", "event 0: \"frame\" must be an integer"},
        {R"([{"frame": 0, "type": "up", "x": 1, "y": 1}])", "\"frame\" must be an integer of 1 or more"},
        {R"([{"frame": 2, "type": "tap"}])", "unknown \"type\""},
        {R"([{"frame": 2, "type": "pause"}, {"frame": 3, "type": "down", "x": "a", "y": 1}])",
         "event 1: pointer events need numeric"},
        {R"([3])", "event 0: not an object"},
    };
    for (const auto& [text, expected] : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(text, "bad.json", error)) << text;
        EXPECT_NE(error.find(expected), std::string::npos) << error;
        EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
    }
}

TEST(InputScript, MissingFileIsOneError) {
    std::string error;
    EXPECT_FALSE(InputScript::LoadFile("/nonexistent/input.json", error));
    EXPECT_NE(error.find("could not be opened"), std::string::npos);
}

}  // namespace
