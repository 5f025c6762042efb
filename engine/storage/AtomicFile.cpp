#include "engine/storage/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include "engine/core/Host.h"
#include "engine/storage/BackgroundWriter.h"

namespace engine {
namespace {

constexpr std::string_view TEMP_LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t TEMP_RANDOM_LENGTH = 12;
constexpr int TEMP_ATTEMPTS = 16;

// Closes a descriptor on every way out.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : _fd(fd) {}
    ~FileDescriptor() {
        if (_fd >= 0) ::close(_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int Get() const { return _fd; }
    // Closes now; false when the close reported an error.
    bool Close() {
        const int fd = _fd;
        _fd = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int _fd;
};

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

// Letters from the kernel's generator, so nobody can plant a link at the next temporary name.
// Appended in place: a reused name with room for them allocates nothing.
void AppendRandomLetters(std::string& out) {
    unsigned char raw[TEMP_RANDOM_LENGTH];
#ifdef __EMSCRIPTEN__
    // The browser's C library draws from the page's crypto source here.
    const bool drawn = ::getentropy(raw, sizeof raw) == 0;
#else
    const bool drawn = ::getrandom(raw, sizeof raw, 0) == static_cast<ssize_t>(sizeof raw);
#endif
    if (!drawn) {
        std::random_device device;
        for (auto& byte : raw) byte = static_cast<unsigned char>(device());
    }
    for (unsigned char byte : raw) out += TEMP_LETTERS[byte % TEMP_LETTERS.size()];
}

bool IsTemporaryOf(std::string_view entry, std::string_view fileName) {
    const std::string prefix = std::string(fileName) + AtomicFile::TEMP_MARK;
    if (entry.size() <= prefix.size() || entry.substr(0, prefix.size()) != prefix) return false;
    std::string_view rest = entry.substr(prefix.size());
    if (rest.front() == '-') {
        rest.remove_prefix(1);
        return !rest.empty() && rest.find_first_not_of(TEMP_LETTERS) == std::string_view::npos;
    }
    return rest.find_first_not_of("0123456789") == std::string_view::npos;  // an earlier build's ".tmp<pid>"
}

}  // namespace

AtomicFile::Destination::Destination(const std::string& path) : path(path) {
    const std::filesystem::path target(path);
    dir = target.parent_path().empty() ? "." : target.parent_path().string();
    name = target.filename().string();
    temp.reserve(name.size() + std::char_traits<char>::length(TEMP_MARK) + 1 + TEMP_RANDOM_LENGTH);
}

bool AtomicFile::Write(const std::string& path, std::string_view bytes, std::string& error, Parent parent) {
    Destination destination(path);
    return Write(destination, bytes, error, parent);
}

bool AtomicFile::Write(Destination& destination, std::string_view bytes, std::string& error, Parent parent) {
    const std::string& path = destination.path;
    const std::string& dir = destination.dir;
    const std::string& name = destination.name;
    // Everything below is relative to the directory opened once, so a link swapped in for it
    // half-way cannot redirect the write.
    int dirFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    if (parent == Parent::NOT_A_LINK) dirFlags |= O_NOFOLLOW;
    FileDescriptor directory(::open(dir.c_str(), dirFlags));
    if (directory.Get() < 0) {
        error = errno == ELOOP ? fmt::format("{} is a symbolic link; nothing is written through it", dir)
                               : fmt::format("cannot open the directory {}: {}", dir, std::strerror(errno));
        return false;
    }
    std::string& temp = destination.temp;
    int fd = -1;
    for (int attempt = 0; attempt < TEMP_ATTEMPTS && fd < 0; ++attempt) {
        temp.assign(name).append(TEMP_MARK).append(1, '-');
        AppendRandomLetters(temp);
        // Exclusive and without following a link: a name that exists in any form is never reused.
        fd = ::openat(directory.Get(), temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        error = fmt::format("cannot create {}/{}: {}", dir, temp, std::strerror(errno));
        return false;
    }
    FileDescriptor file(fd);
    const bool written = WriteAll(file.Get(), bytes) && ::fsync(file.Get()) == 0;
    const int writeErrno = errno;
    const bool closed = file.Close();
    if (!written || !closed) {
        ::unlinkat(directory.Get(), temp.c_str(), 0);
        error = fmt::format("cannot write {}/{}: {}", dir, temp, std::strerror(written ? errno : writeErrno));
        return false;
    }
    if (::renameat(directory.Get(), temp.c_str(), directory.Get(), name.c_str()) != 0) {
        error = fmt::format("cannot replace {}: {}", path, std::strerror(errno));
        ::unlinkat(directory.Get(), temp.c_str(), 0);
        return false;
    }
    ::fsync(directory.Get());
    // A host that keeps the data directory elsewhere stores the new file now.
    if (Host* host = Host::Current()) host->DataWritten(path);
    return true;
}

std::optional<std::string> AtomicFile::Read(const std::string& path, bool* missing, std::size_t maxBytes,
                                            std::string* error) {
    if (missing) *missing = false;
    // A save still on its way would make this read stale: what was handed over lands first.
    BackgroundWriter::FlushCurrent();
    auto fail = [error](std::string why) -> std::optional<std::string> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // Non-blocking, so opening a FIFO returns at once; it is refused below before any read.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (file.Get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            if (missing) *missing = true;
            return std::nullopt;
        }
        return fail(fmt::format("cannot open the file: {}", std::strerror(errno)));
    }
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0) return fail(fmt::format("cannot examine the file: {}", std::strerror(errno)));
    if (!S_ISREG(info.st_mode)) return fail("not a regular file");
    const auto tooLarge = [&] { return fail(fmt::format("larger than {} bytes", maxBytes)); };
    if (static_cast<std::size_t>(info.st_size) > maxBytes) return tooLarge();
    std::string text;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(file.Get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(fmt::format("cannot read the file: {}", std::strerror(errno)));
        }
        if (n == 0) break;
        // The file may grow while it is read; the limit holds for what is read, not what was seen.
        if (static_cast<std::size_t>(n) > maxBytes - text.size()) return tooLarge();
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

int AtomicFile::RemoveStaleTemporaries(const std::string& path, std::chrono::seconds age) {
    const std::filesystem::path target(path);
    const std::filesystem::path dir = target.parent_path().empty() ? "." : target.parent_path();
    const std::string name = target.filename().string();
    const auto oldest = std::filesystem::file_time_type::clock::now() - age;
    int removed = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (!IsTemporaryOf(entry.path().filename().string(), name)) continue;
        std::error_code entryError;
        // Only files this program writes: never what a link points to, never a directory.
        if (!std::filesystem::is_regular_file(entry.symlink_status(entryError))) continue;
        const auto written = std::filesystem::last_write_time(entry.path(), entryError);
        if (entryError || written > oldest) continue;
        if (std::filesystem::remove(entry.path(), entryError)) ++removed;
    }
    return removed;
}

}  // namespace engine
