/*
 * Queues scene loads and carries them out later in one step, so asking for a load does not tear
 * down a scene under the caller. The static calls reach the manager through Runtime; Request
 * appends to a list, and ProcessLoads passes each entry to Load, which builds the scene from the
 * source, notifies handlers and completes the task. Loaded scenes share one list, while the kept
 * scene stands outside it, which is how its objects outlive a SINGLE load.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Component.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneSource.h"

namespace engine {
namespace {
SceneManager& Manager() { return Runtime::Get().Scenes(); }
constexpr const char* KEPT_SCENE_NAME = "DontDestroyOnLoad";
}  // namespace

SceneManager::SceneManager()
    : _source(std::make_shared<CodeSceneSource>()), _kept(std::make_unique<Scene>(KEPT_SCENE_NAME, -1)) {
    // The kept scene goes through neither Load nor CreateScene, so its loaded flag is set here.
    _kept->SetLoaded(true);
}

SceneManager::~SceneManager() = default;

// True means only that the request was queued; the active scene stays the same until ProcessLoads
// runs.
bool SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) { return Manager().Request(name, mode, nullptr); }

Task<Scene*> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    auto done = std::make_shared<TaskSource<Scene*>>();
    // A refused name completes the task at once with null, so an awaiting caller is not left
    // hanging. Otherwise Load completes it.
    if (!Manager().Request(name, mode, done)) done->TrySetResult(nullptr);
    return done->GetTask();
}

Scene* SceneManager::GetActiveScene() { return Manager()._active; }

// With the same name loaded twice, the earlier one in the list wins. The kept scene is not
// searched.
Scene* SceneManager::GetSceneByName(std::string_view name) {
    for (auto& scene : Manager()._scenes) {
        if (scene->Name() == name) return scene.get();
    }
    return nullptr;
}

int SceneManager::SceneCountInBuildSettings() { return Manager()._source->SceneCount(); }

int SceneManager::LoadedSceneCount() { return static_cast<int>(Manager()._scenes.size()); }

void SceneManager::DontDestroyOnLoad(GameObject* object) {
    if (!object || object->IsDestroyRequested()) return;
    // A child passed in takes its whole tree along, from the root down.
    GameObject& root = object->GetTransform().Root()->GetGameObject();
    SceneManager& manager = Manager();
    Scene* from = root.GetScene();
    if (!from || from == manager._kept.get()) return;
    // The whole tree moves: the kept scene owns it from now on.
    std::vector<GameObject*> tree;
    struct Collect {
        static void Into(GameObject& o, std::vector<GameObject*>& out) {
            out.push_back(&o);
            for (Transform* child : o.GetTransform().Children()) Into(child->GetGameObject(), out);
        }
    };
    Collect::Into(root, tree);
    for (GameObject* o : tree) {
        if (auto owned = from->Remove(o)) manager._kept->Add(std::move(owned));
    }
}

int SceneManager::AddSceneLoadedHandler(Component& owner, LoadedHandler handler) {
    SceneManager& manager = Manager();
    // Tokens count upwards, so removing one handler cannot hit another registered later.
    const int token = manager._nextHandlerToken++;
    manager._handlers.push_back({token, Handle<Component>(&owner), std::move(handler)});
    return token;
}

void SceneManager::RemoveSceneLoadedHandler(int token) {
    // Cleared in place: the list may be walked right now (a handler removing itself).
    for (auto& entry : Manager()._handlers) {
        if (entry.token == token) entry.owner.Reset();
    }
}

std::string SceneManager::GetScenePathByBuildIndex(int buildIndex) { return Manager()._source->ScenePathAt(buildIndex); }

Scene& SceneManager::CreateScene(std::string name) {
    // The index must be read before the next line moves the name away.
    const int index = _source ? _source->BuildIndex(name) : -1;
    _scenes.push_back(std::make_unique<Scene>(std::move(name), index));
    Scene& scene = *_scenes.back();
    scene.SetLoaded(true);
    if (!_active) _active = &scene;
    return scene;
}

Scene& SceneManager::ActiveOrDefault() { return _active ? *_active : CreateScene("Untitled"); }

// Searches the scenes in list order and the kept scene last, skipping inactive and destroyed
// objects.
GameObject* SceneManager::FindActive(std::string_view name) const {
    auto search = [&](const Scene& scene) -> GameObject* {
        for (const auto& o : scene.Objects()) {
            if (o->Name() == name && o->ActiveInHierarchy() && !o->IsDestroyed()) return o.get();
        }
        return nullptr;
    };
    for (const auto& scene : _scenes) {
        if (auto* found = search(*scene)) return found;
    }
    return search(*_kept);
}

bool SceneManager::Request(std::string_view name, LoadSceneMode mode, std::shared_ptr<TaskSource<Scene*>> done) {
    if (!_source || _source->BuildIndex(name) < 0) {
        Log::Error(fmt::format("Scene '{}' is not in the build's scene list (assets/scenes.json); nothing was loaded.",
                               name));
        return false;
    }
    _requests.push_back({std::string(name), mode, std::move(done)});
    return true;
}

void SceneManager::ProcessLoads() {
    // Loads asked for while loading (a scene's Awake loading another) wait for the next frame.
    if (_requests.empty()) return;
    std::vector<LoadRequest> requests;
    requests.swap(_requests);
    // Requests run in the order made: with SINGLE A then SINGLE B queued, A is fully built, then
    // unloaded for B.
    for (const auto& request : requests) Load(request);
}

// Only asks for destruction. Callers must run ProcessDestroys before they drop the scene, which
// owns the objects.
void SceneManager::Unload(Scene& scene) {
    Runtime& runtime = Runtime::Get();
    std::vector<GameObject*> roots;
    scene.GetRootGameObjects(roots);
    for (GameObject* root : roots) runtime.RequestDestroy(*root);
}

void SceneManager::Load(const LoadRequest& request) {
    Runtime& runtime = Runtime::Get();
    // The old scenes go before the new one is built, so a failed build does not bring them back.
    if (request.mode == LoadSceneMode::SINGLE) {
        for (auto& scene : _scenes) Unload(*scene);
        runtime.ProcessDestroys();
        _scenes.clear();
        _active = nullptr;
    }
    auto scene = std::make_unique<Scene>(request.name, _source->BuildIndex(request.name));
    Scene* raw = scene.get();
    _scenes.push_back(std::move(scene));
    runtime.BeginBuild();
    const bool built = _source->Build(request.name, *raw);
    if (!built) {
        // Nothing half-built stays: the objects made so far go without ever waking.
        Unload(*raw);
        runtime.EndBuild();
        runtime.ProcessDestroys();
        _scenes.erase(std::find_if(_scenes.begin(), _scenes.end(), [&](const auto& s) { return s.get() == raw; }));
        if (request.done) request.done->TrySetResult(nullptr);
        return;
    }
    raw->SetLoaded(true);
    // Set before EndBuild so that waking objects already find an active scene. An additive load
    // leaves an existing one in place.
    if (!_active) _active = raw;
    runtime.EndBuild();
    // Destroys asked for during the load (a losing singleton copy) happen now, in this step.
    runtime.ProcessDestroys();
    NotifyLoaded(*raw, request.mode);
    if (request.done) request.done->TrySetResult(raw);
}

void SceneManager::NotifyLoaded(Scene& scene, LoadSceneMode mode) {
    // Entries whose owner is gone or was reset by removal are erased here, before the walk, so
    // indexes stay valid during it.
    _handlers.erase(std::remove_if(_handlers.begin(), _handlers.end(), [](const HandlerEntry& e) { return !e.owner; }),
                    _handlers.end());
    // Index walk over the handlers present now: a handler may add another.
    for (std::size_t i = 0, n = _handlers.size(); i < n; ++i) {
        if (!_handlers[i].owner || _handlers[i].owner->IsDestroyRequested()) continue;
        // Called through a copy, because a handler that adds another may reallocate the list and
        // move the original mid-call.
        auto handler = _handlers[i].handler;
        Guard::Invoke("sceneLoaded", [&] { handler(scene, mode); });
    }
}

void SceneManager::UnloadAll() {
    if (!Runtime::Current()) return;
    for (auto& scene : _scenes) Unload(*scene);
    // Unlike a SINGLE load, this empties the kept scene too.
    Unload(*_kept);
    Runtime::Get().ProcessDestroys();
    _scenes.clear();
    _active = nullptr;
    _handlers.clear();
}

}  // namespace engine
