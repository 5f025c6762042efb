#pragma once
// The kit's modules, each kept in its own folder of the project tree (see ModuleHelper for
// their display names and folders). Values are stable: tools store them as numbers.
// `AppTrackingTrasparency` keeps the kit's historical spelling; its name and folder do not.
#include <cstdint>

namespace OrvikGameKit::Core {

enum class Module : std::int32_t {
    Core = 0,
    AppTrackingTrasparency = 1,
    Ads = 2,
    FirebaseAnalytics = 3,
    FacebookAnalytics = 4,
    RemoteConfig = 5,
    Messaging = 6,
    Crashlytics = 7,
    Rating = 8,
    Offline = 9,
    UI = 10,
};

}  // namespace OrvikGameKit::Core
