#pragma once
// Lines a copy of a template up with the template, object by object and component by
// component, so that saving can write the copy as the template plus the fields that differ.
// Made by the scene file saver for one save and dropped after it; it points into the live
// tree and the template's storage, which both outlive it.
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/storage/JsonFieldWriter.h"

namespace engine {

class GameObject;
class Object;
class Template;

class TemplateInstanceMatch {
public:
    // nullopt when the copy has left the template's shape: other components on any object,
    // other children below the root, or a changed name, tag, active flag, pose or enabled
    // flag below the root. The root may have children of its own after the template's.
    static std::optional<TemplateInstanceMatch> Of(GameObject& root, const Template& source);

    GameObject& Root() const { return *_root; }
    const Template& Source() const { return *_source; }
    // The objects and components that the template accounts for (the root's own children
    // after the template's are not among them).
    bool Covers(const Object* object) const { return _counterpart.count(object) != 0; }
    std::size_t TemplateChildCount() const { return _templateChildren; }

    // The fields that differ from the template's, keyed as TemplateInstance::Key, values
    // written through `objectId`/`assetId`. False when one cannot be written: a reference
    // into the copy other than to its root, or a difference on an object or component that
    // a key cannot reach (a later sibling of the same name, a second component of a type).
    bool Overrides(const JsonFieldWriter::ObjectId& objectId, const JsonFieldWriter::AssetId& assetId,
                   nlohmann::ordered_json& out) const;

private:
    struct Pair {
        GameObject* copy;
        const GameObject* original;
        std::string path;
        bool addressable;
    };
    bool Walk(GameObject& copy, const GameObject& original, const std::string& path, bool addressable, bool isRoot);

    GameObject* _root = nullptr;
    const Template* _source = nullptr;
    std::vector<Pair> _pairs;
    std::unordered_map<const Object*, const Object*> _counterpart;
    std::size_t _templateChildren = 0;
};

}  // namespace engine
