/*
 * Lays JSON out by recursion, each call writing one value at its depth, and turns floats into
 * numbers that print briefly. Format ends the text with one newline; Write leaves line ends after
 * a value to its caller.
 */
#include "engine/storage/JsonText.h"

#include <cmath>
#include <string>

#include <fmt/format.h>

namespace engine {
namespace {

bool IsPlain(const nlohmann::ordered_json& v) { return !v.is_object() && !v.is_array(); }

void Write(const nlohmann::ordered_json& v, int indent, std::string& out) {
    const std::string pad(static_cast<std::size_t>(indent) * 2, ' ');
    const std::string inner(static_cast<std::size_t>(indent + 1) * 2, ' ');
    if (v.is_object()) {
        if (v.empty()) {
            out += "{}";
            return;
        }
        out += "{\n";
        std::size_t i = 0;
        for (auto it = v.begin(); it != v.end(); ++it, ++i) {
            // The key is dumped as a JSON string of its own, which adds the quotes and escapes
            // special characters.
            out += inner + nlohmann::ordered_json(it.key()).dump() + ": ";
            Write(it.value(), indent + 1, out);
            out += i + 1 < v.size() ? ",\n" : "\n";
        }
        out += pad + "}";
    } else if (v.is_array()) {
        bool plain = true;
        for (const auto& e : v) plain = plain && IsPlain(e);
        // Three coordinates stay on one line as [1, 2, 3]; a ninth element, or a nested list or
        // object, gives each element its own line.
        if (v.empty() || (plain && v.size() <= 8)) {
            out += "[";
            for (std::size_t i = 0; i < v.size(); ++i) {
                if (i) out += ", ";
                out += v[i].dump();
            }
            out += "]";
            return;
        }
        out += "[\n";
        for (std::size_t i = 0; i < v.size(); ++i) {
            out += inner;
            Write(v[i], indent + 1, out);
            out += i + 1 < v.size() ? ",\n" : "\n";
        }
        out += pad + "]";
    } else {
        out += v.dump();
    }
}

}  // namespace

std::string JsonText::Format(const nlohmann::ordered_json& value) {
    std::string out;
    Write(value, 0, out);
    out += "\n";
    return out;
}

nlohmann::ordered_json JsonText::Float(float value) {
    // JSON has no infinity or NaN, so these are written as 0.
    if (!std::isfinite(value)) return 0;
    // The limit keeps the cast well within the integer's range; larger whole values take the path
    // below.
    if (value == std::trunc(value) && std::fabs(value) < 1e9f) return static_cast<long long>(value);
    // Text first, then double: fmt gives the shortest digits for the float, and parsing them gives
    // a double that prints just as short.
    return std::stod(fmt::format("{}", value));
}

}  // namespace engine
