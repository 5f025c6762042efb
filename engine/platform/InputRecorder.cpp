/*
 * Turns the recorded events and frame steps into the JSON input file that InputScript::Parse reads
 * back. Save opens the target and streams the result of Text into it; Text builds the document and
 * then lays it out by hand.
 */
#include "engine/platform/InputRecorder.h"

#include <fstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace engine {

std::string InputRecorder::Text(std::uint32_t seed, int screenWidth, int screenHeight, float fixedDt,
                                long long lastFrame) const {
    nlohmann::ordered_json doc;
    doc["seed"] = seed;
    doc["screen"] = {screenWidth, screenHeight};
    if (fixedDt > 0.0f) {
        doc["fixed_dt"] = fixedDt;
    } else {
        doc["frame_dt"] = _steps;
    }
    auto events = nlohmann::ordered_json::array();
    bool quits = false;
    for (const InputEvent& e : _events) {
        nlohmann::ordered_json entry;
        entry["frame"] = e.frame;
        entry["type"] = InputScript::TypeName(e.type);
        if (e.type == InputEvent::Type::DOWN || e.type == InputEvent::Type::MOVE || e.type == InputEvent::Type::UP) {
            entry["x"] = e.x;
            entry["y"] = e.y;
        }
        quits = quits || e.type == InputEvent::Type::QUIT;
        events.push_back(std::move(entry));
    }
    // The quit ends the replay where the run ended, unless the run recorded its own. A lastFrame
    // of 0 adds none, as Parse refuses frames below 1.
    if (!quits && lastFrame >= 1) events.push_back({{"frame", lastFrame}, {"type", "quit"}});
    doc["events"] = std::move(events);
    // One event per line: long recordings stay readable and diff well.
    std::string text = "{";
    bool first = true;
    for (const auto& [key, value] : doc.items()) {
        if (key == "events") continue;
        text += fmt::format("{}\"{}\": {}", first ? "" : ", ", key, value.dump());
        first = false;
    }
    // The leading comma is valid JSON because seed and screen always come before it.
    text += ",\n \"events\": [";
    const auto& list = doc["events"];
    for (std::size_t i = 0; i < list.size(); ++i) text += fmt::format("{}\n  {}", i ? "," : "", list[i].dump());
    text += "\n]}\n";
    return text;
}

bool InputRecorder::Save(const std::string& path, std::uint32_t seed, int screenWidth, int screenHeight, float fixedDt,
                         long long lastFrame, std::string& error) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out << Text(seed, screenWidth, screenHeight, fixedDt, lastFrame);
    // The text may still sit in the stream's buffer: a full disk fails only as it is written out.
    out.close();
    // A failed open, write or final flush each leaves the stream in a failed state, so this one
    // test covers all three.
    if (!out) {
        error = fmt::format("Cannot write the recording {}; check the folder exists and is writable.", path);
        return false;
    }
    return true;
}

}  // namespace engine
