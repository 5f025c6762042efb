/*
 * Turns calls on a small handle into changes to a pooled record. The setters look the record up
 * afresh through the current TweenSystem, so no pointer is kept between calls. When the system or
 * the record is gone, they change nothing and still return the handle, which keeps chains valid.
 */
#include "packages/tween/Tween.h"

#include <utility>

#include "packages/tween/TweenSystem.h"

namespace tween {

TweenRecord* Tween::Record() const {
    TweenSystem* system = TweenSystem::Current();
    return system ? system->Find(_index, _generation) : nullptr;
}

Tween& Tween::SetEase(Ease ease) {
    if (auto* r = Record()) r->ease = ease;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto* r = Record()) {
        // Any negative count becomes -1, and 0 becomes 1.
        r->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        r->loopType = type;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // A delay set after the start is ignored; a negative one counts as none.
    if (auto* r = Record(); r && !r->started) r->delayLeft = seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto* r = Record()) r->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::SetUnscaledTime(bool unscaled) {
    if (auto* r = Record()) r->unscaledTime = unscaled;
    return *this;
}

Tween& Tween::SetPunch(int vibrato, float elasticity) {
    if (auto* r = Record()) r->punch = PunchShape{vibrato, elasticity};
    return *this;
}

bool Tween::IsActive() const { return Record() != nullptr; }

void Tween::Kill(bool complete) {
    if (TweenSystem* system = TweenSystem::Current()) system->Kill(_index, _generation, complete);
}

}  // namespace tween
