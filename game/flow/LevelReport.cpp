/*
 * Passes each level moment to analytics and then to the publisher, with the level number
 * unchanged, and gives both ways of ending a level the same heavy haptic.
 */
#include "game/flow/LevelReport.h"

#include "game/feedback/HapticManager.h"
#include "game/flow/Dependencies.h"
#include "kit/Firebase/AnalyticsEvent.h"
#include "packages/publisher/Publisher.h"

namespace jetline {
namespace {
void HeavyImpact() {
    // Without a haptic manager the impact is skipped, and the reports before or after it still go
    // out.
    if (auto* manager = Dependencies::HapticManager()) manager->PlayPreset(haptics::PresetType::HEAVY_IMPACT, false);
}
}  // namespace

void LevelReport::Started(std::int32_t level) {
    OrvikGameKit::Analytics::AnalyticsEvent::LevelStarted::Build(level).Log();
    publisher::Publisher::TrackLevel(publisher::LevelProgress::START, level);
}

void LevelReport::Failed(std::int32_t level) {
    OrvikGameKit::Analytics::AnalyticsEvent::LevelFailed::Build(level).Log();
    publisher::Publisher::TrackLevel(publisher::LevelProgress::FAIL, level);
    HeavyImpact();
}

void LevelReport::Completed(std::int32_t level) {
    // Played before the reports here, whereas Failed plays it after them.
    HeavyImpact();
    OrvikGameKit::Analytics::AnalyticsEvent::LevelCompleted::Build(level).Log();
    publisher::Publisher::TrackLevel(publisher::LevelProgress::COMPLETE, level);
}

}  // namespace jetline
