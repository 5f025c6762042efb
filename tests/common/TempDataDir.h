#pragma once
// A fresh data directory for one test: the service records (*.jsonl) and preferences land
// there, and the directory is removed afterwards. Without a running engine it brings an engine
// context of its own, so the directory is forgotten with it.
#include <atomic>
#include <filesystem>
#include <string>
#include <unistd.h>

#include <optional>

#include "engine/core/EngineContext.h"
#include "engine/core/Runtime.h"
#include "engine/storage/BackgroundWriter.h"
#include "engine/storage/JsonLinesFile.h"
#include "engine/storage/PersistentData.h"
#include "engine/storage/PlayerPrefs.h"

namespace testing_support {

class TempDataDir {
public:
    TempDataDir() {
        if (!engine::Runtime::Current()) _activation.emplace(_context);
        static std::atomic<int> counter{0};
        path = std::filesystem::temp_directory_path() /
               ("jetline-data-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(path);
        engine::PersistentData::SetPath(path.string());
    }
    ~TempDataDir() {
        engine::BackgroundWriter::FlushCurrent();  // no save may still be landing in the folder
        _activation.reset();
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempDataDir(const TempDataDir&) = delete;
    TempDataDir& operator=(const TempDataDir&) = delete;

    std::vector<nlohmann::ordered_json> Records(std::string_view fileName) const {
        return engine::JsonLinesFile::ReadAll(fileName);
    }

    std::filesystem::path path;

private:
    engine::EngineContext _context;
    std::optional<engine::EngineContext::Activation> _activation;
};

}  // namespace testing_support
