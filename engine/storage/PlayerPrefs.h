#pragma once
// The key-value preference store: integer, float and text values by key, kept in
// "prefs.json" in the data directory. Changes live in memory until Save, which replaces the
// file atomically. A damaged file (not JSON, not a regular file, over 64 KB) is reported in one
// line and read as empty; the next save moves it aside (prefs.json.damaged, then .damaged.1,
// ...) before it writes. Each engine context has its own (EngineContext).
#include <string>
#include <string_view>

namespace engine {

class PlayerPrefs {
public:
    static constexpr const char* FILE_NAME = "prefs.json";

    static int GetInt(std::string_view key, int fallback = 0);
    static float GetFloat(std::string_view key, float fallback = 0.0f);
    static std::string GetString(std::string_view key, std::string_view fallback = {});
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static bool HasUnsavedChanges();
    // Writes the store; false (one error line) when the file could not be replaced.
    static bool Save();
    // Forgets what was read, so the next access reads the file again (new data directory, tests).
    static void Reload();
};

}  // namespace engine
