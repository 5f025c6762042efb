#pragma once
// Replaces a file as a whole or not at all: the bytes go to a temporary file in the same
// directory, are flushed to disk, and the temporary file is renamed over the old one. A crash
// at any moment leaves either the old file or the new one, never half of either.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class AtomicFile {
public:
    // False (and `error` set) when any step failed; the old file is then untouched.
    static bool Write(const std::string& path, std::string_view bytes, std::string& error);
    // The whole file, or nullopt when it cannot be read (missing: `missing` is set).
    static std::optional<std::string> Read(const std::string& path, bool* missing = nullptr);
};

}  // namespace engine
