#include "game/flow/FileDataHandler.h"

#include <filesystem>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"

namespace jetline {

FileDataHandler::FileDataHandler(std::string dirPath, std::string fileName)
    : _dirPath(std::move(dirPath)),
      _fileName(std::move(fileName)),
      _fullPath((std::filesystem::path(_dirPath) / _fileName).string()) {}

std::optional<nlohmann::ordered_json> FileDataHandler::ReadDocument() {
    bool missing = false;
    auto text = engine::AtomicFile::Read(_fullPath, &missing);
    if (missing) return std::nullopt;
    if (!text) {
        ReportDamaged("IOException: the file could not be read");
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
    _damagedOnDisk = true;
    engine::Log::Error(fmt::format("{}{}\n{}", LOAD_ERROR, _fullPath, description));
}

void FileDataHandler::Write(const std::string& text) {
    std::error_code ec;
    std::filesystem::create_directories(_dirPath, ec);
    if (ec) {
        engine::Log::Error(fmt::format("{}{}\nIOException: cannot create the directory: {}", SAVE_ERROR, _fullPath,
                                       ec.message()));
        return;
    }
    if (_damagedOnDisk) {
        // What could not be read is kept beside the new file, so nothing the player had goes unseen.
        std::filesystem::copy_file(_fullPath, _fullPath + DAMAGED_SUFFIX,
                                   std::filesystem::copy_options::overwrite_existing, ec);
        if (!ec) _damagedOnDisk = false;
    }
    std::string error;
    if (!engine::AtomicFile::Write(_fullPath, text, error)) {
        engine::Log::Error(fmt::format("{}{}\nIOException: {}", SAVE_ERROR, _fullPath, error));
    }
}

}  // namespace jetline
