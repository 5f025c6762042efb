#include "kit/Core/GameKitCore.h"

#include <limits>

#include "engine/storage/PlayerPrefs.h"

namespace OrvikGameKit::Core {

int GameKitCore::GetAppLaunches() const { return engine::PlayerPrefs::GetInt(APP_LAUNCHES, 0); }

void GameKitCore::Start() { IncrementAppLaunches(); }

void GameKitCore::IncrementAppLaunches() {
    const int launches = GetAppLaunches();
    // A count at the top of its range stays there rather than wrapping to a negative number.
    const int next = launches == std::numeric_limits<int>::max() ? launches : launches + 1;
    engine::PlayerPrefs::SetInt(APP_LAUNCHES, next);
    engine::PlayerPrefs::Save();
}

}  // namespace OrvikGameKit::Core
