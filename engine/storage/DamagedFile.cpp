/*
 * Moves a damaged file out of the way under a name that is still free. Mark records the file's
 * identity, and SetAside later renames it only if that same file is still at the path, trying
 * numbered names in turn through RenameNoReplace.
 */
#include "engine/storage/DamagedFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

#include <fmt/format.h>

namespace engine {
namespace {

// Renames without ever replacing what is at `to`.
int RenameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // Only a missing feature falls through to the slower way; other errors, EEXIST among them, go
    // back in errno for SetAside to judge.
    if (errno != EINVAL && errno != ENOSYS) return -1;
#endif
    // A file system (or a C library: the browser's) without the no-replace rename: check first
    // (a small window, but only there).
    struct stat existing {};
    // lstat does not follow links, so even a dangling link counts as a taken name.
    if (::lstat(to.c_str(), &existing) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::rename(from.c_str(), to.c_str());
}

}  // namespace

void DamagedFile::Mark(const std::string& path) {
    _path = path;
    _marked = true;
    struct stat info {};
    // If nothing can be examined at the path, SetAside will later find nothing to move.
    _known = ::lstat(path.c_str(), &info) == 0;
    _device = info.st_dev;
    _inode = info.st_ino;
}

std::string DamagedFile::CopyName(const std::string& path, int copy) {
    return copy == 0 ? path + SUFFIX : fmt::format("{}{}.{}", path, SUFFIX, copy);
}

bool DamagedFile::SetAside(std::string& error, std::string* movedTo) {
    if (!_marked) return true;
    _marked = false;
    struct stat now {};
    // Device and inode together identify the file; a save renamed over the path brings another
    // inode and is left alone. `movedTo` is then not written, though the result is true.
    if (!_known || ::lstat(_path.c_str(), &now) != 0 || now.st_dev != _device || now.st_ino != _inode) return true;
    for (int copy = 0; copy < MAX_COPIES; ++copy) {
        const std::string name = CopyName(_path, copy);
        if (RenameNoReplace(_path, name) == 0) {
            if (movedTo) *movedTo = name;
            return true;
        }
        // A taken name just leads to the next number; another error would not be cured by a new
        // name, so it ends the search.
        if (errno != EEXIST) {
            error = fmt::format("cannot rename it to {}: {}", name, std::strerror(errno));
            return false;
        }
    }
    error = fmt::format("{} earlier damaged copies are in the way", MAX_COPIES);
    return false;
}

}  // namespace engine
