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
      _writer(&engine::BackgroundWriter::Get()),
      _file(&_writer->Open(_fullPath,
                           [dirPath = _dirPath](engine::AtomicFile::Destination& destination, std::string_view text,
                                                std::string& line) {
                               return WriteFile(dirPath, destination, text, line);
                           })) {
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
bool FileDataHandler::IsLink(const std::string& dirPath) {
    struct stat info {};
    return ::lstat(dirPath.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// Made by the first save, in one step where its parent is there (the data directory); later
// saves find it without building a path. Anything else, and every error message, is left to
// the library.
bool FileDataHandler::MakeDirectory(const std::string& dirPath, const std::string& fullPath, std::string& line) {
    struct stat info {};
    if (::stat(dirPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return true;
    if (::mkdir(dirPath.c_str(), 0777) == 0) return true;
    std::error_code ec;
    std::filesystem::create_directories(dirPath, ec);
    if (!ec) return true;
    line = fmt::format("{}{}\nIOException: cannot create the directory: {}", SAVE_ERROR, fullPath, ec.message());
    return false;
}

void FileDataHandler::RemoveStaleTemporaries() const {
    if (DirectoryIsLink()) return;  // what is behind a link is not ours to clean
    engine::AtomicFile::RemoveStaleTemporaries(_fullPath, STALE_TEMPORARY_AGE);
}

void FileDataHandler::Write(const std::string& text) {
    // What could not be read is moved aside first, so nothing the player had goes unseen; the
    // writer then finds its place free. Should that fail, the save still goes ahead: the live
    // progress matters more than the unreadable file. Only after a damaged load, never in play.
    if (_damaged.IsMarked()) {
        _writer->Flush();  // an earlier save of this file lands before the move, never over it
        std::string line;
        if (IsLink(_dirPath)) {
            engine::Log::Error(fmt::format("{}{}\n{}", SAVE_ERROR, _fullPath, LINKED_DIRECTORY_ERROR));
            return;
        }
        if (!MakeDirectory(_dirPath, _fullPath, line)) {
            engine::Log::Error(line);
            return;
        }
        std::string error;
        if (!_damaged.SetAside(error)) engine::Log::Error(fmt::format(SET_ASIDE_ERROR, _fullPath, error));
    }
    _writer->Submit(*_file, text);
}

bool FileDataHandler::WriteFile(const std::string& dirPath, engine::AtomicFile::Destination& destination,
                                std::string_view text, std::string& line) {
    // A planted link in place of the folder would carry the save, and every later one, elsewhere.
    if (IsLink(dirPath)) {
        line = fmt::format("{}{}\n{}", SAVE_ERROR, destination.path, LINKED_DIRECTORY_ERROR);
        return false;
    }
    if (!MakeDirectory(dirPath, destination.path, line)) return false;
    if (engine::AtomicFile::Write(destination, text, line, engine::AtomicFile::Parent::NOT_A_LINK)) return true;
    line = fmt::format("{}{}\nIOException: {}", SAVE_ERROR, destination.path, line);
    return false;
}

}  // namespace jetline
