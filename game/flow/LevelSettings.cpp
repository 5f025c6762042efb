/*
 * Resets a negative replay minimum to 0, logging the rejected value first so the message still
 * shows it.
 */
#include "game/flow/LevelSettings.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace jetline {

void LevelSettings::OnValidate() {
    if (MinimumReplayableLevel >= 0) return;
    engine::Log::Error(fmt::format(NEGATIVE_MINIMUM_ERROR, Name(), MinimumReplayableLevel));
    MinimumReplayableLevel = 0;
}

}  // namespace jetline
