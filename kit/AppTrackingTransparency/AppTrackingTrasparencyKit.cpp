#include "kit/AppTrackingTransparency/AppTrackingTrasparencyKit.h"

namespace OrvikGameKit::AppTrackingTrasparency {

void AppTrackingTrasparencyKit::Start() { StartRoutine(AskOnLaunch()); }

engine::Routine AppTrackingTrasparencyKit::AskOnLaunch() {
    // A platform with a prompt would show it after this frame; here there is nothing to show.
    if (AskPermissionOnLaunch) co_await engine::NextFrame();
}

}  // namespace OrvikGameKit::AppTrackingTrasparency
