#pragma once
// The running engine: owns the scenes, the component lists, the dispatcher, the routines and
// the trigger system, and carries out one frame in a fixed order (written once, here):
//    1. time            frame time = real elapsed (or the fixed step) x time scale
//    2. platform events pointer down/held/up, screen size, pause/resume (OnApplicationPause)
//    3. triggers        exits, then entries, for pairs that changed since the last frame
//    4. start + update  Start of every component created before this step, then Update of all
//                       active ones (ExecutionOrder, then creation order); then UI pointer events
//    5. dispatch        posted work and task continuations, once per frame
//    6. routines        next-frame and wait-seconds resumptions, in game time
//    7. animation       evaluate animators, then each root-motion callback
//    8. tweens
//    9. late update
//   10. render          when a window backend is present
//   11. end of frame    destruction callbacks, then freeing; scene loads and their notification
// Exactly one Runtime exists at a time (Current()); tests make one per test. Its context
// (EngineContext) holds the state the static accessors read, so each Runtime starts clean.
// The core only carries the order out: the subsystems it runs (scenes, trigger volumes, UI
// events) sit above it and are plugged in by InstallSystems (engine/runtime/RuntimeSystems.cpp)
// through the phases below, the scene list and the component watchers.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ComponentKind.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/EngineContext.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SleepQueue.h"

namespace engine {

class Component;
class ComponentWatcher;
class EventSystem;
class FrameStats;
class GameObject;
class Object;
class Platform;
class SceneList;
class SceneManager;
class TriggerSystem;
class Transform;

// Places in the frame where another layer plugs in its own per-frame work.
enum class FramePhase { TRIGGERS, UI_EVENTS, ANIMATION, TWEENS, RENDER, END_OF_FRAME };

class Runtime : private SleepQueue::Owner {
public:
    Runtime();
    ~Runtime() override;
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime* Current();
    EngineContext& Context() { return _context; }
    static Runtime& Get();

    // One frame with the given real seconds since the last one (ignored with a fixed step).
    void Step(float realElapsed);
    long long FramesRun() const { return _framesRun; }
    // Each Step's processor time and allocations go to these stats (not owned; nullptr: none).
    void SetFrameStats(FrameStats* stats) { _frameStats = stats; }

    void SetPlatform(Platform* platform) { _platform = platform; }
    Platform* GetPlatform() const { return _platform; }

    Dispatcher& GetDispatcher() { return _dispatcher; }
    RoutineScheduler& Routines() { return _routines; }
    SceneManager& Scenes() { return *_scenes; }
    // The same scenes as the core's own objects reach them.
    SceneList& ObjectScenes() { return *_sceneList; }
    TriggerSystem& Triggers() { return *_triggers; }
    // The UI's pointer events and its list of shown canvases.
    EventSystem& GetEventSystem() { return *_eventSystem; }

    // Per-frame work of other layers (tweens, UI events, animators, the renderer).
    int AddPhaseHook(FramePhase phase, std::function<void()> hook);
    void RemovePhaseHook(int token);

    // Called by the platform in step 2 when the app goes to or leaves the background.
    void SetApplicationPaused(bool paused);

    // Destruction, carried out at the end of the frame.
    void RequestDestroy(GameObject& object);
    void RequestDestroy(Component& component);
    // Runs every pending destruction now (both phases); used by step 11 and scene loads.
    void ProcessDestroys();

    // A pool's way to hand a tree out again as if new: every component of the tree that woke
    // and is not waiting for destruction loses its timed routines, forgets its play state
    // (OnRestart) and runs Start again in the first start step it is active and enabled in.
    // Meant for an inactive tree (a restarted component still active starts in the next start
    // step). Poses and active flags inside the tree are its owner's to put back.
    void Restart(GameObject& root);

    // Objects built together (a template clone, a scene) are awoken together at the end.
    void BeginBuild();
    void EndBuild();
    bool IsBuilding() const { return _buildDepth > 0; }

    // Live lists: a component of a kind (Component::LiveKind) joins just before OnEnable and
    // leaves just before OnDisable (which also comes before its destruction), so systems
    // never scan the scenes. Each list is in creation order. One that left during this frame
    // leaves a nullptr in its place until the end of the frame, so leaving costs a binary
    // search and a walk by index never shifts; walkers skip the nullptrs.
    void AddLive(ComponentKind kind, Component& component);
    void RemoveLive(ComponentKind kind, Component& component);
    const std::vector<Component*>& Live(ComponentKind kind) const {
        return _live[static_cast<std::size_t>(kind)].items;
    }

