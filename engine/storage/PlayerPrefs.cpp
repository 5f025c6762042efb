#include "engine/storage/PlayerPrefs.h"

#include <filesystem>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/PersistentData.h"

namespace engine {
namespace {

struct Store {
    bool loaded = false;
    bool damaged = false;
    bool dirty = false;
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
};

Store& TheStore() {
    static Store store;
    return store;
}

std::string FilePath() { return PersistentData::Path() + PlayerPrefs::FILE_NAME; }

Store& Loaded() {
    Store& store = TheStore();
    if (store.loaded) return store;
    store.loaded = true;
    store.values = nlohmann::ordered_json::object();
    if (PersistentData::Path().empty()) return store;
    bool missing = false;
    auto text = AtomicFile::Read(FilePath(), &missing);
    if (missing) return store;
    auto parsed = text ? nlohmann::ordered_json::parse(*text, nullptr, false) : nlohmann::ordered_json();
    if (!text || parsed.is_discarded() || !parsed.is_object()) {
        store.damaged = true;
        Log::Error(fmt::format("Preferences file {} is damaged; starting with empty preferences.", FilePath()));
        return store;
    }
    store.values = std::move(parsed);
    return store;
}

const nlohmann::ordered_json* Find(std::string_view key) {
    auto& values = Loaded().values;
    auto it = values.find(key);
    return it == values.end() ? nullptr : &*it;
}

void Set(std::string_view key, nlohmann::ordered_json value) {
    Loaded().values[std::string(key)] = std::move(value);
    TheStore().dirty = true;
}

}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int fallback) {
    auto* v = Find(key);
    if (!v || !v->is_number_integer()) return fallback;
    const long long raw = v->get<long long>();
    return raw < INT32_MIN || raw > INT32_MAX ? fallback : static_cast<int>(raw);
}

float PlayerPrefs::GetFloat(std::string_view key, float fallback) {
    auto* v = Find(key);
    return v && v->is_number_float() ? v->get<float>() : fallback;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view fallback) {
    auto* v = Find(key);
    return v && v->is_string() ? v->get<std::string>() : std::string(fallback);
}

void PlayerPrefs::SetInt(std::string_view key, int value) { Set(key, value); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { Set(key, static_cast<double>(value)); }
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }
bool PlayerPrefs::HasKey(std::string_view key) { return Find(key) != nullptr; }
void PlayerPrefs::DeleteKey(std::string_view key) {
    Loaded().values.erase(std::string(key));
    TheStore().dirty = true;
}
void PlayerPrefs::DeleteAll() {
    Loaded().values = nlohmann::ordered_json::object();
    TheStore().dirty = true;
}
bool PlayerPrefs::HasUnsavedChanges() { return TheStore().dirty; }

bool PlayerPrefs::Save() {
    Store& store = Loaded();
    if (PersistentData::Path().empty()) return false;
    std::error_code ec;
    if (store.damaged) {
        // Keep what could not be read beside the new file, so nothing is lost unseen.
        std::filesystem::copy_file(FilePath(), FilePath() + ".damaged",
                                   std::filesystem::copy_options::overwrite_existing, ec);
        store.damaged = false;
    }
    std::string error;
    if (!AtomicFile::Write(FilePath(), store.values.dump(2) + "\n", error)) {
        Log::Error(fmt::format("Preferences were not saved: {}.", error));
        return false;
    }
    store.dirty = false;
    return true;
}

void PlayerPrefs::Reload() {
    TheStore() = Store{};
}

}  // namespace engine
