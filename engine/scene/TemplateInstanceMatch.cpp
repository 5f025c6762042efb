/*
 * Pairs a copied object tree with its template, then lists the component fields in which the two
 * differ. Of runs Walk, which checks the shape and fills the pair list and the counterpart map.
 * Overrides reads both: it writes each paired component from the two sides in comparable form, and
 * writes those that differ again with the caller's own reference writers. The pairs hold plain
 * pointers, so both trees must stay unchanged between the two calls.
 */
#include "engine/scene/TemplateInstanceMatch.h"

#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/TemplateInstance.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// Both trees go through the same filter, so a transient or destroyed child does not shift the
// pairing by index.
std::vector<GameObject*> SavedChildren(const GameObject& object) {
    std::vector<GameObject*> children;
    for (Transform* child : object.GetTransform().Children()) {
        GameObject& o = child->GetGameObject();
        if (!o.IsTransient() && !o.IsDestroyed()) children.push_back(&o);
    }
    return children;
}

std::vector<Component*> LiveComponents(const GameObject& object) {
    std::vector<Component*> components;
    for (const auto& c : object.Components()) {
        if (!c->IsDestroyed()) components.push_back(c.get());
    }
    return components;
}

// Searches to any depth, so a mark inside a list of references is found too.
bool Holds(const Json& value, const Json& mark) {
    if (value == mark) return true;
    if (value.is_structured()) {
        for (const auto& element : value) {
            if (Holds(element, mark)) return true;
        }
    }
    return false;
}

// Compares local values, so moving the instance's root does not make the objects below it differ.
bool SamePose(const Transform& a, const Transform& b) {
    return a.LocalPosition() == b.LocalPosition() && a.LocalRotation() == b.LocalRotation() &&
           a.LocalScale() == b.LocalScale();
}

}  // namespace

std::optional<TemplateInstanceMatch> TemplateInstanceMatch::Of(GameObject& root, const Template& source) {
    if (!source.Root()) return std::nullopt;
    TemplateInstanceMatch match;
    match._root = &root;
    match._source = &source;
    // A failed walk leaves the match half filled; it is dropped here and never handed out.
    if (!match.Walk(root, *source.Root(), "", true, true)) return std::nullopt;
    return match;
}

bool TemplateInstanceMatch::Walk(GameObject& copy, const GameObject& original, const std::string& path,
                                 bool addressable, bool isRoot) {
    if (copy.Tag() != original.Tag()) return false;
    // The root may have its own name, active flag and pose, but the tag check above holds for it
    // too.
    if (!isRoot && (copy.Name() != original.Name() || copy.ActiveSelf() != original.ActiveSelf() ||
                    !SamePose(copy.GetTransform(), original.GetTransform()))) {
        return false;
    }
    const auto components = LiveComponents(copy);
    const auto originals = LiveComponents(original);
    if (components.size() != originals.size()) return false;
    // Components pair up by position, so the same types in another order count as a changed shape.
    for (std::size_t i = 0; i < components.size(); ++i) {
        if (components[i]->TypeName() != originals[i]->TypeName() ||
            components[i]->Enabled() != originals[i]->Enabled()) {
            return false;
        }
        _counterpart[components[i]] = originals[i];
    }
    _counterpart[&copy] = &original;
    _pairs.push_back({&copy, &original, path, addressable});

    const auto children = SavedChildren(copy);
    const auto originalChildren = SavedChildren(original);
    // With two template children, a root with three passes and its third is left unpaired; an
    // object below the root with three fails.
    if (isRoot ? children.size() < originalChildren.size() : children.size() != originalChildren.size()) return false;
    if (isRoot) _templateChildren = originalChildren.size();
    for (std::size_t i = 0; i < originalChildren.size(); ++i) {
        const std::string& name = originalChildren[i]->Name();
        // A key finds the first child of a name: a later namesake cannot be addressed.
        bool first = !name.empty() && name.find('/') == std::string::npos;
        // Of two siblings named "Lamp" the second gets false. An empty name or one with a slash
        // starts as false, since a path could not spell it.
        for (std::size_t j = 0; first && j < i; ++j) first = originalChildren[j]->Name() != name;
        const std::string childPath = path.empty() ? name : path + "/" + name;
        // Once false, the flag stays false for the whole subtree. The walk still goes on, because
        // an unaddressable object only matters if one of its fields differs.
        if (!Walk(*children[i], *originalChildren[i], childPath, addressable && first, false)) return false;
    }
    return true;
}

bool TemplateInstanceMatch::Overrides(const JsonFieldWriter::ObjectId& objectId, const JsonFieldWriter::AssetId& assetId,
                                      Json& out) const {
    out = Json::object();
    // Both sides written with references by identity, the copy's own objects as their
    // template counterparts, so a field equal to the template's compares equal.
    auto copySide = [this](const Object* target) {
        // A target paired with template object 17 is written as 17. One outside the copy becomes
        // text such as "outside 42", which cannot equal a numeric id, so that field counts as
        // different.
        auto it = _counterpart.find(target);
        return it != _counterpart.end() ? Json(it->second->GetInstanceID()) : Json("outside " + std::to_string(target->GetInstanceID()));
    };
    auto templateSide = [](const Object* target) { return Json(target->GetInstanceID()); };
    auto assetIdentity = [](const Asset* asset) { return Json(asset->GetInstanceID()); };
    // A reference into the copy is marked while writing; only an overridden field that
    // holds one makes the copy unwritable as an instance.
    const Json inner = Json{{"\u0001inner", true}};
    // The root is left out of the marking: a reference to it goes through the caller's writer like
    // one to an outside object.
    auto written = [&](const Object* target) { return target != _root && Covers(target) ? inner : objectId(target); };
    bool writable = true;
    for (const Pair& pair : _pairs) {
        const auto components = LiveComponents(*pair.copy);
        const auto originals = LiveComponents(*pair.original);
        for (std::size_t i = 0; i < components.size(); ++i) {
            Json mine = Json::object();
            Json theirs = Json::object();
            JsonFieldWriter a(mine, copySide, assetIdentity);
            components[i]->VisitFields(a);
            JsonFieldWriter b(theirs, templateSide, assetIdentity);
            originals[i]->VisitFields(b);
            if (mine == theirs) continue;
            bool firstOfType = true;
            // FindComponent returns the first component of a type, so a key cannot reach a second
            // one.
            for (std::size_t j = 0; j < i; ++j) firstOfType = firstOfType && components[j]->TypeName() != components[i]->TypeName();
            if (!pair.addressable || !firstOfType) return false;
            Json values = Json::object();
            // The first two writings serve only to compare; this one gives the values that go into
            // the file.
            JsonFieldWriter c(values, written, assetId);
            components[i]->VisitFields(c);
            for (auto it = mine.begin(); it != mine.end(); ++it) {
                auto other = theirs.find(it.key());
                if (other != theirs.end() && *other == it.value()) continue;
                const Json& value = values[it.key()];
                // Unlike the return above, this lets the loop run on, so later differences are
                // still collected.
                if (Holds(value, inner)) writable = false;
                // A field "text" of Text at "Sign/Title" gets the key "Sign/Title:Text.text"; at
                // the root it is "Text.text".
                out[TemplateInstance::Key(pair.path, components[i]->TypeName(), it.key())] = value;
            }
        }
    }
    return writable;
}

}  // namespace engine
