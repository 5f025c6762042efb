#pragma once
// Where scenes come from: the build's scene list. A scene is loaded only by a name this
// source knows, never by a path taken from data. Scenes built in code (tests, early tools)
// register a builder; scene files come through the file-backed source.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;

class SceneSource {
public:
    virtual ~SceneSource() = default;
    // Build index of the scene, or -1 when the name is not in the list.
    virtual int BuildIndex(std::string_view name) const = 0;
    virtual int SceneCount() const = 0;
    // The scene name at a build index (empty when out of range).
    virtual std::string NameAt(int buildIndex) const = 0;
    // The scene's path in the build, as the scene list gives it (empty when out of range).
    virtual std::string ScenePathAt(int buildIndex) const = 0;
    // Populates the scene; false (with one error line logged) when it could not be built.
    virtual bool Build(std::string_view name, Scene& scene) = 0;
};

// Scenes described in code, in registration order.
class CodeSceneSource : public SceneSource {
public:
    using Builder = std::function<void(Scene&)>;
    void Register(std::string name, Builder builder);

    int BuildIndex(std::string_view name) const override;
    int SceneCount() const override { return static_cast<int>(_scenes.size()); }
    std::string NameAt(int buildIndex) const override;
    // Scenes made in code sit under "code/" with the scene extension, like files would.
    std::string ScenePathAt(int buildIndex) const override;
    bool Build(std::string_view name, Scene& scene) override;

private:
    std::vector<std::pair<std::string, Builder>> _scenes;
};

}  // namespace engine
