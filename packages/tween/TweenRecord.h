#pragma once
// One tween's state, kept in the TweenSystem's pool and reused once the tween ends, so a
// steady frame neither allocates nor frees. Plain data; only TweenSystem reads or writes it.
#include <cstdint>
#include <functional>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "packages/tween/Ease.h"
#include "packages/tween/Easing.h"
#include "packages/tween/LoopType.h"

namespace tween {

enum class TweenProperty { LOCAL_SCALE, POSITION, LOCAL_POSITION, SETTER };

struct TweenRecord {
    std::uint32_t generation = 0;  // 0: free
    TweenProperty property = TweenProperty::SETTER;
    // The object the tween moves or belongs to; it ends silently once this is freed.
    engine::Handle<engine::GameObject> target;
    bool hasTarget = false;

    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    bool started = false;  // `from` taken (transform tweens take it when they begin to play)

    float duration = 0.0f;
    float delayLeft = 0.0f;
    float time = 0.0f;  // within the current cycle
    int loops = 1;      // cycles in all; -1: forever
    int cyclesDone = 0;
    LoopType loopType = LoopType::RESTART;
    Ease ease = DEFAULT_EASE;
    PunchShape punch;
    bool unscaledTime = false;

    std::function<void(const glm::vec3&)> setter;
    std::function<void()> onComplete;
};

}  // namespace tween
