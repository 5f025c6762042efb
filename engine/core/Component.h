#pragma once
// A behaviour attached to a game object. The game object owns it; it is freed with its object
// or on its own Destroy, at the end of the frame. This header is the one place where the
// lifecycle is written down; the Runtime carries it out.
//
// Lifecycle notifications, in the order a component sees them:
//   Awake            once, inside AddComponent / Instantiate / scene load, before the call
//                    returns, when the object is active in the hierarchy (else at its first
//                    activation). Objects built together (a template, a scene) are all built
//                    first, then awoken in creation order.
//   OnEnable         after Awake, and whenever the component becomes active and enabled.
//   Start            once, in step 4 of the first frame that begins after creation (objects
//                    created in step 3's trigger callbacks start in that same step 4; those
//                    created during step 4 start in the next frame), before the first Update,
//                    and only once active and enabled.
//   Update           every frame in step 4, in a fixed order per component type
//                    (ExecutionOrder, lowest first: input first), then creation order.
//   OnTriggerEnter / OnTriggerExit   in step 3, for the volumes of the component's own object.
//   OnAnimatorMove   in step 7, after the object's animator was evaluated (root motion).
//   LateUpdate       every frame in step 9.
//                    A type that sleeps out of view (SleepsOutOfView) gets neither Update nor
//                    LateUpdate while its object is beyond the main camera's far distance.
//   OnApplicationPause(true / false) in step 2, when the app goes to or comes back from the
//                    background.
//   OnDisable        whenever it stops being active and enabled (also before OnDestroy).
//   OnDestroy        once, at the end of the frame in which Destroy was asked, while every
//                    handle still resolves; the object is freed after all OnDestroy calls.
//   OnRestart        when a pool hands its object out again (Runtime::Restart, called on the
//                    inactive tree): it forgets its play state and stands as it did after Awake;
//                    Start runs again, in the first start step it is active and enabled in.
// Only components whose type overrides Update, LateUpdate or OnAnimatorMove are called for it
// (JETLINE_COMPONENT works it out; a type without the macro is called for all three).
// A component waiting for destruction never starts or updates again. Changes to the update
// list during a walk (components created or destroyed mid-frame) are deferred: a component
// created during step 4 does not update in that frame.
// An exception escaping a callback is caught at the boundary, logged and reported (Errors.h).
#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/ComponentKind.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace engine {

class Collider;
class FieldVisitor;
class GameObject;
class Routine;
class SleepQueue;
class Transform;

using RoutineId = std::uint64_t;

class Component : public Object {
public:
    ~Component() override;

    // The object this component is attached to: a plain load, valid while that object exists
    // (see the ownership rule in GameObject.h). A component kept past its object's end finds
    // GameObjectHandle() empty.
    GameObject& GetGameObject() const { return *_gameObject; }
    // Resolves while the object lives, to nothing once the engine has freed it.
    Handle<GameObject> GameObjectHandle() const;
    Transform& GetTransform() const { return *_transform; }

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Kept current by every change of the enabled flag and of the object's activity.
    bool IsActiveAndEnabled() const { return _activeAndEnabled; }
    bool HasStarted() const { return _started; }

    // The name scene files and logs know this type by.
    virtual const char* TypeName() const = 0;
    // Update order per type: lower runs first (input first, at -100).
    virtual int ExecutionOrder() const { return 0; }
    // The serialised fields, declared once (see FieldVisitor).
    virtual void VisitFields(FieldVisitor&) {}

