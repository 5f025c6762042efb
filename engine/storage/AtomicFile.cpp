#include "engine/storage/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include <fmt/format.h>

#include "engine/core/Host.h"

namespace engine {
namespace {

bool WriteAll(int fd, std::string_view bytes) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

void SyncDirectory(const std::filesystem::path& dir) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

bool AtomicFile::Write(const std::string& path, std::string_view bytes, std::string& error) {
    const std::filesystem::path target(path);
    // Unique per process, so two writers never share a temporary file.
    const std::string temp = path + fmt::format(".tmp{}", static_cast<long>(::getpid()));
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = fmt::format("cannot create {}: {}", temp, std::strerror(errno));
        return false;
    }
    const bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    const int savedErrno = errno;
    ::close(fd);
    if (!written) {
        ::unlink(temp.c_str());
        error = fmt::format("cannot write {}: {}", temp, std::strerror(savedErrno));
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = fmt::format("cannot replace {}: {}", path, std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    SyncDirectory(target.parent_path());
    // A host that keeps the data directory elsewhere stores the new file now.
    if (Host* host = Host::Current()) host->DataWritten(path);
    return true;
}

std::optional<std::string> AtomicFile::Read(const std::string& path, bool* missing) {
    std::error_code ec;
    const bool exists = std::filesystem::exists(path, ec);
    if (missing) *missing = !exists;
    if (!exists) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

}  // namespace engine
