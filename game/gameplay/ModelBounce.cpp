#include "game/gameplay/ModelBounce.h"

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "game/flow/Dependencies.h"
#include "packages/tween/Ease.h"
#include "packages/tween/Tweens.h"

namespace jetline {

void ModelBounce::Play(engine::GameObject& model, bool malus) {
    if (!Dependencies::Instance()) return;  // no game scene, no tuning: no pulse
    const jetline::GameSettings& settings = *Dependencies::GameSettings();
    tween::Tweens::Kill(model);
    model.GetTransform().SetLocalScale(glm::vec3(1.0f));
    // A malus pulses for as long as a bonus; only the factor differs.
    const float m = malus ? settings.PlayerSpawnMalusMultiplier : settings.PlayerSpawnBonusMultiplier;
    tween::Tweens::ScaleTo(model.GetTransform(), glm::vec3(m), settings.PlayerSpawnBonusDuration)
        .SetEase(tween::Ease::PUNCH);
}

}  // namespace jetline
