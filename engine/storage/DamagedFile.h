#pragma once
// A player's file that could not be read is moved aside before the next save replaces it, so
// nothing the player had goes unseen: "<name>.damaged", then "<name>.damaged.1", ".2", ... so
// a second incident never overwrites the first one's copy. Moving is a rename, never a copy:
// a FIFO or a device at the path is never read, and the rename never replaces an existing
// name. Owned by the store that reads the file (the save handler, the preferences).
#include <optional>
#include <string>
#include <sys/types.h>

namespace engine {

class DamagedFile {
public:
    static constexpr const char* SUFFIX = ".damaged";
    // How many numbered copies are tried before giving up.
    static constexpr int MAX_COPIES = 1000;

    // Notes the file now at `path` as the damaged one: which file it is, so a good file put
    // there later (by another copy of the game) is never moved aside in its place.
    void Mark(const std::string& path);
    bool IsMarked() const { return _marked; }

    // Moves the marked file to the first free name; the mark is cleared whatever happens, so a
    // later good file is never moved. False with `error` set when the move failed; nothing to
    // move (the file went or was replaced meanwhile) is no failure.
    bool SetAside(std::string& error, std::string* movedTo = nullptr);

    // "<path>.damaged" for copy 0, "<path>.damaged.<n>" after it.
    static std::string CopyName(const std::string& path, int copy);

private:
    std::string _path;
    bool _marked = false;
    bool _known = false;
    dev_t _device = 0;
    ino_t _inode = 0;
};

}  // namespace engine
