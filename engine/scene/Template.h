#pragma once
// A template (prefab): an object tree kept outside every scene, instantiated by cloning.
// Its objects live in a prototype scene of their own, so they never awake or update.
// Owned by whoever loaded it (the resource cache); copies are independent of it.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Asset.h"
#include "engine/core/Scene.h"

namespace engine {

class GameObject;

class Template final : public Asset {
public:
    // "templates/<Name>": the template file assets/templates/<Name>.template, loaded once and
    // cached by Resources; nullptr (and one error line) when it does not load.
    static std::shared_ptr<Template> Load(std::string_view name);
    // The same, handing the one problem line to the caller instead of the log.
    static std::shared_ptr<Template> Load(std::string_view name, std::string& problem);

    explicit Template(std::string name);
    const char* TypeName() const override { return "Template"; }

    // Storage scene for the prototype objects; build the tree into it.
    Scene& Storage() { return *_storage; }
    GameObject* Root() const { return _root; }
    void SetRoot(GameObject* root) { _root = root; }

private:
    std::unique_ptr<Scene> _storage;
    GameObject* _root = nullptr;
};

}  // namespace engine
