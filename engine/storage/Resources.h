#pragma once
// Assets by resource name, from the assets folder: settings assets (assets/settings/<Name>.json),
// templates (assets/templates/<Name>.template, loaded by engine/scene's Template::Load and
// cached here), text or raw-bytes assets
// (assets/text/<Name>.<ext>), sprites (assets/sprites/<Name>.png) and sounds
// (assets/sounds/<Name>.wav). Names are plain words (letters, digits, '_', '-'), never paths,
// so data can't reach outside the folder. Loaded once and kept for the whole run: settings
// assets outlive every scene. Each engine context keeps its own cache, read from the host's
// asset folder unless SetRoot names another. A missing or malformed file gives one error line; a settings
// asset then falls back to its defaults, a sprite to one without pixels (its user reports it),
// other kinds to nullptr.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Asset.h"

namespace engine {

class AudioClip;
class Sprite;
class TextAsset;

class Resources {
public:
    static const std::string& Root();
    static void SetRoot(std::string directory);

    // A settings asset of type T by name; defaults (and one error line) when its file is bad.
    template <class T>
    static std::shared_ptr<T> Load(std::string_view name) {
        auto asset = std::dynamic_pointer_cast<T>(LoadSettings(name, T::TYPE_NAME));
        return asset ? asset : std::make_shared<T>();
    }
    // A settings asset whose type its file names; nullptr when the file is missing or bad.
    static std::shared_ptr<Asset> LoadSettings(std::string_view name, std::string_view expectedType = {});
    static std::shared_ptr<TextAsset> LoadText(std::string_view name);
    // Never nullptr for a plain name: a missing or broken file gives a sprite without pixels.
    static std::shared_ptr<Sprite> LoadSprite(std::string_view name);
    // Never nullptr for a plain name: a missing or broken file gives a clip without samples.
    static std::shared_ptr<AudioClip> LoadAudioClip(std::string_view name);

    // References in scene files: "settings/<Name>", "templates/<Name>", "text/<Name>",
    // "sprites/<Name>", "sounds/<Name>", and any kind added with AddKind.
    static std::shared_ptr<Asset> LoadReference(std::string_view reference);

    // A kind of asset that a layer above loads (templates: engine/scene), by plain name;
    // nullptr and one problem line when it does not load.
    using KindLoader = std::function<std::shared_ptr<Asset>(std::string_view name, std::string& problem)>;
    // LoadReference("<kind>/<Name>") loads through `loader` from now on; a failure logs its line.
    static void AddKind(std::string kind, KindLoader loader);
    // The asset cached for `reference`, or what `load` gives (kept when it is not nullptr), so a
    // layer above caches its kind here and ReferenceOf knows it.
    static std::shared_ptr<Asset> LoadOnce(std::string_view reference, const std::function<std::shared_ptr<Asset>()>& load);
    // The reference a scene file stores for an asset loaded here (empty when not from here).
    static std::string ReferenceOf(const Asset& asset);

    static bool IsValidName(std::string_view name);
    // Serialised fields of a settings asset, as its file stores them.
    static nlohmann::ordered_json SettingsToJson(Asset& asset);
    // Forgets every cached asset (tests).
    static void ClearCache();
};

}  // namespace engine