    // The per-frame callbacks the frame walks in lists, as flags.
    static constexpr std::uint8_t CALLS_UPDATE = 1;
    static constexpr std::uint8_t CALLS_LATE_UPDATE = 2;
    static constexpr std::uint8_t CALLS_ANIMATOR_MOVE = 4;
    static constexpr std::uint8_t CALLS_ALL = CALLS_UPDATE | CALLS_LATE_UPDATE | CALLS_ANIMATOR_MOVE;
    // Those this component's type overrides (JETLINE_COMPONENT answers it).
    virtual std::uint8_t OverriddenCallbacks() const { return CALLS_ALL; }
    // The live list this component is in from OnEnable to OnDisable (read once, on creation).
    virtual ComponentKind LiveKind() const { return NO_LIVE_LIST; }
    // True for a type whose Update and LateUpdate do nothing while its object is beyond the
    // main camera's far distance (read once, on creation): such a component sleeps there, off
    // the update lists, and is called again from the frame it comes back in range. Its
    // object must only move by its own or nearby doing while far: a move wakes it for the
    // next frame (see SleepQueue).
    virtual bool SleepsOutOfView() const { return false; }

    // Timed routines: member coroutines owned by this component and ended with it.
    // The routine runs at once up to its first suspension.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    template <class T>
    T* GetComponent() const;

    std::uint64_t CreationOrder() const { return _creationOrder; }

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    // A component that overrides this takes over its animator's root-motion step (it reads
    // Animator::DeltaPosition and moves the object itself); the base body tells the animator
    // that nobody did, so it applies the step on its own.
    virtual void OnAnimatorMove();
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Back to the state after Awake: what play changed goes (see the list above). Settings the
    // game sets in code are the game's to put back.
    virtual void OnRestart() {}

private:
    friend class ComponentLifecycle;
    friend class GameObject;
    friend class SleepQueue;

    void RefreshActiveAndEnabled();

    // Not owning: the object owns this component and clears the link when it goes first.
    GameObject* _gameObject = nullptr;
    // The object's own transform, kept beside the link: nearly every callback starts from it.
    Transform* _transform = nullptr;
    std::uint64_t _creationOrder = 0;
    std::uint8_t _callbacks = CALLS_ALL;
    ComponentKind _liveKind = NO_LIVE_LIST;
    bool _enabled = true;
    bool _activeAndEnabled = false;
    bool _awoken = false;
    bool _started = false;
    bool _enabledNotified = false;  // OnEnable sent and not yet balanced by OnDisable
    bool _inStartQueue = false;
    bool _animatorMoveLeftToBase = false;  // set by the base OnAnimatorMove: the call was not handled
    bool _sleepsOutOfView = false;
    bool _watched = false;  // a ComponentWatcher hears its changes
    // Kept by the sleep queue the component is in (SleepQueue): its place and its state.
    bool _asleep = false;
    bool _sleepListed = false;   // in the queue's z-ordered list, at _sleepZ
    bool _sleepJoining = false;  // waiting to take its place at the next window move
    float _sleepZ = 0.0f;
    SleepQueue* _sleepQueue = nullptr;
};

}  // namespace engine

// Declares the type name a component is known by in files and logs, and which per-frame
// callbacks the type overrides: naming an inherited member gives a pointer of the class that
// declares it, so a callback left to the base reads as the base's. A further derived type
// without the macro of its own is called for everything.
#define JETLINE_COMPONENT(TypeNameLiteral)                                                               \
public:                                                                                                  \
    static constexpr const char* TYPE_NAME = TypeNameLiteral;                                            \
    const char* TypeName() const override { return TYPE_NAME; }                                          \
    std::uint8_t OverriddenCallbacks() const override {                                                  \
        using Self = std::remove_cv_t<std::remove_pointer_t<decltype(this)>>;                            \
        using Base = ::engine::Component;                                                                \
        if (typeid(*this) != typeid(Self)) return Base::CALLS_ALL;                                       \
        return static_cast<std::uint8_t>(                                                                \
            (std::is_same_v<decltype(&Self::Update), void (Base::*)()> ? 0 : Base::CALLS_UPDATE) |       \
            (std::is_same_v<decltype(&Self::LateUpdate), void (Base::*)()> ? 0 : Base::CALLS_LATE_UPDATE) | \
            (std::is_same_v<decltype(&Self::OnAnimatorMove), void (Base::*)()> ? 0                       \
                                                                               : Base::CALLS_ANIMATOR_MOVE)); \
    }                                                                                                    \
                                                                                                         \
private:
