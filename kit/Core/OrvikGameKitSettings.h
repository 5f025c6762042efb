#pragma once
// The kit's settings asset: records the kit's version for the project tooling. Loaded once by
// its resource name ("OrvikGameKitSettings", assets/settings/OrvikGameKitSettings.json) and
// cached; like every settings asset it outlives every scene. Version reads and writes go to
// the cached instance, whichever object they are called on.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Asset.h"
#include "engine/storage/AssetRegistry.h"

namespace OrvikGameKit::Core {

class OrvikGameKitSettings final : public engine::Asset {
    JETLINE_ASSET("OrvikGameKitSettings")
public:
    // Where the asset lives in the kit's project tree, its resource name and file extension.
    static constexpr const char* OrvikGameKitSettingsResDir = "Assets/OrvikGameKit/Core/Resources";
    static constexpr const char* OrvikGameKitSettingsFile = "OrvikGameKitSettings";
    static constexpr const char* OrvikGameKitSettingsFileExtension = ".asset";

    // Finds a settings asset by resource name; nullptr when there is none.
    using Loader = std::function<std::shared_ptr<OrvikGameKitSettings>(std::string_view name)>;

    void VisitFields(engine::FieldVisitor& v) override;

    // The cached asset, loaded on first use or when the cached one was destroyed; nullptr when
    // no such asset can be loaded.
    static std::shared_ptr<OrvikGameKitSettings> Instance();
    static const std::string& DefaultVersion();

    // The instance's version, or DefaultVersion when it is blank (or there is no instance).
    // Returned untrimmed otherwise.
    std::string Version() const;
    // Sets the instance's version; nothing when there is no instance.
    void SetVersion(std::string version);

    // Belongs to the project tooling; in the game there is nothing to write.
    void WriteSettingsToFile() {}

    // Tests and tooling: where Instance loads from (SetLoader(nullptr) restores the default,
    // the engine's resources), and forgetting the cached instance.
    static void SetLoader(Loader loader);
    static void ClearCachedInstance();

private:
    std::string _version;
};

}  // namespace OrvikGameKit::Core
