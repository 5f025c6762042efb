#pragma once
// Replaces a file as a whole or not at all: the bytes go to a temporary file in the same
// directory, are flushed to disk, and the temporary file is renamed over the old one. A crash
// at any moment leaves either the old file or the new one, never half of either.
// Writing never goes through a symbolic link: the temporary file is created new under a name
// nobody can guess, and the rename replaces a link at the path rather than its target.
// Reading takes regular files only, so a FIFO or a device planted at the path never blocks or
// floods the reader.
#include <chrono>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class AtomicFile {
public:
    static constexpr std::size_t NO_LIMIT = std::numeric_limits<std::size_t>::max();
    // Temporary files are "<name>.tmp-" and random letters; earlier builds wrote "<name>.tmp<pid>".
    static constexpr const char* TEMP_MARK = ".tmp";

    enum class Parent { MAY_BE_LINK, NOT_A_LINK };

    // A file's path taken apart once, for a writer that replaces the same file again and again
    // (the game's save, on every coin): writing to it then allocates nothing.
    struct Destination {
        explicit Destination(const std::string& path);
        std::string path;
        std::string dir;
        std::string name;
        std::string temp;  // the temporary file's name, rewritten in place by each write
    };

    // False (and `error` set) when any step failed; the old file is then untouched. With
    // NOT_A_LINK the file's own directory must not be a symbolic link.
    static bool Write(const std::string& path, std::string_view bytes, std::string& error,
                      Parent parent = Parent::MAY_BE_LINK);
    static bool Write(Destination& destination, std::string_view bytes, std::string& error,
                      Parent parent = Parent::MAY_BE_LINK);
    // The whole file, or nullopt when it cannot be read (missing: `missing` is set; otherwise
    // `error`, when given, says why: not a regular file, larger than `maxBytes`, a read error).
    // The writes handed to the context's BackgroundWriter land first, so no read is stale.
    static std::optional<std::string> Read(const std::string& path, bool* missing = nullptr,
                                           std::size_t maxBytes = NO_LIMIT, std::string* error = nullptr);
    // Removes the temporary files of `path` that are older than `age`: what runs killed in the
    // middle of a write left behind. Newer ones may belong to a copy of the game still running.
    // Returns how many went.
    static int RemoveStaleTemporaries(const std::string& path, std::chrono::seconds age);
};

}  // namespace engine
