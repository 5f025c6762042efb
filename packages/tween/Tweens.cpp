/*
 * Makes tweens, and passes kills and counts on to the running engine's TweenSystem. Every factory
 * ends in Start, which makes the system if needed, fills a pooled record and returns its index and
 * generation as the Tween; the value first changes when the system steps it. Killing and counting
 * ask Current instead of Ensure, so they never make a system and answer 0 when there is none.
 */
#include "packages/tween/Tweens.h"

#include <utility>

#include "packages/tween/TweenSystem.h"

namespace tween {
namespace {

Tween Start(TweenProperty property, engine::GameObject* target, const glm::vec3& to, float seconds,
            const std::function<void(TweenRecord&)>& fill = nullptr) {
    TweenSystem* system = TweenSystem::Ensure();
    if (!system) return {};
    std::uint32_t index = 0;
    TweenRecord& r = system->Acquire(index);
    r.property = property;
    r.target = target;
    r.hasTarget = target != nullptr;
    r.to = to;
    r.duration = seconds;
    // Runs last, so it can set or override any field before the tween is first stepped.
    if (fill) fill(r);
    return {index, r.generation};
}

}  // namespace

Tween Tweens::ScaleTo(engine::Transform& target, const glm::vec3& to, float seconds) {
    return Start(TweenProperty::LOCAL_SCALE, &target.GetGameObject(), to, seconds);
}

Tween Tweens::MoveTo(engine::Transform& target, const glm::vec3& worldTo, float seconds) {
    return Start(TweenProperty::POSITION, &target.GetGameObject(), worldTo, seconds);
}

Tween Tweens::LocalMoveTo(engine::Transform& target, const glm::vec3& localTo, float seconds) {
    return Start(TweenProperty::LOCAL_POSITION, &target.GetGameObject(), localTo, seconds);
}

Tween Tweens::PunchScale(engine::Transform& target, const glm::vec3& punch, float seconds, int vibrato,
                         float elasticity) {
    // The goal is fixed now, while the start value is read when play begins: a scale of 1 with a
    // punch of 0.2 heads for 1.2.
    Tween tween = ScaleTo(target, target.LocalScale() + punch, seconds);
    return tween.SetEase(Ease::PUNCH).SetPunch(vibrato, elasticity);
}

Tween Tweens::To(std::function<void(float)> setter, float from, float to, float seconds, engine::GameObject* owner) {
    // The float travels in x, with y and z left at 0. The wrapper itself is never empty, so an
    // empty setter has to be caught inside it.
    return ToVector(
        [setter = std::move(setter)](const glm::vec3& v) {
            if (setter) setter(v.x);
        },
        glm::vec3(from, 0.0f, 0.0f), glm::vec3(to, 0.0f, 0.0f), seconds, owner);
}

Tween Tweens::ToVector(std::function<void(const glm::vec3&)> setter, const glm::vec3& from, const glm::vec3& to,
                       float seconds, engine::GameObject* owner) {
    // Capturing by reference works because Start calls this function before it returns and does
    // not keep it. The start value set here stands, as TakeStart leaves setter tweens alone.
    return Start(TweenProperty::SETTER, owner, to, seconds, [&](TweenRecord& r) {
        r.setter = std::move(setter);
        r.from = from;
    });
}

int Tweens::Kill(const engine::GameObject& object, bool complete) {
    TweenSystem* system = TweenSystem::Current();
    return system ? system->KillTarget(object, complete) : 0;
}

int Tweens::KillAll() {
    TweenSystem* system = TweenSystem::Current();
    return system ? system->KillAll() : 0;
}

int Tweens::CountOf(const engine::GameObject& object) {
    TweenSystem* system = TweenSystem::Current();
    return system ? system->CountTarget(object) : 0;
}

int Tweens::ActiveCount() {
    TweenSystem* system = TweenSystem::Current();
    return system ? system->ActiveCount() : 0;
}

}  // namespace tween
