#include "engine/animation/AnimatorSystem.h"

#include <algorithm>
#include <memory>

#include <glm/glm.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/ComponentLifecycle.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

AnimatorSystem* g_current = nullptr;
// A level's characters, followers and NPCs, before the lists grow.
constexpr std::size_t INITIAL_ANIMATORS = 256;

bool Playing(const Animator& animator) { return !animator.IsDestroyRequested() && animator.IsActiveAndEnabled(); }

}  // namespace

AnimatorSystem::AnimatorSystem() {
    _animators.reserve(INITIAL_ANIMATORS);
    _evaluated.reserve(INITIAL_ANIMATORS);
}

AnimatorSystem::~AnimatorSystem() {
    if (g_current == this) g_current = nullptr;
}

AnimatorSystem* AnimatorSystem::Current() { return g_current; }

AnimatorSystem* AnimatorSystem::Ensure() {
    if (g_current) return g_current;
    Runtime* runtime = Runtime::Current();
    if (!runtime) return nullptr;
    auto system = std::make_shared<AnimatorSystem>();
    g_current = system.get();
    runtime->AddPhaseHook(FramePhase::ANIMATION, [system] { system->Run(); });
    return g_current;
}

void AnimatorSystem::Add(Animator& animator) {
    const Handle<Animator> handle(&animator);
    if (SleepQueue::IsQueued(animator) && SleepQueue::IsAsleep(animator)) return;
    for (const Entry& e : _animators) {
        if (e.animator == handle) return;
    }
    Insert(animator);
    if (!animator.AlwaysAnimate()) _sleepers.Add(animator);
}

void AnimatorSystem::Insert(Animator& animator) {
    const Handle<Animator> handle(&animator);
    const std::uint64_t order = animator.CreationOrder();
    // Kept in creation order, so one re-enabled takes its old place in the walk.
    auto at = std::upper_bound(_animators.begin(), _animators.end(), order,
                               [](std::uint64_t o, const Entry& e) { return o < e.order; });
    if (_walkDepth > 0) {
        _animators.push_back({handle, order});  // sorted after the walk
    } else {
        _animators.insert(at, {handle, order});
    }
}

double AnimatorSystem::SleptUntil() const {
    return _ranInFrame == Time::FrameCount() ? Time::GameTime() : Time::GameTime() - Time::DeltaTime();
}

void AnimatorSystem::Sleep(Component& component) {
    auto& animator = static_cast<Animator&>(component);
    ++_sleeping;
    animator.SetAsleepSince(SleptUntil());
    const Handle<Animator> handle(&animator);
    for (Entry& e : _animators) {
        if (e.animator == handle) {
            e.animator.Reset();
            _removed = true;
        }
    }
}

void AnimatorSystem::Wake(Component& component) {
    auto& animator = static_cast<Animator&>(component);
    --_sleeping;
    animator.AddUnseenTime(static_cast<float>(SleptUntil() - animator.AsleepSince()));
    Insert(animator);
}

void AnimatorSystem::Refresh(Animator& animator) {
    const Handle<Animator> handle(&animator);
    if (SleepQueue::IsQueued(animator)) {
        if (!animator.AlwaysAnimate()) return;
        if (_sleepers.Remove(animator)) Wake(animator);
        return;
    }
    if (animator.AlwaysAnimate()) return;
    for (const Entry& e : _animators) {
        if (e.animator == handle) {
            _sleepers.Add(animator);
            return;
        }
    }
}

void AnimatorSystem::Remove(Animator& animator) {
    const Handle<Animator> handle(&animator);
    if (_sleepers.Remove(animator)) {
        // Asleep: it takes the time it slept with it, as an unseen one would have counted it.
        --_sleeping;
        animator.AddUnseenTime(static_cast<float>(SleptUntil() - animator.AsleepSince()));
        return;
    }
    for (Entry& e : _animators) {
        if (e.animator == handle) {
            e.animator.Reset();
            _removed = true;
        }
    }
    if (_walkDepth == 0) Compact();
}

std::size_t AnimatorSystem::Count() const {
    std::size_t n = 0;
    for (const Entry& e : _animators) n += e.animator ? 1 : 0;
    return n + _sleeping;
}

void AnimatorSystem::Compact() {
    if (_removed) {
        _animators.erase(std::remove_if(_animators.begin(), _animators.end(),
                                        [](const Entry& e) { return !e.animator; }),
                         _animators.end());
        _removed = false;
    }
    if (!std::is_sorted(_animators.begin(), _animators.end(),
                        [](const Entry& a, const Entry& b) { return a.order < b.order; })) {
        std::stable_sort(_animators.begin(), _animators.end(),
                         [](const Entry& a, const Entry& b) { return a.order < b.order; });
    }
}

void AnimatorSystem::Run() {
    const float deltaTime = Time::DeltaTime();
    // A unit beyond the reach: whatever sleeps is surely beyond it, however the distance rounds.
    const Camera* camera = Camera::Main();
    _sleepers.SetWindow(camera != nullptr, camera ? camera->GetTransform().Position().z : 0.0f,
                        camera ? camera->FarClip() + 1.0f : 0.0f);
    _ranInFrame = Time::FrameCount();
    ++_walkDepth;
    // First every animator, so a callback reading another object's animator sees this frame.
    // Animators enabled by a callback during the walk begin in the next frame.
    _evaluated.clear();
    // The camera looked up once: evaluating runs no game code, so it stays put through the walk.
    const Camera::FarReach far = Camera::MainFarReach();
    const std::size_t n = _animators.size();
    for (std::size_t i = 0; i < n; ++i) {
        Animator* animator = _animators[i].animator.Get();
        if (!animator || !Playing(*animator)) continue;
        if (!animator->AlwaysAnimate() && far.Excludes(animator->GetTransform().Position())) {
            animator->AddUnseenTime(deltaTime);
            continue;
        }
        animator->Evaluate(deltaTime + animator->TakeUnseenTime());
        // Only an object with a root-motion callback, or a step to take, has a second half: a
        // component added during the callbacks has not started, so it is not called this frame.
        if ((animator->GetGameObject().ComponentCallbacks() & Component::CALLS_ANIMATOR_MOVE) != 0 ||
            animator->DeltaPosition() != glm::vec3(0.0f)) {
            _evaluated.push_back(animator);
        }
    }
    // Then the root-motion callbacks, object by object. A callback may destroy or disable
    // things; handles and flags are checked again for each call.
    for (std::size_t i = 0; i < _evaluated.size(); ++i) {
        const Handle<Animator> handle(_evaluated[i]);
        Animator* animator = handle.Get();
        if (!animator || !Playing(*animator)) continue;
        GameObject& object = animator->GetGameObject();
        bool handled = false;
        const auto& components = object.Components();
        const bool anyCallback = (object.ComponentCallbacks() & Component::CALLS_ANIMATOR_MOVE) != 0;
        for (std::size_t c = 0; anyCallback && c < components.size(); ++c) {
            Component& component = *components[c];
            if (&component == animator || !ComponentLifecycle::Calls(component, Component::CALLS_ANIMATOR_MOVE)) continue;
            if (!ComponentLifecycle::IsStarted(component)) continue;
            if (component.IsDestroyRequested() || !component.IsActiveAndEnabled()) continue;
            handled = ComponentLifecycle::AnimatorMove(component) || handled;
        }
        animator = handle.Get();
        if (!handled && animator && Playing(*animator)) animator->ApplyOwnRootMotion();
    }
    _evaluated.clear();
    if (--_walkDepth == 0) Compact();
}

}  // namespace engine
