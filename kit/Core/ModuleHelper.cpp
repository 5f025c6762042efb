/*
 * Answers name and folder queries from one constant table, which Find indexes with the enumeration
 * value after a range check. The installed list walks the same table and tests each module's path
 * on disk.
 */
#include "kit/Core/ModuleHelper.h"

#include <array>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace OrvikGameKit::Core {
namespace {

struct ModuleInfo {
    const char* name;
    // Appended to MODULES_ROOT, so it may be nested: Messaging gives
    // Assets/OrvikGameKit/Firebase/Messaging.
    const char* folder;
};

// Indexed by the enumeration value.
constexpr std::array<ModuleInfo, 11> MODULES{{
    {"Core", "Core"},
    {"App Tracking Transparency", "AppTrackingTransparency"},
    {"Ads", "Ads"},
    {"Firebase Analytics", "Firebase"},
    {"Facebook Analytics", "Facebook"},
    {"Remote Config", "Firebase/RemoteConfig"},
    {"Messaging", "Firebase/Messaging"},
    {"Crashlytics", "Firebase/Crashlytics"},
    {"Rating", "Rating"},
    {"Offline", "Offline"},
    {"UI", "UI"},
}};

const ModuleInfo* Find(Module module) {
    const auto index = static_cast<std::int32_t>(module);
    // The signed index lets -1 fail the first test and 11 the second, before either could read
    // outside the table.
    if (index < 0 || index >= static_cast<std::int32_t>(MODULES.size())) {
        engine::Log::Error(ModuleHelper::UNKNOWN_MODULE_MESSAGE);
        return nullptr;
    }
    return &MODULES[static_cast<std::size_t>(index)];
}

}  // namespace

std::string ModuleHelper::GetName(Module module) {
    const ModuleInfo* info = Find(module);
    return info ? info->name : "";
}

std::string ModuleHelper::GetPath(Module module) {
    const ModuleInfo* info = Find(module);
    return info ? std::string(MODULES_ROOT) + info->folder : "";
}

std::vector<Module> ModuleHelper::GetInstalledModules() {
    std::vector<Module> installed;
    for (std::size_t i = 0; i < MODULES.size(); ++i) {
        const auto module = static_cast<Module>(i);
        std::error_code error;
        // The error_code overload reports a failed test through error instead of throwing, so one
        // untestable folder does not end the scan.
        if (std::filesystem::is_directory(GetPath(module), error) && !error) installed.push_back(module);
    }
    return installed;
}

}  // namespace OrvikGameKit::Core
