#pragma once
// The engine's one dispatcher of component callbacks: each call goes through Guard, so an
// exception in game code becomes one error line and a crash report, never a crash.
#include "engine/core/Component.h"

namespace engine {

class ComponentLifecycle {
public:
    static void Awake(Component& c);
    static void Enable(Component& c);   // OnEnable when now active and enabled and not yet sent
    static void Disable(Component& c);  // OnDisable when OnEnable was sent
    static void Start(Component& c);
    static void Update(Component& c);
    static void LateUpdate(Component& c);
    // True when the component handled the root-motion step (it overrides OnAnimatorMove).
    static bool AnimatorMove(Component& c);
    static void TriggerEnter(Component& c, Collider& other);
    static void TriggerExit(Component& c, Collider& other);
    static void ApplicationPause(Component& c, bool paused);
    static void Destroy(Component& c);
    // OnRestart, and Start to run again; nothing for one that never woke.
    static void Restart(Component& c);

    static bool IsAwoken(const Component& c) { return c._awoken; }
    static bool IsStarted(const Component& c) { return c._started; }
    static bool InStartQueue(const Component& c) { return c._inStartQueue; }
    static void SetInStartQueue(Component& c, bool value) { c._inStartQueue = value; }
    static void Attach(Component& c, GameObject& owner, std::uint64_t order);
    static void SetCreationOrder(Component& c, std::uint64_t order) { c._creationOrder = order; }
    // Read once, when the component joins the frame.
    static void NoteCallbacks(Component& c) {
        c._callbacks = c.OverriddenCallbacks();
        c._liveKind = c.LiveKind();
        c._sleepsOutOfView = c.SleepsOutOfView();
    }
    static bool SleepsOutOfView(const Component& c) { return c._sleepsOutOfView; }
    // Watching (ComponentWatcher): the watchers hear this component's changes from now on.
    static void Watch(Component& c);
    static void Unwatch(Component& c);
    static bool IsWatched(const Component& c) { return c._watched; }
    static void NoteChanged(Component& c);
    // From the request on it never starts or updates again; its watchers hear of it.
    static void MarkDestroyRequested(Component& c);
    static bool Calls(const Component& c, std::uint8_t callback) { return (c._callbacks & callback) != 0; }
    static std::uint8_t Callbacks(const Component& c) { return c._callbacks; }
};

}  // namespace engine
