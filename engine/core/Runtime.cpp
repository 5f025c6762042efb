#include "engine/core/Runtime.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/ComponentLifecycle.h"
#include "engine/core/ComponentWatcher.h"
#include "engine/core/Errors.h"
#include "engine/core/FrameStats.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Platform.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneList.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
Runtime* g_runtime = nullptr;

bool UpdatesBefore(const Component* a, const Component* b) {
    const int oa = a->ExecutionOrder(), ob = b->ExecutionOrder();
    if (oa != ob) return oa < ob;
    return a->CreationOrder() < b->CreationOrder();
}

// A few newcomers go straight to their places in the reserved list; a scene's worth is sorted.
constexpr std::size_t INSERT_ONE_BY_ONE = 64;

void AddSorted(std::vector<Component*>& list, std::size_t sortedCount) {
    const std::size_t added = list.size() - sortedCount;
    if (added == 0) return;
    if (added > INSERT_ONE_BY_ONE) {
        std::stable_sort(list.begin(), list.end(), UpdatesBefore);
        return;
    }
    for (std::size_t i = sortedCount; i < list.size(); ++i) {
        Component* c = list[i];
        auto at = std::upper_bound(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(i), c, UpdatesBefore);
        std::rotate(at, list.begin() + static_cast<std::ptrdiff_t>(i), list.begin() + static_cast<std::ptrdiff_t>(i + 1));
    }
}

void EraseFreed(std::vector<Component*>& list, const std::vector<Component*>& freed) {
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](Component* c) { return std::binary_search(freed.begin(), freed.end(), c); }),
               list.end());
}

// Up to this many components freed in a frame leave the update lists one by one (a search and
// a shift of the awake tail each); more, as a scene's unload, in one pass over the lists.
constexpr std::size_t FREE_ONE_BY_ONE = 64;

// False when the component is not where the order puts it (or not listed at all).
bool EraseSorted(std::vector<Component*>& list, Component* component) {
    const auto at = std::lower_bound(list.begin(), list.end(), component, UpdatesBefore);
    if (at == list.end() || *at != component) return false;
    list.erase(at);
    return true;
}
}  // namespace

Runtime::Runtime() {
    JETLINE_ASSERT(g_runtime == nullptr);
    g_runtime = this;
    Random::SetRunSeed(std::nullopt);
    InstallSystems();
    _components.items.reserve(1024);
    _components.orders.reserve(1024);
    _pauseOrder.reserve(1024);
    _freedAwake.reserve(256);
    _updateList.reserve(1024);
    _lateUpdateList.reserve(1024);
    for (auto& list : _live) {
        list.items.reserve(256);
        list.orders.reserve(256);
    }
    _startQueue.reserve(256);
    _freedAddresses.reserve(256);
    _startingNow.reserve(256);
    // Destroying an obstacle or an effect in play must not grow these.
    _destroyQueue.reserve(256);
    _destroyBatch.reserve(256);
    _freeList.reserve(256);
    _freedComponents.reserve(1024);
    _freedObjects.reserve(256);
    _freeingChildren.reserve(256);
}

Runtime::~Runtime() {
    // Teardown never throws: every callback below goes through Guard.
    _sceneList->UnloadAll();
    ProcessDestroys();
    _routines.Clear();
    _dispatcher.Shutdown();
    _hooks.clear();
    g_runtime = nullptr;
    _watchers.clear();
    while (!_systems.empty()) _systems.pop_back();
}

Runtime* Runtime::Current() { return g_runtime; }

Runtime& Runtime::Get() {
    JETLINE_ASSERT(g_runtime != nullptr);
    return *g_runtime;
}

int Runtime::AddPhaseHook(FramePhase phase, std::function<void()> hook) {
    const int token = _nextHookToken++;
    // A hook added by a running hook joins after the walk: the list must not move under it.
    (_runningHooks ? _addedHooks : _hooks).push_back({token, phase, std::move(hook)});
    _hooksChanged = _hooksChanged || _runningHooks;
    return token;
}

void Runtime::RemovePhaseHook(int token) {
    for (auto* list : {&_hooks, &_addedHooks}) {
        for (auto& entry : *list) {
            if (entry.token == token) entry.token = 0;  // dropped once no walk runs
        }
    }
    _hooksChanged = true;
    if (!_runningHooks) CompactHooks();
}

