/*
 * Reads a scripted run from JSON and keeps its events sorted by frame, so that the events of one
 * frame can be found by binary search. LoadFile reads the file and passes the text to Parse, which
 * takes either a bare list or an object with run settings, checks each entry and sorts once at the
 * end. Add keeps the same order for events that are put in one at a time. Parsing stops at the
 * first problem and returns no script, just the error line.
 */
#include "engine/platform/InputScript.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/storage/JsonText.h"

namespace engine {
namespace {

constexpr const char* EVENT_EXAMPLE = "{\"frame\": 30, \"type\": \"down\", \"x\": 200, \"y\": 400}";
constexpr long long MAX_SEED = 0xFFFFFFFFLL;
constexpr int MIN_SCREEN = 16;
constexpr int MAX_SCREEN = 8192;

// The inverse of TypeName, and case-sensitive. A new event type needs its name in both, or a saved
// recording could not be read back.
std::optional<InputEvent::Type> TypeFromName(std::string_view name) {
    if (name == "down") return InputEvent::Type::DOWN;
    if (name == "move") return InputEvent::Type::MOVE;
    if (name == "up") return InputEvent::Type::UP;
    if (name == "pause") return InputEvent::Type::PAUSE;
    if (name == "resume") return InputEvent::Type::RESUME;
    if (name == "quit") return InputEvent::Type::QUIT;
    return std::nullopt;
}

// Accepts seconds from 0 to 1. Zero is allowed for recorded frame steps but not for the fixed
// step. For example, 1e-50 is above 0 as a double but becomes 0 as a float, so it is refused as a
// fixed step.
bool IsStep(const nlohmann::json& value, bool allowZero) {
    if (!value.is_number()) return false;
    const double seconds = value.get<double>();
    if (!(seconds >= 0.0 && seconds <= 1.0)) return false;
    // Read as the float the run steps by: a step too small for one would stop the clock.
    return allowZero || static_cast<float>(seconds) > 0.0f;
}

// The run's settings of the object form; false with `error` set on the first bad member.
bool ReadRunSettings(const nlohmann::json& doc, std::string_view sourceName, InputScript& script, std::string& error) {
    auto fail = [&](std::string_view what) {
        error = fmt::format("Input file {}: {}.", sourceName, what);
        return false;
    };
    if (doc.contains("seed")) {
        const auto& seed = doc["seed"];
        // The parser holds non-negative integers as unsigned and negative ones as signed, so each
        // is tested in its own type: 4294967296 fails the first test, -1 the second.
        if (!seed.is_number_integer() || (seed.is_number_unsigned() ? seed.get<unsigned long long>() > MAX_SEED
                                                                      : seed.get<long long>() < 0)) {
            return fail("\"seed\" must be a whole number from 0 to 4294967295");
        }
        script.seed = static_cast<std::uint32_t>(seed.get<unsigned long long>());
    }
    if (doc.contains("screen")) {
        const auto& screen = doc["screen"];
        // Indexes screen unchecked, so the array and size tests must run before it. Comparing as
        // long long refuses 4294967312, which would wrap to 16 as a 32-bit int.
        auto side = [&](std::size_t i) {
            return screen[i].is_number_integer() && screen[i].get<long long>() >= MIN_SCREEN &&
                   screen[i].get<long long>() <= MAX_SCREEN;
        };
        if (!screen.is_array() || screen.size() != 2 || !side(0) || !side(1)) {
            return fail("\"screen\" must be [width, height] in pixels, each from 16 to 8192");
        }
        script.screen = InputScript::Screen{screen[0].get<int>(), screen[1].get<int>()};
    }
    if (doc.contains("fixed_dt")) {
        if (!IsStep(doc["fixed_dt"], false)) return fail("\"fixed_dt\" must be seconds above 0 and at most 1");
        script.fixedDt = doc["fixed_dt"].get<float>();
    }
    if (doc.contains("frame_dt")) {
        const auto& steps = doc["frame_dt"];
        if (!steps.is_array()) return fail("\"frame_dt\" must be a list of seconds, one per frame");
        script.frameSteps.reserve(steps.size());
        for (std::size_t i = 0; i < steps.size(); ++i) {
            if (!IsStep(steps[i], true)) {
                // The index counts from 0, so entry 0 is the step of frame 1.
                return fail(fmt::format("\"frame_dt\" entry {} must be seconds from 0 to 1", i));
            }
            script.frameSteps.push_back(steps[i].get<float>());
        }
    }
    return true;
}

}  // namespace

const char* InputScript::TypeName(InputEvent::Type type) {
    switch (type) {
        case InputEvent::Type::DOWN: return "down";
        case InputEvent::Type::MOVE: return "move";
        case InputEvent::Type::UP: return "up";
        case InputEvent::Type::PAUSE: return "pause";
        case InputEvent::Type::RESUME: return "resume";
        case InputEvent::Type::QUIT: return "quit";
    }
    return "quit";
}

void InputScript::Add(InputEvent event) {
    // Scripts are mostly written in frame order: appending is the common case.
    if (_events.empty() || _events.back().frame <= event.frame) {
        _events.push_back(event);
        return;
    }
    // Finds the first event of a later frame, so the new one lands behind those of its own frame.
    // Adding frame 30 to 10, 30, 30, 50 inserts it just before 50.
    auto at = std::upper_bound(_events.begin(), _events.end(), event.frame,
                               [](long long frame, const InputEvent& e) { return frame < e.frame; });
    _events.insert(at, event);
}

// Relies on the events being sorted. If the frame has none, the result is the next later event or
// the end, which is why ForFrame checks both before each call.
std::vector<InputEvent>::const_iterator InputScript::FirstOfFrame(long long frame) const {
    return std::lower_bound(_events.begin(), _events.end(), frame,
                            [](const InputEvent& e, long long f) { return e.frame < f; });
}

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string_view sourceName, std::string& error) {
    // The false turns exceptions off: bad text gives a discarded value, which is tested next.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = fmt::format("Input file {} is not valid JSON; expected a list of events like {}.", sourceName,
                            EVENT_EXAMPLE);
        return std::nullopt;
    }
    InputScript script;
    // Points into doc, either at the whole of it or at its events member, so doc must live until
    // the loop below is done.
    const nlohmann::json* list = &doc;
    if (doc.is_object()) {
        if (!doc.contains("events") || !doc["events"].is_array()) {
            error = fmt::format("Input file {} must hold a JSON list of events, or an object whose \"events\" is one.",
                                sourceName);
            return std::nullopt;
        }
        if (!ReadRunSettings(doc, sourceName, script, error)) return std::nullopt;
        list = &doc["events"];
    } else if (!doc.is_array()) {
        error = fmt::format("Input file {} must hold a JSON list of events.", sourceName);
        return std::nullopt;
    }
    std::vector<InputEvent>& events = script._events;
    events.reserve(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
        const auto& entry = (*list)[i];
        auto fail = [&](std::string_view what) {
            error = fmt::format("Input file {}, event {}: {}.", sourceName, i, what);
            return std::nullopt;
        };
        if (!entry.is_object()) return fail("not an object");
        // Each contains test comes before the lookup, because indexing a const object needs the
        // key to be there. Frames are counted from 1, so an event at 0 would have no frame to run
        // in.
        if (!entry.contains("frame") || !entry["frame"].is_number_integer() || entry["frame"].get<long long>() < 1) {
            return fail("\"frame\" must be an integer of 1 or more");
        }
        if (!entry.contains("type") || !entry["type"].is_string()) return fail("\"type\" must be a text");
        auto type = TypeFromName(entry["type"].get<std::string>());
        if (!type) return fail("unknown \"type\" (use down, move, up, pause, resume or quit)");
        InputEvent event;
        event.frame = entry["frame"].get<long long>();
        event.type = *type;
        const bool pointer = *type == InputEvent::Type::DOWN || *type == InputEvent::Type::MOVE ||
                             *type == InputEvent::Type::UP;
        // Only pointer events need a position; for the others x and y stay 0, whatever the entry
        // holds.
        if (pointer) {
            if (!entry.contains("x") || !entry["x"].is_number() || !entry.contains("y") || !entry["y"].is_number()) {
                return fail("pointer events need numeric \"x\" and \"y\"");
            }
            // Held at an infinite place, a finger's moves from one frame to the next are not numbers.
            if (!JsonText::IsFloat(entry["x"]) || !JsonText::IsFloat(entry["y"])) {
                return fail("\"x\" and \"y\" must be pixel positions within the float range");
            }
            event.x = entry["x"].get<float>();
            event.y = entry["y"].get<float>();
        }
        events.push_back(event);
    }
    // One sort for the whole file (a long file written out of order would otherwise cost an
    // insertion per event); stable, so events of one frame keep their file order.
    std::stable_sort(events.begin(), events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
    return script;
}

// An empty file is not an error here; its empty text is reported by Parse as invalid JSON.
std::optional<InputScript> InputScript::LoadFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = fmt::format("Input file {} could not be opened.", path);
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path, error);
}

}  // namespace engine
