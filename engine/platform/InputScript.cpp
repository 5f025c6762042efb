#include "engine/platform/InputScript.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace engine {
namespace {
std::optional<InputEvent::Type> TypeFromName(std::string_view name) {
    if (name == "down") return InputEvent::Type::DOWN;
    if (name == "move") return InputEvent::Type::MOVE;
    if (name == "up") return InputEvent::Type::UP;
    if (name == "pause") return InputEvent::Type::PAUSE;
    if (name == "resume") return InputEvent::Type::RESUME;
    if (name == "quit") return InputEvent::Type::QUIT;
    return std::nullopt;
}
}  // namespace

void InputScript::Add(InputEvent event) {
    // Stable by frame: events of one frame keep their file order.
    auto at = std::upper_bound(_events.begin(), _events.end(), event.frame,
                               [](long long frame, const InputEvent& e) { return frame < e.frame; });
    _events.insert(at, event);
}

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string_view sourceName, std::string& error) {
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = fmt::format("Input file {} is not valid JSON; expected a list of events like "
                            "{{\"frame\": 30, \"type\": \"down\", \"x\": 200, \"y\": 400}}.",
                            sourceName);
        return std::nullopt;
    }
    if (!doc.is_array()) {
        error = fmt::format("Input file {} must hold a JSON list of events.", sourceName);
        return std::nullopt;
    }
    InputScript script;
    for (std::size_t i = 0; i < doc.size(); ++i) {
        const auto& entry = doc[i];
        auto fail = [&](std::string_view what) {
            error = fmt::format("Input file {}, event {}: {}.", sourceName, i, what);
            return std::nullopt;
        };
        if (!entry.is_object()) return fail("not an object");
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
        if (pointer) {
            if (!entry.contains("x") || !entry["x"].is_number() || !entry.contains("y") || !entry["y"].is_number()) {
                return fail("pointer events need numeric \"x\" and \"y\"");
            }
            event.x = entry["x"].get<float>();
            event.y = entry["y"].get<float>();
        }
        script.Add(event);
    }
    return script;
}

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