void Runtime::CompactHooks() {
    for (auto& entry : _addedHooks) _hooks.push_back(std::move(entry));
    _addedHooks.clear();
    _hooks.erase(std::remove_if(_hooks.begin(), _hooks.end(), [](const HookEntry& e) { return e.token == 0; }),
                 _hooks.end());
    _hooksChanged = false;
}

void Runtime::RunHooks(FramePhase phase) {
    _runningHooks = true;
    for (auto& entry : _hooks) {
        if (entry.phase == phase && entry.token != 0) Guard::Invoke("frame hook", entry.hook);
    }
    _runningHooks = false;
    if (_hooksChanged) CompactHooks();
}

void Runtime::Step(float realElapsed) {
    if (_frameStats) {
        const std::int64_t cpuBefore = FrameStats::ThreadCpuNanoseconds();
        const long long allocationsBefore = FrameStats::Allocations();
        RunFrame(realElapsed);
        _frameStats->Record(_framesRun, FrameStats::ThreadCpuNanoseconds() - cpuBefore,
                            FrameStats::Allocations() - allocationsBefore);
        return;
    }
    RunFrame(realElapsed);
}

void Runtime::RunFrame(float realElapsed) {
    // 1. time
    Time::BeginFrame(realElapsed);
    // 2. platform events
    Input::BeginFrame();
    if (_platform) Guard::Invoke("platform events", [&] { _platform->PollEvents(*this); });
    // 3. triggers
    RunHooks(FramePhase::TRIGGERS);
    // 4. start, then update, then UI pointer events
    MergePendingUpdates();
    StartPending();
    MoveSleepWindow();
    for (std::size_t i = 0, n = _updateList.size(); i < n; ++i) {
        Component& c = *_updateList[i];
        if (ComponentLifecycle::IsStarted(c) && !c.IsDestroyRequested() && c.IsActiveAndEnabled()) {
            ComponentLifecycle::Update(c);
        }
    }
    RunHooks(FramePhase::UI_EVENTS);
    // 5. posted work and task continuations
    _dispatcher.RunPending();
    // 6. timed routines
    _routines.ResumeDue();
    // 7. animation (animators evaluate, then root motion)
    RunHooks(FramePhase::ANIMATION);
    // 8. tweens
    RunHooks(FramePhase::TWEENS);
    // 9. late update
    for (std::size_t i = 0, n = _lateUpdateList.size(); i < n; ++i) {
        Component& c = *_lateUpdateList[i];
        if (ComponentLifecycle::IsStarted(c) && !c.IsDestroyRequested() && c.IsActiveAndEnabled()) {
            ComponentLifecycle::LateUpdate(c);
        }
    }
    // 10. render
    RunHooks(FramePhase::RENDER);
    if (_platform) Guard::Invoke("render", [&] { _platform->Present(*this); });
    // 11. end of frame
    RunHooks(FramePhase::END_OF_FRAME);
    ProcessDestroys();
    _sceneList->ProcessLoads();
    CompactLive();
    ++_framesRun;
}

void Runtime::SetApplicationPaused(bool paused) {
    if (Application::IsPaused() == paused) return;
    Application::SetPaused(paused);
    MergePendingUpdates();
    // In update order, as the other callbacks: creation order within each execution order.
    _pauseOrder.clear();
    for (Component* c : _components.items) {
        if (c) _pauseOrder.push_back(c);
    }
    std::stable_sort(_pauseOrder.begin(), _pauseOrder.end(),
                     [](const Component* a, const Component* b) { return a->ExecutionOrder() < b->ExecutionOrder(); });
    // Nothing is freed before the end of the frame, so the copy stays valid through the callbacks.
    for (Component* c : _pauseOrder) {
        if (!c->IsDestroyRequested() && ComponentLifecycle::IsAwoken(*c) && c->IsActiveAndEnabled()) {
            ComponentLifecycle::ApplicationPause(*c, paused);
        }
    }
    _pauseOrder.clear();
}

