#pragma once
// Loads and unloads scenes by name from the build's scene list, keeps objects across loads,
// and tells subscribers when a scene has loaded. Loads are carried out at the end of the
// frame (step 11): a single load first tears down every loaded scene but the kept objects
// (both teardown phases), then builds the new one, awakes it, carries out the destroys asked
// during the build (a losing singleton copy) and only then sends the scene-loaded notification.
// Owned by the Runtime; the static functions act on the running one.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/SceneList.h"
#include "engine/core/Task.h"

namespace engine {

class Component;
class GameObject;
class Scene;
class SceneSource;

enum class LoadSceneMode { SINGLE, ADDITIVE };

class SceneManager final : public SceneList {
public:
    using LoadedHandler = std::function<void(Scene&, LoadSceneMode)>;

    SceneManager();
    ~SceneManager() override;

    // Static facade on the running engine.
    // Queues a load for the end of the frame; false (one error line) for a name not in the list.
    static bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::SINGLE);
    // Completes with the loaded scene at the end of the frame; with nullptr when it failed.
    static Task<Scene*> LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::ADDITIVE);
    static Scene* GetActiveScene();
    static Scene* GetSceneByName(std::string_view name);
    static int SceneCountInBuildSettings();
    static int LoadedSceneCount();
    static void DontDestroyOnLoad(GameObject* object);
    // The handler lives as long as its owner component: it is dropped when the owner goes.
    // Returns a token for RemoveSceneLoadedHandler.
    static int AddSceneLoadedHandler(Component& owner, LoadedHandler handler);
    static void RemoveSceneLoadedHandler(int token);
    // The scene path of a build index, as the scene list holds it.
    static std::string GetScenePathByBuildIndex(int buildIndex);

    // Engine use.
    void SetSource(std::shared_ptr<SceneSource> source) { _source = std::move(source); }
    SceneSource* Source() const { return _source.get(); }
    Scene* Active() const { return _active; }
    const std::vector<std::unique_ptr<Scene>>& Loaded() const { return _scenes; }
    Scene& KeptScene() { return *_kept; }
    // A scene made directly (tests, the headless default); becomes active if none is.
    Scene& CreateScene(std::string name);
    Scene& ActiveOrDefault() override;
    GameObject* FindActive(std::string_view name) const override;
    bool Request(std::string_view name, LoadSceneMode mode, std::shared_ptr<TaskSource<Scene*>> done);
    bool HasPendingLoads() const { return !_requests.empty(); }
    // Step 11: carries out the queued loads.
    void ProcessLoads() override;
    // Tears down every scene, the kept one included (shutdown).
    void UnloadAll() override;

private:
    struct LoadRequest {
        std::string name;
        LoadSceneMode mode;
        std::shared_ptr<TaskSource<Scene*>> done;
    };
    struct HandlerEntry {
        int token;
        Handle<Component> owner;
        LoadedHandler handler;
    };
    void Load(const LoadRequest& request);
    void Unload(Scene& scene);
    void NotifyLoaded(Scene& scene, LoadSceneMode mode);

    std::shared_ptr<SceneSource> _source;
    std::vector<std::unique_ptr<Scene>> _scenes;
    std::unique_ptr<Scene> _kept;
    Scene* _active = nullptr;
    std::vector<LoadRequest> _requests;
    std::vector<HandlerEntry> _handlers;
    int _nextHandlerToken = 1;
};

}  // namespace engine
