#pragma once
// What every fuzz target shares: a private copy of the shipped assets in a temporary folder
// (so a target can put its input where the game reads that kind of file, by name, and the
// real loader runs on it), the game's component types registered, and the log silenced.
// Made once per process by Get(); the folder goes at exit.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzzing {

class FuzzWorkspace {
public:
    static FuzzWorkspace& Get();

    // The assets root in use (a copy of the shipped assets).
    const std::string& Root() const { return _root; }
    // A folder for files the game keeps in its data directory.
    const std::string& DataDir() const { return _dataDir; }
    // Writes the bytes to Root()/relativePath, replacing the file.
    void Put(std::string_view relativePath, std::string_view bytes) const;
    // Writes the bytes to an absolute path, replacing the file.
    static void Write(const std::string& path, std::string_view bytes);

    static std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
        return {reinterpret_cast<const char*>(data), size};
    }

    FuzzWorkspace(const FuzzWorkspace&) = delete;
    FuzzWorkspace& operator=(const FuzzWorkspace&) = delete;

private:
    FuzzWorkspace();
    ~FuzzWorkspace();
    std::string _base;
    std::string _root;
    std::string _dataDir;
};

}  // namespace fuzzing
