#pragma once
// Readable, stable JSON text for files people edit (scenes, templates, settings): objects one
// member a line, short lists of plain values on one line, two-space indents. The same value
// always gives the same bytes, which is what lets a loaded file be saved back unchanged.
#include <cmath>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class JsonText {
public:
    static std::string Format(const nlohmann::ordered_json& value);
    // A float as the shortest text that reads back as the same float (0.1f is 0.1, 15.0f is
    // 15), as a JSON number.
    static nlohmann::ordered_json Float(float value);
    // A JSON number that a float holds. Beyond the float's range a file's number would read as
    // infinity and carry it into positions and timings; no file we write holds one.
    template <class Json>
    static bool IsFloat(const Json& value) {
        return value.is_number() && std::abs(value.template get<double>()) <= std::numeric_limits<float>::max();
    }
};

}  // namespace engine
