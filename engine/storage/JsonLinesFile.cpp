#include "engine/storage/JsonLinesFile.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <set>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/storage/PersistentData.h"

namespace engine {

std::string JsonLinesFile::PathOf(std::string_view fileName) { return PersistentData::Path() + std::string(fileName); }

std::string JsonLinesFile::Now() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                       utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
}

bool JsonLinesFile::Append(std::string_view fileName, const nlohmann::ordered_json& fields) {
    nlohmann::ordered_json record = {{"time", Now()}};
    for (const auto& [key, value] : fields.items()) record[key] = value;
    const std::string path = PathOf(fileName);
    std::ofstream out;
    if (!PersistentData::Path().empty()) out.open(path, std::ios::app | std::ios::binary);
    if (out) out << record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    out.flush();
    if (out) return true;
    // A service log that cannot be written must not flood the log, one line per file is enough.
    static std::set<std::string, std::less<>> reported;
    if (reported.insert(std::string(fileName)).second) {
        Log::Error(fmt::format("Cannot append to {}; its records are dropped. Check the data directory is writable.",
                               path));
    }
    return false;
}

std::vector<nlohmann::ordered_json> JsonLinesFile::ReadAll(std::string_view fileName) {
    std::vector<nlohmann::ordered_json> records;
    std::ifstream in(PathOf(fileName), std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        auto record = nlohmann::ordered_json::parse(line, nullptr, false);
        if (record.is_object()) records.push_back(std::move(record));
    }
    return records;
}

}  // namespace engine