void Runtime::OnComponentCreated(Component& component) {
    ComponentLifecycle::SetCreationOrder(component, _nextCreationOrder++);
    ComponentLifecycle::NoteCallbacks(component);
    _pendingUpdates.push_back(&component);
    for (ComponentWatcher* watcher : _watchers) watcher->OnComponentCreated(component);
    if (_buildDepth > 0) {
        _building.push_back(&component);
    } else if (component.GetGameObject().ActiveInHierarchy()) {
        ComponentLifecycle::Awake(component);
    }
}

void Runtime::NoteWatchedChange(Component& component) {
    for (ComponentWatcher* watcher : _watchers) watcher->OnComponentChanged(component);
}

void Runtime::ObjectMoved(GameObject& object) {
    for (const auto& c : object.Components()) {
        if (ComponentLifecycle::IsWatched(*c)) NoteWatchedChange(*c);
    }
}

void Runtime::OnComponentEnabled(Component& component) {
    if (ComponentLifecycle::IsStarted(component) || ComponentLifecycle::InStartQueue(component)) return;
    ComponentLifecycle::SetInStartQueue(component, true);
    _startQueue.push_back(&component);
}

void Runtime::AddLive(ComponentKind kind, Component& component) { _live[static_cast<std::size_t>(kind)].Add(component); }

void Runtime::RemoveLive(ComponentKind kind, Component& component) {
    _live[static_cast<std::size_t>(kind)].Remove(component);
}

void Runtime::LiveList::Add(Component& component) {
    const std::uint64_t order = component.CreationOrder();
    // The common case: the newest component of its kind goes to the end.
    if (orders.empty() || orders.back() < order) {
        items.push_back(&component);
        orders.push_back(order);
        return;
    }
    const auto at = std::lower_bound(orders.begin(), orders.end(), order);
    const auto index = static_cast<std::size_t>(at - orders.begin());
    if (*at == order) {  // back in the place it left (or already listed)
        if (!items[index]) --gaps;
        items[index] = &component;
        return;
    }
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(index), &component);
    orders.insert(at, order);
}

void Runtime::LiveList::Remove(const Component& component) {
    const auto at = std::lower_bound(orders.begin(), orders.end(), component.CreationOrder());
    const auto index = static_cast<std::size_t>(at - orders.begin());
    if (at == orders.end() || items[index] != &component) return;
    items[index] = nullptr;
    ++gaps;
}

void Runtime::LiveList::CloseGapsIfSparse() {
    if (gaps == 0 || gaps * 4 < items.size()) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!items[i]) continue;
        items[kept] = items[i];
        orders[kept] = orders[i];
        ++kept;
    }
    items.resize(kept);
    orders.resize(kept);
    gaps = 0;
}

void Runtime::CompactLive() {
    for (LiveList& list : _live) list.CloseGapsIfSparse();
}

void Runtime::BeginBuild() { ++_buildDepth; }

void Runtime::EndBuild() {
    if (--_buildDepth > 0) return;
    // Awake in creation order; a callback may build more (it awakes on its own).
    std::vector<Component*> built;
    built.swap(_building);
    for (Component* c : built) {
        if (!c->IsDestroyRequested() && c->GetGameObject().ActiveInHierarchy()) ComponentLifecycle::Awake(*c);
    }
}

void Runtime::MergePendingUpdates() {
    if (_pendingUpdates.empty()) return;
    const std::size_t updates = _updateList.size(), lateUpdates = _lateUpdateList.size();
    // Pending ones were all made after every merged one: they join _components at its end.
    for (Component* c : _pendingUpdates) {
        if (c->IsDestroyed()) continue;
        _components.Add(*c);
        if (ComponentLifecycle::Calls(*c, Component::CALLS_UPDATE)) _updateList.push_back(c);
        if (ComponentLifecycle::Calls(*c, Component::CALLS_LATE_UPDATE)) _lateUpdateList.push_back(c);
    }
    _pendingUpdates.clear();
    AddSorted(_updateList, updates);
    AddSorted(_lateUpdateList, lateUpdates);
}

