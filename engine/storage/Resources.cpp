/*
 * Loads assets by name from folders under one root and keeps each loaded one under a reference
 * such as "sprites/ship". The typed loaders share one course: look in the cache, check the name,
 * read the file, then Remember the result. LoadReference picks the loader from the part before the
 * slash, and settings files use it in turn for the assets they refer to. ReferenceOf goes the
 * other way, from asset to reference, which lets SettingsToJson write those references back out.
 */
#include "engine/storage/Resources.h"

#include <filesystem>
#include <map>

#include <fmt/format.h>

#include "engine/core/EngineContext.h"
#include "engine/core/Host.h"
#include "engine/core/Log.h"
#include "engine/storage/AssetRegistry.h"
#include "engine/storage/AssetRoot.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/AudioClip.h"
#include "engine/storage/JsonFieldReader.h"
#include "engine/storage/JsonFieldWriter.h"
#include "engine/storage/Sprite.h"
#include "engine/storage/TextAsset.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// The first non-empty answer wins: the host, the program's folder, then the working directory.
std::string DefaultRoot() {
    // The host's asset folder, where one runs the engine; else the one found beside the program.
    if (Host* host = Host::Current()) {
        std::string root = host->AssetRoot();
        if (!root.empty()) return root;
    }
    std::string found = AssetRoot::Find(AssetRoot::ExecutableFolder());
    std::error_code ec;
    if (found.empty()) found = AssetRoot::Find(std::filesystem::current_path(ec));
    // Nothing found: every load then names the missing file under "assets".
    return found.empty() ? std::string(AssetRoot::FOLDER) : found;
}

struct Cache {
    std::string root = DefaultRoot();
    // Owns the assets, which keeps the bare addresses in referenceOf valid. The two maps are
    // filled together by Remember and must be cleared together.
    std::map<std::string, std::shared_ptr<Asset>, std::less<>> byReference;
    std::map<const Asset*, std::string> referenceOf;
    // Loaders for kinds added from outside, by the part before the slash. They are not assets, so
    // clearing the cache leaves them in place.
    std::map<std::string, Resources::KindLoader, std::less<>> kinds;
};

// Each engine context reads and keeps its own assets.
Cache& TheCache() { return EngineContext::Current().Service<Cache>(); }

std::shared_ptr<Asset> Remember(std::string reference, std::shared_ptr<Asset> asset) {
    auto& cache = TheCache();
    // The text is copied here first, because the next line moves it away.
    cache.referenceOf[asset.get()] = reference;
    cache.byReference[std::move(reference)] = asset;
    return asset;
}

std::shared_ptr<Asset> Cached(std::string_view reference) {
    auto& cache = TheCache();
    auto it = cache.byReference.find(reference);
    return it == cache.byReference.end() ? nullptr : it->second;
}

// Logs the reason for a failure itself, starting with label, so callers just return. Valid JSON of
// any shape is passed on; checking that it is an object is the caller's part.
std::optional<Json> ReadJson(const std::string& path, const std::string& label) {
    bool missing = false;
    auto text = AtomicFile::Read(path, &missing);
    if (!text) {
        Log::Error(fmt::format("{}: {}.", label, missing ? "file not found" : "file cannot be read"));
        return std::nullopt;
    }
    auto document = Json::parse(*text, nullptr, false);
    if (document.is_discarded()) {
        Log::Error(fmt::format("{}: not valid JSON.", label));
        return std::nullopt;
    }
    return document;
}

}  // namespace

const std::string& Resources::Root() { return TheCache().root; }

void Resources::SetRoot(std::string directory) {
    // Assets of the old folder must not answer for the same names in the new one. Those still held
    // elsewhere live on, but ReferenceOf no longer knows them.
    ClearCache();
    TheCache().root = std::move(directory);
}

// Takes 1 to 64 ASCII letters, digits, underscores or hyphens. With neither dot nor slash allowed,
// a name cannot lead out of its folder: "../prefs" fails at its first character. The ranges are
// spelled out so that the locale plays no part.
bool Resources::IsValidName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// Reads a file of the form {"type": ..., "fields": {...}}, creates an asset of that type and fills
// it. Each failure is logged and gives nullptr, and nothing is cached then, so a corrected file is
// picked up by the next call.
std::shared_ptr<Asset> Resources::LoadSettings(std::string_view name, std::string_view expectedType) {
    const std::string reference = fmt::format("settings/{}", name);
    if (auto cached = Cached(reference)) return cached;
    if (!IsValidName(name)) {
        Log::Error(fmt::format("Settings asset name '{}' is not a plain name; using defaults.", name));
        return nullptr;
    }
    const std::string file = fmt::format("settings/{}.json", name);
    const std::string label = fmt::format("Settings asset {}", file);
    auto document = ReadJson(Root() + "/" + file, label);
    if (!document) return nullptr;
    if (!document->is_object() || !document->contains("type") || !(*document)["type"].is_string()) {
        Log::Error(fmt::format("{}: needs a \"type\" text and a \"fields\" object.", label));
        return nullptr;
    }
    const std::string type = (*document)["type"].get<std::string>();
    // An empty expectedType accepts whatever the file holds.
    if (!expectedType.empty() && type != expectedType) {
        Log::Error(fmt::format("{}: holds a {}, not a {}.", label, type, expectedType));
        return nullptr;
    }
    // A misspelt "feilds" would otherwise pass unnoticed and leave the asset at its defaults.
    for (auto it = document->begin(); it != document->end(); ++it) {
        if (it.key() != "type" && it.key() != "fields") {
            Log::Error(fmt::format("{}: unknown member '{}'.", label, it.key()));
            return nullptr;
        }
    }
    auto asset = AssetRegistry::Create(type);
    if (!asset) {
        Log::Error(fmt::format("{}: no such settings type '{}'.", label, type));
        return nullptr;
    }
    asset->SetName(std::string(name));
    if (auto fields = document->find("fields"); fields != document->end()) {
        // Settings live outside any scene, so no object resolver is given and an object reference
        // other than null is refused. Asset references must be texts and are loaded on the spot
        // through LoadReference.
        JsonFieldReader reader(*fields, nullptr, [](const Json& ref) {
            return ref.is_string() ? LoadReference(ref.get<std::string>()) : nullptr;
        });
        asset->VisitFields(reader);
        reader.CheckUnknownMembers();
        // The reader carries on past errors, so the asset may be partly filled here; it is dropped
        // as a whole.
        if (!reader.Ok()) {
            Log::Error(fmt::format("{}: {}.", label, reader.Error()));
            return nullptr;
        }
    }
    // Runs once the fields are in and before the asset is shared through the cache.
    asset->OnValidate();
    return Remember(reference, asset);
}

std::shared_ptr<TextAsset> Resources::LoadText(std::string_view name) {
    const std::string reference = fmt::format("text/{}", name);
    // The cast is unchecked: it relies on entries under "text/" being TextAssets, so LoadOnce must
    // not store another type under that prefix. The same holds for "sprites/" and "sounds/" below.
    if (auto cached = Cached(reference)) return std::static_pointer_cast<TextAsset>(cached);
    if (!IsValidName(name)) {
        Log::Error(fmt::format("Text asset name '{}' is not a plain name.", name));
        return nullptr;
    }
    // The name is the file's stem; the extension says nothing to us.
    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::path(Root()) / "text";
    // If the folder cannot be opened, the error code makes the loop empty and the message after it
    // reports the text as not found.
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        // The stem drops only the last extension: "intro.txt" matches "intro", while
        // "intro.en.txt" has the stem "intro.en", which no valid name equals. The first match ends
        // the search.
        if (!entry.is_regular_file() || entry.path().stem() != name) continue;
        auto bytes = AtomicFile::Read(entry.path().string());
        if (!bytes) break;
        auto asset = std::make_shared<TextAsset>(std::move(*bytes));
        asset->SetName(std::string(name));
        Remember(reference, asset);
        return asset;
    }
    Log::Error(fmt::format("Text asset '{}' not found in {}.", name, dir.string()));
    return nullptr;
}

