#include "kit/Core/OrvikGameKitSettings.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/core/FieldVisitor.h"
#include "engine/core/ObjectTable.h"
#include "engine/storage/AssetRegistry.h"
#include "engine/storage/Resources.h"

namespace OrvikGameKit::Core {
namespace {

std::shared_ptr<OrvikGameKitSettings> LoadFromResources(std::string_view name);

struct State {
    OrvikGameKitSettings::Loader loader = LoadFromResources;
    std::shared_ptr<OrvikGameKitSettings> cached;
};

State& TheState() {
    // The handle table must outlive the cached asset (its destructor releases a slot there);
    // touching it first makes it the older static, destroyed after this one.
    engine::ObjectTable::Get();
    static State state;
    return state;
}

bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// The engine's settings assets (assets/settings/<name>.json). A missing or malformed file has
// already been reported in one error line there; here it is simply no asset.
std::shared_ptr<OrvikGameKitSettings> LoadFromResources(std::string_view name) {
    static const bool registered = (engine::AssetRegistry::Register<OrvikGameKitSettings>(), true);
    (void)registered;
    return std::dynamic_pointer_cast<OrvikGameKitSettings>(
        engine::Resources::LoadSettings(name, OrvikGameKitSettings::TYPE_NAME));
}

}  // namespace

void OrvikGameKitSettings::VisitFields(engine::FieldVisitor& v) { v.Field("version", _version); }

std::shared_ptr<OrvikGameKitSettings> OrvikGameKitSettings::Instance() {
    State& state = TheState();
    if (!state.cached || state.cached->IsDestroyed()) {
        state.cached = state.loader ? state.loader(OrvikGameKitSettingsFile) : nullptr;
    }
    return state.cached;
}

const std::string& OrvikGameKitSettings::DefaultVersion() {
    static const std::string unknown = "unknown";
    return unknown;
}

std::string OrvikGameKitSettings::Version() const {
    const auto instance = Instance();
    if (!instance || IsBlank(instance->_version)) return DefaultVersion();
    return instance->_version;
}

void OrvikGameKitSettings::SetVersion(std::string version) {
    if (auto instance = Instance()) instance->_version = std::move(version);
}

void OrvikGameKitSettings::SetLoader(Loader loader) {
    TheState().loader = loader ? std::move(loader) : Loader(LoadFromResources);
    TheState().cached.reset();
}

void OrvikGameKitSettings::ClearCachedInstance() { TheState().cached.reset(); }

}  // namespace OrvikGameKit::Core
