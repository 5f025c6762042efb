/*
 * Copies an object tree in two passes. CopyTree makes the objects and components and records which
 * copy stands for which original; CopyFields then carries each component's declared fields across
 * as JSON, turning references through that record. The fields must wait for the whole tree, since
 * a component may reference an object copied after it. CloneInto does just this, while Instantiate
 * can also set a pose and wraps the work in a runtime build, so the copy wakes whole.
 */
#include "engine/scene/Instantiator.h"

#include <unordered_map>

#include "engine/core/Asset.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/storage/JsonFieldReader.h"
#include "engine/storage/JsonFieldWriter.h"

#include <fmt/format.h>

namespace engine {
namespace {

// What the first pass leaves for the second: the copies by their original's instance ID, objects
// and components in one map, and the component pairs whose fields are still to be carried over.
struct CloneMap {
    std::unordered_map<int, Object*> byOriginalId;
    std::vector<std::pair<const Component*, Component*>> components;
};

GameObject* CopyTree(const GameObject& original, Scene& scene, Transform* parent, CloneMap& map) {
    GameObject* copy = GameObject::Create(original.Name(), &scene);
    copy->SetTag(original.Tag());
    copy->SetActive(original.ActiveSelf());
    copy->SetSourceTemplate(original.SourceTemplate());
    Transform& t = copy->GetTransform();
    // Parent before pose: the local values set next are then relative to the new parent.
    if (parent) t.SetParent(parent, false);
    t.SetLocalPosition(original.GetTransform().LocalPosition());
    t.SetLocalRotation(original.GetTransform().LocalRotation());
    t.SetLocalScale(original.GetTransform().LocalScale());
    map.byOriginalId[original.GetInstanceID()] = copy;
    for (const auto& component : original.Components()) {
        if (component->IsDestroyed()) continue;
        auto made = ComponentRegistry::Create(component->TypeName());
        if (!made) {
            Log::Error(fmt::format("Cannot copy component '{}' of '{}': the type is not registered.",
                                   component->TypeName(), original.Name()));
            continue;
        }
        made->SetEnabled(component->Enabled());
        Component* raw = copy->AttachComponent(std::move(made));
        map.byOriginalId[component->GetInstanceID()] = raw;
        map.components.emplace_back(component.get(), raw);
    }
    // Destroyed and transient children are left out with everything under them.
    for (Transform* child : original.GetTransform().Children()) {
        const GameObject& c = child->GetGameObject();
        if (!c.IsDestroyed() && !c.IsTransient()) CopyTree(c, scene, &t, map);
    }
    return copy;
}

void CopyFields(const CloneMap& map) {
    auto objectId = [](const Object* o) { return nlohmann::ordered_json(o->GetInstanceID()); };
    auto assetId = [](const Asset* a) { return nlohmann::ordered_json(a->GetInstanceID()); };
    auto resolveObject = [&](const nlohmann::ordered_json& id) -> Object* {
        const int key = id.get<int>();
        auto it = map.byOriginalId.find(key);
        // Say object 12 was copied as 40: a field holding 12 gets object 40, while a field holding
        // 7, which is not in the map, gets object 7 itself, so references out of the tree are
        // kept.
        return it != map.byOriginalId.end() ? it->second : Object::FindByInstanceID(key);
    };
    auto resolveAsset = [](const nlohmann::ordered_json& id) -> std::shared_ptr<Asset> {
        auto* found = dynamic_cast<Asset*>(Object::FindByInstanceID(id.get<int>()));
        // shared_from_this needs an asset already owned by a shared pointer; the copy then joins
        // that ownership rather than starting a second one.
        return found ? std::static_pointer_cast<Asset>(found->shared_from_this()) : nullptr;
    };
    for (const auto& [original, copy] : map.components) {
        nlohmann::ordered_json fields;
        JsonFieldWriter writer(fields, objectId, assetId);
        // The cast is needed because the same VisitFields serves reading and writing, and so is
        // not const; here the writer only takes values out.
        const_cast<Component*>(original)->VisitFields(writer);
        JsonFieldReader reader(fields, resolveObject, resolveAsset);
        copy->VisitFields(reader);
    }
}

// The template as the copies hold it; one not owned by a shared pointer (built on the stack
// by a test) leaves its copies unlinked.
std::shared_ptr<Asset> SharedOf(const Template& source) {
    return std::static_pointer_cast<Asset>(const_cast<Template&>(source).weak_from_this().lock());
}

}  // namespace

GameObject* Instantiator::CloneInto(const GameObject& original, Scene& scene) {
    CloneMap map;
    GameObject* root = CopyTree(original, scene, nullptr, map);
    CopyFields(map);
    return root;
}

GameObject* Instantiator::CloneInto(const Template& source, Scene& scene) {
    if (!source.Root()) return nullptr;
    GameObject* root = CloneInto(*source.Root(), scene);
    // Replaces the link CopyTree took over from the template's own root, which names whatever that
    // root was made from. Inner objects keep theirs.
    root->SetSourceTemplate(SharedOf(source));
    return root;
}

namespace {
// Builds the copy under `parent` (or in the active scene) and awakes it once it is whole.
GameObject* Copy(const GameObject& original, Transform* parent, const glm::vec3* position, const glm::quat* rotation) {
    Runtime& runtime = Runtime::Get();
    // A copy goes into its parent's scene; the active one serves when there is no parent or the
    // parent is in no scene.
    Scene& scene = parent && parent->GetGameObject().GetScene() ? *parent->GetGameObject().GetScene()
                                                                : runtime.Scenes().ActiveOrDefault();
    runtime.BeginBuild();
    CloneMap map;
    GameObject* root = CopyTree(original, scene, parent, map);
    // The world pose is set after parenting and before EndBuild, so creation callbacks already see
    // the object in place. `rotation` must be given whenever `position` is.
    if (position) root->GetTransform().SetPositionAndRotation(*position, *rotation);
    CopyFields(map);
    runtime.EndBuild();
    return root;
}
}  // namespace

GameObject* Instantiator::Instantiate(const GameObject& original, Transform* parent, const glm::vec3& position,
                                      const glm::quat& rotation) {
    return Copy(original, parent, &position, &rotation);
}

GameObject* Instantiator::Instantiate(const GameObject& original, Transform* parent) {
    return Copy(original, parent, nullptr, nullptr);
}

GameObject* Instantiator::Instantiate(const Template& source, Transform* parent, const glm::vec3& position,
                                      const glm::quat& rotation) {
    if (!source.Root()) return nullptr;
    GameObject* root = Instantiate(*source.Root(), parent, position, rotation);
    root->SetSourceTemplate(SharedOf(source));
    return root;
}

GameObject* Instantiator::Instantiate(const Template& source, Transform* parent) {
    if (!source.Root()) return nullptr;
    GameObject* root = Instantiate(*source.Root(), parent);
    root->SetSourceTemplate(SharedOf(source));
    return root;
}

}  // namespace engine