    // Engine use: component bookkeeping.
    void OnComponentCreated(Component& component);
    void OnComponentEnabled(Component& component);
    // A watched component may have changed for its watchers; its object moved.
    void NoteWatchedChange(Component& component);
    void ObjectMoved(GameObject& object);
    std::size_t UpdateListSize() const { return _updateList.size(); }
    std::size_t SleepingCount() const { return _sleeping; }

    // Where the frame is seen from along z and how far it reaches (the main camera and its far
    // distance), for the components that sleep beyond it; false: no view, nothing sleeps.
    using ViewFinder = bool (*)(float& z, float& reach);
    void SetViewFinder(ViewFinder finder) { _viewFinder = finder; }
    std::size_t LateUpdateListSize() const { return _lateUpdateList.size(); }

private:
    // Makes and plugs in the subsystems; defined by the layer above the core that knows them.
    void InstallSystems();
    void RunFrame(float realElapsed);
    void RunHooks(FramePhase phase);
    void StartPending();
    void MergePendingUpdates();
    void DestroyPhaseOne(GameObject& object);
    void FreeObject(GameObject& object, bool detachFromParent);
    void FreeComponent(Component& component);
    // The sleepers' window follows the view; a sleeper is off both update lists.
    void MoveSleepWindow();
    void Sleep(Component& component) override;
    void Wake(Component& component) override;

    struct HookEntry {
        int token;
        FramePhase phase;
        std::function<void()> hook;
    };

    // First in, last out: everything below may reach the context while it goes.
    EngineContext _context;
    EngineContext::Activation _activation{_context};
    Dispatcher _dispatcher;
    RoutineScheduler _routines;
    // The installed subsystems, owned here and dropped last-made first; the pointers below are views.
    std::vector<std::shared_ptr<void>> _systems;
    SceneManager* _scenes = nullptr;
    SceneList* _sceneList = nullptr;
    TriggerSystem* _triggers = nullptr;
    EventSystem* _eventSystem = nullptr;
    std::vector<ComponentWatcher*> _watchers;
    Platform* _platform = nullptr;
    FrameStats* _frameStats = nullptr;

    // Sorted by (ExecutionOrder, creation order): every live component (pause notifications),
    // and those whose type overrides Update or LateUpdate.
    std::vector<Component*> _updateList;
    std::vector<Component*> _lateUpdateList;
    std::vector<Component*> _pendingUpdates;  // created since the last merge
    SleepQueue _sleepers{*this};
    ViewFinder _viewFinder = nullptr;
    std::size_t _sleeping = 0;
    // In creation order. A component leaving leaves a gap (found by its order in two binary
    // searches), and the gaps close once they make up a quarter of the list: a destruction
    // costs the list a search, not a walk, however long the level.
    struct LiveList {
        std::vector<Component*> items;
        std::vector<std::uint64_t> orders;  // each item's creation order, kept for the gaps too
        std::size_t gaps = 0;
        void Add(Component& component);
        void Remove(const Component& component);
        void CloseGapsIfSparse();
    };
    void CompactLive();
    LiveList _live[static_cast<std::size_t>(ComponentKind::COUNT)];
    LiveList _components;                  // every merged component
    std::vector<Component*> _pauseOrder;   // the pause notice's walk, in update order
    std::vector<Component*> _freedAwake;   // freed this frame while not asleep: maybe on an update list
    std::vector<Component*> _startQueue;
    std::vector<Component*> _startingNow;
    std::vector<Component*> _building;
    int _buildDepth = 0;

    std::vector<std::shared_ptr<Object>> _destroyQueue;
    std::vector<std::shared_ptr<Object>> _destroyBatch;
    std::vector<std::shared_ptr<Object>> _freeList;
    // Freed components stay allocated until the lists above have dropped their raw pointers.
    std::vector<std::shared_ptr<Component>> _freedComponents;
    std::vector<Component*> _freedAddresses;  // sorted, while the lists drop them
    std::vector<std::shared_ptr<GameObject>> _freedObjects;
    std::vector<Transform*> _freeingChildren;  // FreeObject's copies of child lists, reused

    void CompactHooks();

    std::vector<HookEntry> _hooks;
    std::vector<HookEntry> _addedHooks;
    bool _runningHooks = false;
    bool _hooksChanged = false;
    int _nextHookToken = 1;
    std::uint64_t _nextCreationOrder = 1;
    long long _framesRun = 0;
};

}  // namespace engine
