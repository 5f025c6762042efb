#include "kit/Facebook/FacebookKit.h"

#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "packages/social/SocialSdk.h"

namespace OrvikGameKit::Facebook {

void FacebookKit::SingletonAwake() {
    if (social::SocialSdk::IsInitialized()) {
        social::SocialSdk::ActivateApp();
        return;
    }
    // The SDK keeps its callbacks for the whole run; handles keep them from reaching a kit
    // that has gone.
    engine::Handle<FacebookKit> self(this);
    social::SocialSdk::Init(
        [self] {
            if (auto* kit = self.Get()) kit->InitCallback();
        },
        [self](bool isGameShown) {
            if (auto* kit = self.Get()) kit->OnHideGame(isGameShown);
        },
        std::nullopt);
}

void FacebookKit::InitCallback() {
    if (social::SocialSdk::IsInitialized()) {
        social::SocialSdk::ActivateApp();
    } else {
        engine::Log::Info(INIT_FAILED);
    }
}

void FacebookKit::OnHideGame(bool isGameShown) {
    // Showing the game again always means normal speed: an earlier scale is not remembered.
    engine::Time::SetTimeScale(isGameShown ? 1.0f : 0.0f);
}

}  // namespace OrvikGameKit::Facebook
