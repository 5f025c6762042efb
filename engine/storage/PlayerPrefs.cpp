/*
 * Holds the preferences as one JSON object in memory, read from disk on the first access and
 * written back only by Save. Getters go through Find and setters through Set, and both start from
 * Loaded, so the file is read before any change is made on top of it. A getter gives the fallback
 * for a missing key and also for a value of another type.
 */
#include "engine/storage/PlayerPrefs.h"

#include <chrono>
#include <cstdint>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DamagedFile.h"
#include "engine/storage/PersistentData.h"

namespace engine {
namespace {

// Preferences are a handful of values; anything far larger is not a preferences file.
constexpr std::size_t MAX_BYTES = 64 * 1024;
constexpr std::chrono::minutes STALE_TEMPORARY_AGE{10};

// One per engine context. A fresh Store means "not read yet", which is how Reload starts over.
struct Store {
    bool loaded = false;
    // Marked when the file could not be read, and acted on only by Save, so that merely reading
    // preferences does not move the player's file.
    DamagedFile damaged;
    bool dirty = false;
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
};

Store& TheStore() { return EngineContext::Current().Service<Store>(); }

std::string FilePath() { return PersistentData::Path() + PlayerPrefs::FILE_NAME; }

Store& Loaded() {
    Store& store = TheStore();
    if (store.loaded) return store;
    // Set before reading, so that a damaged or missing file is dealt with once and not at every
    // access.
    store.loaded = true;
    store.values = nlohmann::ordered_json::object();
    // Without a directory the preferences still work, but only in memory.
    if (PersistentData::Path().empty()) return store;
    // Temporary files of runs killed mid-save; newer ones may be a running copy's.
    AtomicFile::RemoveStaleTemporaries(FilePath(), STALE_TEMPORARY_AGE);
    bool missing = false;
    auto text = AtomicFile::Read(FilePath(), &missing, MAX_BYTES);
    if (missing) return store;
    // A failed read gives a null value here, which the test below treats like broken JSON.
    auto parsed = text ? nlohmann::ordered_json::parse(*text, nullptr, false) : nlohmann::ordered_json();
    if (!text || parsed.is_discarded() || !parsed.is_object()) {
        store.damaged.Mark(FilePath());
        Log::Error(fmt::format("Preferences file {} is damaged; starting with empty preferences.", FilePath()));
        return store;
    }
    store.values = std::move(parsed);
    return store;
}

// The pointer goes into the store and holds only until the next change or Reload; the getters copy
// from it at once.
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
    // Read unsigned values as such: a huge one must not wrap round to a small negative number.
    if (v->is_number_unsigned()) {
        const auto raw = v->get<std::uint64_t>();
        // 4294967295 gives the fallback; cast straight to int it would come out as -1.
        return raw > static_cast<std::uint64_t>(INT32_MAX) ? fallback : static_cast<int>(raw);
    }
    const auto raw = v->get<std::int64_t>();
    return raw < INT32_MIN || raw > INT32_MAX ? fallback : static_cast<int>(raw);
}

// Accepts only numbers stored in floating form, so a value from SetInt gives the fallback. A whole
// float still comes back, as 2.0f is written to the file as 2.0.
float PlayerPrefs::GetFloat(std::string_view key, float fallback) {
    auto* v = Find(key);
    return v && v->is_number_float() ? v->get<float>() : fallback;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view fallback) {
    auto* v = Find(key);
    return v && v->is_string() ? v->get<std::string>() : std::string(fallback);
}

void PlayerPrefs::SetInt(std::string_view key, int value) { Set(key, value); }
// Every float fits a double exactly, so GetFloat returns the very value that was set.
void PlayerPrefs::SetFloat(std::string_view key, float value) { Set(key, static_cast<double>(value)); }
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }
bool PlayerPrefs::HasKey(std::string_view key) { return Find(key) != nullptr; }
// Marks the store as changed even when the key was not there.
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
    // Loads first, so a Save before any other access writes back what the file held instead of an
    // empty object.
    Store& store = Loaded();
    if (PersistentData::Path().empty()) return false;
    // Keep what could not be read beside the new file, so nothing is lost unseen; should that
    // fail, the preferences are saved all the same.
    std::string error;
    // Must come before the write, which would otherwise replace the damaged file before it was
    // kept.
    if (!store.damaged.SetAside(error)) {
        Log::Error(fmt::format("Could not keep the damaged preferences file {} aside ({}); this save replaces it.",
                               FilePath(), error));
    }
    error.clear();
    if (!AtomicFile::Write(FilePath(), store.values.dump(2) + "\n", error)) {
        Log::Error(fmt::format("Preferences were not saved: {}.", error));
        return false;
    }
    // Cleared only after a successful write; after a failure HasUnsavedChanges still says so and
    // Save can be tried again.
    store.dirty = false;
    return true;
}

void PlayerPrefs::Reload() {
    // Changes not yet saved are dropped, along with the mark of a damaged file.
    TheStore() = Store{};
}

}  // namespace engine