void Runtime::StartPending() {
    _startingNow.swap(_startQueue);
    for (Component* c : _startingNow) {
        ComponentLifecycle::SetInStartQueue(*c, false);
        if (c->IsDestroyRequested() || !c->IsActiveAndEnabled()) continue;  // re-queued when enabled
        ComponentLifecycle::Start(*c);
        if (ComponentLifecycle::SleepsOutOfView(*c) && !c->IsDestroyRequested() &&
            ComponentLifecycle::Calls(*c, Component::CALLS_UPDATE | Component::CALLS_LATE_UPDATE)) {
            _sleepers.Add(*c);
        }
    }
    _startingNow.clear();
}

void Runtime::MoveSleepWindow() {
    float z = 0.0f, reach = 0.0f;
    const bool hasView = _viewFinder && _viewFinder(z, reach);
    // A unit beyond the reach: whatever sleeps is surely beyond it, however the distance rounds.
    _sleepers.SetWindow(hasView, z, reach + 1.0f);
}

namespace {
void TakeOut(std::vector<Component*>& list, Component& component) {
    auto at = std::lower_bound(list.begin(), list.end(), &component, UpdatesBefore);
    if (at == list.end() || *at != &component) at = std::find(list.begin(), list.end(), &component);
    if (at != list.end()) list.erase(at);
}
void PutBack(std::vector<Component*>& list, Component& component) {
    list.insert(std::upper_bound(list.begin(), list.end(), &component, UpdatesBefore), &component);
}
}  // namespace

void Runtime::Sleep(Component& component) {
    ++_sleeping;
    if (ComponentLifecycle::Calls(component, Component::CALLS_UPDATE)) TakeOut(_updateList, component);
    if (ComponentLifecycle::Calls(component, Component::CALLS_LATE_UPDATE)) TakeOut(_lateUpdateList, component);
}

void Runtime::Wake(Component& component) {
    --_sleeping;
    if (ComponentLifecycle::Calls(component, Component::CALLS_UPDATE)) PutBack(_updateList, component);
    if (ComponentLifecycle::Calls(component, Component::CALLS_LATE_UPDATE)) PutBack(_lateUpdateList, component);
}

void Runtime::Restart(GameObject& root) {
    // Index walks: OnRestart may add components or children (they are new anyway).
    const auto& components = root.Components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component& c = *components[i];
        if (!ComponentLifecycle::IsAwoken(c) || c.IsDestroyRequested()) continue;
        _routines.StopAll(c);
        ComponentLifecycle::Restart(c);
        if (c.IsActiveAndEnabled()) OnComponentEnabled(c);
    }
    for (std::size_t i = 0; i < root.GetTransform().ChildCount(); ++i) {
        Restart(root.GetTransform().GetChild(i)->GetGameObject());
    }
}

void Runtime::RequestDestroy(GameObject& object) {
    if (object.IsDestroyRequested()) return;
    // Mark the whole subtree now: none of it starts or updates again.
    struct Mark {
        static void Tree(GameObject& o) {
            ObjectLifetime::MarkDestroyRequested(o);
            for (auto& c : o.Components()) ComponentLifecycle::MarkDestroyRequested(*c);
            for (Transform* child : o.GetTransform().Children()) Tree(child->GetGameObject());
        }
    };
    Mark::Tree(object);
    _destroyQueue.push_back(object.shared_from_this());
}

void Runtime::RequestDestroy(Component& component) {
    if (component.IsDestroyRequested()) return;
    ComponentLifecycle::MarkDestroyRequested(component);
    _destroyQueue.push_back(component.shared_from_this());
}

void Runtime::DestroyPhaseOne(GameObject& object) {
    const auto& components = object.Components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component& c = *components[i];
        ComponentLifecycle::MarkDestroyRequested(c);  // added by a callback meanwhile
        if (!c.IsDestroyed()) ComponentLifecycle::Destroy(c);
    }
    for (std::size_t i = 0; i < object.GetTransform().ChildCount(); ++i) {
        GameObject& child = object.GetTransform().GetChild(i)->GetGameObject();
        ObjectLifetime::MarkDestroyRequested(child);
        DestroyPhaseOne(child);
    }
}