std::shared_ptr<Sprite> Resources::LoadSprite(std::string_view name) {
    const std::string reference = fmt::format("sprites/{}", name);
    if (auto cached = Cached(reference)) return std::static_pointer_cast<Sprite>(cached);
    if (!IsValidName(name)) {
        Log::Error(fmt::format("Sprite name '{}' is not a plain name.", name));
        return nullptr;
    }
    // Unlike texts, sprites have a fixed extension, so the path is built directly without
    // searching the folder. The relative path goes along as a second argument.
    const std::string file = fmt::format("sprites/{}.png", name);
    auto sprite = Sprite::Load(Root() + "/" + file, file);
    sprite->SetName(std::string(name));
    Remember(reference, sprite);
    return sprite;
}

std::shared_ptr<AudioClip> Resources::LoadAudioClip(std::string_view name) {
    const std::string reference = fmt::format("sounds/{}", name);
    if (auto cached = Cached(reference)) return std::static_pointer_cast<AudioClip>(cached);
    if (!IsValidName(name)) {
        Log::Error(fmt::format("Sound name '{}' is not a plain name.", name));
        return nullptr;
    }
    const std::string file = fmt::format("sounds/{}.wav", name);
    auto clip = AudioClip::Load(Root() + "/" + file, file);
    clip->SetName(std::string(name));
    Remember(reference, clip);
    return clip;
}

// Splits at the first slash: "sprites/ship" loads the sprite "ship". Whatever follows belongs to
// the name, so "text/a/b" asks for "a/b", which IsValidName refuses. A text without a slash or
// with an unknown kind gives nullptr without a log line, leaving the report to the caller.
std::shared_ptr<Asset> Resources::LoadReference(std::string_view reference) {
    const auto slash = reference.find('/');
    if (slash == std::string_view::npos) return nullptr;
    const std::string_view kind = reference.substr(0, slash);
    const std::string_view name = reference.substr(slash + 1);
    if (kind == "settings") return LoadSettings(name);
    if (kind == "text") return LoadText(name);
    if (kind == "sprites") return LoadSprite(name);
    if (kind == "sounds") return LoadAudioClip(name);
    // Looked up after the built-in kinds, so a loader added as "text" would not be reached.
    auto& kinds = TheCache().kinds;
    auto added = kinds.find(kind);
    if (added == kinds.end()) return nullptr;
    std::string problem;
    // The result is not cached here; a loader that should read its file only once can go through
    // LoadOnce.
    auto asset = added->second(name, problem);
    if (!asset && !problem.empty()) Log::Error(problem);
    return asset;
}

// Adding a kind again replaces its loader.
void Resources::AddKind(std::string kind, KindLoader loader) { TheCache().kinds[std::move(kind)] = std::move(loader); }

// Runs load only when the reference is not cached. A null result is not stored, so the next call
// tries again.
std::shared_ptr<Asset> Resources::LoadOnce(std::string_view reference,
                                           const std::function<std::shared_ptr<Asset>()>& load) {
    if (auto cached = Cached(reference)) return cached;
    auto asset = load();
    return asset ? Remember(std::string(reference), std::move(asset)) : nullptr;
}

// Goes by the asset's address, so a copy, or an asset that did not come through the cache, gives
// an empty text.
std::string Resources::ReferenceOf(const Asset& asset) {
    auto& cache = TheCache();
    auto it = cache.referenceOf.find(&asset);
    return it == cache.referenceOf.end() ? std::string() : it->second;
}

nlohmann::ordered_json Resources::SettingsToJson(Asset& asset) {
    Json fields = Json::object();
    // Mirrors LoadSettings, which accepts no object references: they are written as null. An asset
    // without a known reference becomes null too, since there is no name to load it by.
    JsonFieldWriter writer(fields, [](const Object*) { return Json(nullptr); },
                           [](const Asset* a) {
                               std::string ref = ReferenceOf(*a);
                               return ref.empty() ? Json(nullptr) : Json(ref);
                           });
    asset.VisitFields(writer);
    // A braced list of pairs that each start with a text becomes a JSON object, with "type" first.
    return Json{{"type", asset.TypeName()}, {"fields", std::move(fields)}};
}

void Resources::ClearCache() {
    auto& cache = TheCache();
    cache.byReference.clear();
    // Must go along with the assets: a new asset could be given a freed one's address and would
    // then answer with the old reference. The root and the added kinds stay.
    cache.referenceOf.clear();
}

}  // namespace engine
