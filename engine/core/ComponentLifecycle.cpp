/*
 * Moves a component through its states: each step checks and sets the flags, then runs the
 * callback through Call, which catches whatever it throws. Attach has to come first, as later
 * steps reach the owner and transform it stores. Awake leads into Enable, and Destroy goes through
 * Disable. Awake, Enable, Disable and Start set their flag before the callback, so a callback that
 * re-enters its own step returns at once.
 */
#include "engine/core/ComponentLifecycle.h"

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {
// The place named in the error line, formatted only when something was caught.
template <class Fn>
void Call(Component& c, const char* callback, Fn&& fn) {
    try {
        fn();
    } catch (...) {
        Guard::Report(std::string(c.TypeName()) + "." + callback, std::current_exception());
    }
}
}  // namespace

void ComponentLifecycle::Attach(Component& c, GameObject& owner, std::uint64_t order) {
    c._gameObject = &owner;
    c._transform = &owner.GetTransform();
    c._creationOrder = order;
    c.RefreshActiveAndEnabled();
}

void ComponentLifecycle::Watch(Component& c) {
    if (c._watched) return;
    c._watched = true;
    // A count, not a flag, since components of one object share its transform: two watched ones
    // make 2, and unwatching one leaves 1.
    ++c.GetTransform()._watchListeners;
}

void ComponentLifecycle::Unwatch(Component& c) {
    if (!c._watched) return;
    c._watched = false;
    if (c._gameObject) --c.GetTransform()._watchListeners;
}

void ComponentLifecycle::NoteChanged(Component& c) {
    if (auto* runtime = Runtime::Current()) runtime->NoteWatchedChange(c);
}

void ComponentLifecycle::MarkDestroyRequested(Component& c) {
    // A repeated request stops here, so watchers hear of it once.
    if (c.IsDestroyRequested()) return;
    ObjectLifetime::MarkDestroyRequested(c);
    if (c._watched) NoteChanged(c);
}

void ComponentLifecycle::Awake(Component& c) {
    if (c._awoken || c.IsDestroyRequested()) return;
    c._awoken = true;
    if (c._watched) NoteChanged(c);
    Call(c, "Awake", [&] { c.Awake(); });
    // Enable tests the state afresh: if Awake switched the component off or requested its
    // destruction, no OnEnable follows.
    Enable(c);
}

void ComponentLifecycle::Enable(Component& c) {
    if (!c._awoken || c._enabledNotified || c.IsDestroyRequested() || !c.IsActiveAndEnabled()) return;
    c._enabledNotified = true;
    // Listed before the callback, so a system asked from OnEnable already sees it.
    if (c._liveKind != NO_LIVE_LIST) {
        if (auto* runtime = Runtime::Current()) runtime->AddLive(c._liveKind, c);
    }
    Call(c, "OnEnable", [&] { c.OnEnable(); });
    if (auto* runtime = Runtime::Current()) runtime->OnComponentEnabled(c);
}

void ComponentLifecycle::Disable(Component& c) {
    if (!c._enabledNotified) return;
    // Cleared whatever the component's state, so each OnEnable is paired with at most one
    // OnDisable.
    c._enabledNotified = false;
    if (c._liveKind != NO_LIVE_LIST) {
        if (auto* runtime = Runtime::Current()) runtime->RemoveLive(c._liveKind, c);
    }
    Call(c, "OnDisable", [&] { c.OnDisable(); });
}

void ComponentLifecycle::Start(Component& c) {
    if (c._started) return;
    c._started = true;
    Call(c, "Start", [&] { c.Start(); });
}

void ComponentLifecycle::Update(Component& c) { Call(c, "Update", [&] { c.Update(); }); }
void ComponentLifecycle::LateUpdate(Component& c) { Call(c, "LateUpdate", [&] { c.LateUpdate(); }); }
bool ComponentLifecycle::AnimatorMove(Component& c) {
    // Reset before each call, because the answer is read from this flag afterwards. An override
    // that throws before the flag is set still counts as having handled the step.
    c._animatorMoveLeftToBase = false;
    Call(c, "OnAnimatorMove", [&] { c.OnAnimatorMove(); });
    return !c._animatorMoveLeftToBase;
}
void ComponentLifecycle::TriggerEnter(Component& c, Collider& other) {
    Call(c, "OnTriggerEnter", [&] { c.OnTriggerEnter(other); });
}
void ComponentLifecycle::TriggerExit(Component& c, Collider& other) {
    Call(c, "OnTriggerExit", [&] { c.OnTriggerExit(other); });
}
void ComponentLifecycle::ApplicationPause(Component& c, bool paused) {
    Call(c, "OnApplicationPause", [&] { c.OnApplicationPause(paused); });
}

void ComponentLifecycle::Restart(Component& c) {
    if (!c._awoken || c.IsDestroyRequested()) return;
    // Only the start flag is cleared; the component stays awoken and enabled, so neither Awake nor
    // OnEnable is sent again.
    c._started = false;
    Call(c, "OnRestart", [&] { c.OnRestart(); });
}

void ComponentLifecycle::Destroy(Component& c) {
    // Disable does not test for a destroy request, so OnDisable still arrives, and before
    // OnDestroy.
    Disable(c);
    // A component that never woke never gets OnDestroy (it never began).
    if (c._awoken) Call(c, "OnDestroy", [&] { c.OnDestroy(); });
}

}  // namespace engine
