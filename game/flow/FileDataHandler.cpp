#include "game/flow/FileDataHandler.h"

#include <filesystem>
#include <sys/stat.h>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"

namespace jetline {

FileDataHandler::FileDataHandler(std::string dirPath, std::string fileName)
    : _dirPath(std::move(dirPath)),
      _fileName(std::move(fileName)),
      _fullPath((std::filesystem::path(_dirPath) / _fileName).string()),
      _destination(_fullPath) {
    _text.reserve(TEXT_ROOM);
}

std::optional<nlohmann::ordered_json> FileDataHandler::ReadDocument() {
    bool missing = false;
    std::string why;
    auto text = engine::AtomicFile::Read(_fullPath, &missing, MAX_BYTES, &why);
    if (missing) return std::nullopt;
    if (!text) {
        ReportDamaged("IOException: the file could not be read: " + why);
        return std::nullopt;
    }
    std::string_view body(*text);
    if (body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);  // a byte-order mark is accepted
    if (body.empty()) return std::nullopt;
    auto document = nlohmann::ordered_json::parse(body, nullptr, false);
    if (document.is_discarded()) {
        ReportDamaged("JsonException: the text is not valid JSON");
        return std::nullopt;
    }
    return document;
}

void FileDataHandler::ReportDamaged(const std::string& description) {
    _damaged.Mark(_fullPath);
    engine::Log::Error(fmt::format("{}{}\n{}", LOAD_ERROR, _fullPath, description));
}

// Asked through the C library on the kept path, as every save asks it: nothing is allocated.
bool FileDataHandler::DirectoryIsLink() const {
    struct stat info {};
    return ::lstat(_dirPath.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

void FileDataHandler::RemoveStaleTemporaries() const {
    if (DirectoryIsLink()) return;  // what is behind a link is not ours to clean
    engine::AtomicFile::RemoveStaleTemporaries(_fullPath, STALE_TEMPORARY_AGE);
}

void FileDataHandler::Write(const std::string& text) {
    // A planted link in place of the folder would carry the save, and every later one, elsewhere.
    if (DirectoryIsLink()) {
        engine::Log::Error(fmt::format("{}{}\n{}", SAVE_ERROR, _fullPath, LINKED_DIRECTORY_ERROR));
        return;
    }
    // Made by the first save, in one step where its parent is there (the data directory);
    // later saves find it without building a path. Anything else, and every error message,
    // is left to the library.
    struct stat info {};
    std::error_code ec;
    const bool there = ::stat(_dirPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    if (!there && ::mkdir(_dirPath.c_str(), 0777) != 0) std::filesystem::create_directories(_dirPath, ec);
    if (ec) {
        engine::Log::Error(fmt::format("{}{}\nIOException: cannot create the directory: {}", SAVE_ERROR, _fullPath,
                                       ec.message()));
        return;
    }
    // What could not be read is moved aside, so nothing the player had goes unseen. Should that
    // fail, the save still goes ahead: the live progress matters more than the unreadable file.
    std::string error;
    if (!_damaged.SetAside(error)) engine::Log::Error(fmt::format(SET_ASIDE_ERROR, _fullPath, error));
    error.clear();
    if (!engine::AtomicFile::Write(_destination, text, error, engine::AtomicFile::Parent::NOT_A_LINK)) {
        engine::Log::Error(fmt::format("{}{}\nIOException: {}", SAVE_ERROR, _fullPath, error));
    }
}

}  // namespace jetline
