/*
 * Keeps a component's cached active state and hands its lifecycle and routine work on. SetEnabled
 * refreshes that state first, then has ComponentLifecycle enable or disable the component. Routine
 * calls pass to the Runtime.
 */
#include "engine/core/Component.h"

#include "engine/core/ComponentLifecycle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"

namespace engine {

Component::~Component() {
    // Outliving the object ends the link at the object's end; going first, say so.
    if (_gameObject) _gameObject->ForgetComponent(*this);
}

Handle<GameObject> Component::GameObjectHandle() const { return Handle<GameObject>(_gameObject); }

// Reached only when the type leaves root motion to its animator.
void Component::OnAnimatorMove() { _animatorMoveLeftToBase = true; }

// The early return means a watcher hears only real changes: enabling a component on an inactive
// object leaves the flag false and notes nothing.
void Component::RefreshActiveAndEnabled() {
    const bool now = _enabled && _gameObject && _gameObject->ActiveInHierarchy();
    if (now == _activeAndEnabled) return;
    _activeAndEnabled = now;
    if (_watched) ComponentLifecycle::NoteChanged(*this);
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    RefreshActiveAndEnabled();
    if (enabled) {
        ComponentLifecycle::Enable(*this);
    } else {
        ComponentLifecycle::Disable(*this);
    }
}

RoutineId Component::StartRoutine(Routine routine) {
    if (IsDestroyRequested()) return 0;
    return Runtime::Get().Routines().Start(*this, std::move(routine));
}

// Without a current Runtime the call does nothing, unlike StartRoutine, which asks for one through
// Get.
void Component::StopRoutine(RoutineId id) {
    if (auto* runtime = Runtime::Current()) runtime->Routines().Stop(id);
}

void Component::StopAllRoutines() {
    if (auto* runtime = Runtime::Current()) runtime->Routines().StopAll(*this);
}

}  // namespace engine
