#include "engine/storage/JsonLinesFile.h"

#include <cerrno>
#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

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
    const std::string line = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
    bool refused = false;
    bool written = false;
    if (!PersistentData::Path().empty()) {
        // Never through a link, and never into a FIFO or a device: either could carry the
        // records anywhere or stall the frame (non-blocking, so a FIFO's open returns at once).
        const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
        struct stat info {};
        refused = fd < 0 ? (errno == ELOOP || errno == ENXIO) : ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode);
        // One write of the whole line: appends from two copies of the game never interleave.
        if (fd >= 0 && !refused) written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
        if (fd >= 0) ::close(fd);
    }
    if (written) return true;
    // A service log that cannot be written must not flood the log, one line per file is enough.
    static std::set<std::string, std::less<>> reported;
    if (reported.insert(std::string(fileName)).second) {
        Log::Error(refused ? fmt::format(fmt::runtime(NOT_REGULAR_ERROR), path)
                           : fmt::format(fmt::runtime(APPEND_ERROR), path));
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
