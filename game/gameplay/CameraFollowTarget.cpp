/*
 * Keeps its object level with the runner's z and lets its x close on the runner's by a limited
 * step per frame, leaving its height alone.
 */
#include "game/gameplay/CameraFollowTarget.h"

#include "engine/core/Time.h"
#include "game/flow/Dependencies.h"
#include "game/flow/GameManager.h"
#include "game/gameplay/Player.h"
#include "game/gameplay/VectorMath.h"

namespace jetline {

void CameraFollowTarget::LateUpdate() {
    const jetline::GameManager* game = Dependencies::GameManager();
    const jetline::Player* player = Dependencies::Player();
    if (!game || !player || !(game->IsGame() || game->IsFinal())) return;
    const glm::vec3 p = player->GetTransform().Position();
    const glm::vec3 o = GetTransform().Position();
    // Along the track it matches exactly; only the sideways drift is speed-limited.
    const glm::vec3 level(o.x, o.y, p.z);
    // Start and target differ only in x, so the whole step goes sideways: at speed 5, a 0.02 s
    // frame moves it 0.1 at most.
    GetTransform().SetPosition(VectorMath::MoveTowards(
        level, glm::vec3(p.x, o.y, p.z), Dependencies::GameSettings()->CameraFollowSpeed * engine::Time::DeltaTime()));
}

}  // namespace jetline
