#pragma once
// Append-only record files in the data directory ("analytics.jsonl", "crashes.jsonl", ...):
// one compact JSON object a line, each stamped with the time it was written. Used by the SDK
// stand-ins so a run leaves a trace that people and tests can read back. Main thread only.
// A record that cannot be written is dropped; the first failure per file is logged once.
// Records go only into a regular file: a link, a FIFO or a device at the name is refused.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class JsonLinesFile {
public:
    static constexpr const char* APPEND_ERROR =
        "Cannot append to {}; its records are dropped. Check the data directory is writable.";
    static constexpr const char* NOT_REGULAR_ERROR =
        "Refused to append to {}: it is a symbolic link or not a regular file; its records are dropped. "
        "Remove it from the data directory.";

    // Writes {"time": "<UTC ISO 8601>", ...fields} as one line at the end of the file.
    static bool Append(std::string_view fileName, const nlohmann::ordered_json& fields);
    // Every record of the file in order; lines that are not JSON objects are skipped.
    static std::vector<nlohmann::ordered_json> ReadAll(std::string_view fileName);
    static std::string PathOf(std::string_view fileName);
    // UTC now as "2024-05-01T12:00:00.123Z".
    static std::string Now();
};

}  // namespace engine