void Runtime::ProcessDestroys() {
    if (_destroyQueue.empty()) return;
    // Phase 1: every destruction callback, while all handles still resolve. Callbacks may
    // ask for more destruction; it joins this same teardown.
    while (!_destroyQueue.empty()) {
        _destroyBatch.swap(_destroyQueue);
        for (auto& object : _destroyBatch) {
            if (object->IsDestroyed()) continue;
            if (auto* go = dynamic_cast<GameObject*>(object.get())) {
                DestroyPhaseOne(*go);
            } else if (auto* c = dynamic_cast<Component*>(object.get())) {
                ComponentLifecycle::Destroy(*c);
            }
            _freeList.push_back(std::move(object));
        }
        _destroyBatch.clear();
    }
    // Phase 2: free.
    for (auto& object : _freeList) {
        if (object->IsDestroyed()) continue;
        if (auto* go = dynamic_cast<GameObject*>(object.get())) {
            FreeObject(*go, true);
        } else if (auto* c = dynamic_cast<Component*>(object.get())) {
            FreeComponent(*c);
            c->GetGameObject().ReleaseComponent(*c);
        }
    }
    _freeList.clear();
    if (!_freedComponents.empty()) {
        // Matched by address against the few freed this frame: the walk over the long lists
        // then reads only the lists, not every component they point to.
        _freedAddresses.clear();
        for (const auto& c : _freedComponents) _freedAddresses.push_back(c.get());
        std::sort(_freedAddresses.begin(), _freedAddresses.end());
        for (const auto& c : _freedComponents) _components.Remove(*c);
        _components.CloseGapsIfSparse();
        // A sleeper is on no update list; an awake one is where its order puts it, unless it
        // never joined (made after this frame's merge): then its list is walked once.
        const bool few = _freedComponents.size() <= FREE_ONE_BY_ONE;
        bool missedUpdate = !few, missedLate = !few;
        for (std::size_t i = 0; few && i < _freedAwake.size(); ++i) {
            Component* c = _freedAwake[i];
            if (!missedUpdate && ComponentLifecycle::Calls(*c, Component::CALLS_UPDATE)) {
                missedUpdate = !EraseSorted(_updateList, c);
            }
            if (!missedLate && ComponentLifecycle::Calls(*c, Component::CALLS_LATE_UPDATE)) {
                missedLate = !EraseSorted(_lateUpdateList, c);
            }
        }
        if (missedUpdate) EraseFreed(_updateList, _freedAddresses);
        if (missedLate) EraseFreed(_lateUpdateList, _freedAddresses);
        for (auto* list : {&_pendingUpdates, &_startQueue, &_building}) {
            if (!list->empty()) EraseFreed(*list, _freedAddresses);
        }
        _freedComponents.clear();
        _freedAwake.clear();
    }
    // Objects last: a component's own end still finds its object whole.
    _freedObjects.clear();
}

void Runtime::FreeComponent(Component& component) {
    _routines.StopAll(component);
    if (_sleepers.Remove(component)) {
        --_sleeping;
    } else {
        _freedAwake.push_back(&component);
    }
    SleepQueue::Forget(component);
    for (ComponentWatcher* watcher : _watchers) watcher->OnComponentFreed(component);
    ObjectLifetime::MarkDestroyed(component);
    _freedComponents.push_back(std::static_pointer_cast<Component>(component.shared_from_this()));
}

void Runtime::FreeObject(GameObject& object, bool detachFromParent) {
    _freedObjects.push_back(std::static_pointer_cast<GameObject>(object.shared_from_this()));
    for (auto& c : object.Components()) {
        if (!c->IsDestroyed()) FreeComponent(*c);
    }
    // Leave the parent while the children still live: detaching walks them.
    if (detachFromParent && object.GetTransform().Parent()) {
        object.GetTransform().SetParent(nullptr, false);
    }
    // Children go with their parent; copied first, since freeing edits the links. The copies
    // stack up in one reused list: each call walks its own stretch by index, as the deeper
    // calls above it may move the storage.
    const std::size_t first = _freeingChildren.size();
    const auto& children = object.GetTransform().Children();
    _freeingChildren.insert(_freeingChildren.end(), children.begin(), children.end());
    const std::size_t end = _freeingChildren.size();
    for (std::size_t i = first; i < end; ++i) FreeObject(_freeingChildren[i]->GetGameObject(), false);
    _freeingChildren.resize(first);
    ObjectLifetime::MarkDestroyed(object);
    object.Free();
    if (Scene* scene = object.GetScene()) scene->Discard(&object);
}

}  // namespace engine
