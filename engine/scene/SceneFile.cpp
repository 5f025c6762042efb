/*
 * Turns scene documents into objects and objects back into documents. Loader works in two passes:
 * the first builds the objects and components, claims their ids and sets field blocks aside, and
 * the second reads those blocks once every id is known. Its first error stops it, and Load then
 * takes out whatever it had created. Saver runs AssignIds, which picks the template copies that
 * can stay instances and numbers what is referenced, and only then Write, which leaves out what
 * the loader would supply by itself.
 */
#include "engine/scene/SceneFile.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

#include <fmt/format.h>

#include "engine/core/Asset.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/scene/Instantiator.h"
#include "engine/scene/Template.h"
#include "engine/scene/TemplateInstance.h"
#include "engine/scene/TemplateInstanceMatch.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/JsonFieldReader.h"
#include "engine/storage/JsonFieldWriter.h"
#include "engine/storage/JsonText.h"
#include "engine/storage/Resources.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// Members outside these lists are refused, so a misspelt "postion" is an error and not a value
// silently ignored. A member added to the format has to be added here as well as to the code that
// reads it.
const std::set<std::string, std::less<>> OBJECT_MEMBERS = {"id",       "name",  "tag",        "active",  "position",
                                                           "rotation", "scale", "components", "children"};
const std::set<std::string, std::less<>> COMPONENT_MEMBERS = {"id", "type", "enabled", "fields"};
// No "tag" or "components" here: an instance takes both from its template, and changes component
// fields only through "overrides".
const std::set<std::string, std::less<>> INSTANCE_MEMBERS = {"id",    "name",     "template",  "active",  "position",
                                                             "rotation", "scale", "overrides", "children"};
constexpr std::string_view TEMPLATE_PREFIX = "templates/";

// A block of fields held back until every id is claimed. `where` is the place as an error message
// names it, worked out while the entry is at hand.
struct PendingFields {
    Component* component;
    Json fields;
    std::string where;
};

// Good for one Run: the claimed ids, pending fields and first error stay in the members. It does
// not clean up after a failure; the caller does that from Created().
class Loader {
public:
    Loader(std::string_view fileName, Scene& scene) : _file(fileName), _scene(scene) {}

    // `roots` fills as the file goes, so after false it may hold objects of the refused file; Load
    // passes a list of its own for that reason. An empty "objects" list is valid and builds
    // nothing.
    bool Run(const Json& document, std::vector<GameObject*>* roots) {
        if (!document.is_object()) return Fail("", "the file must hold an object with an \"objects\" list");
        for (auto it = document.begin(); it != document.end(); ++it) {
            if (it.key() != "objects") return Fail("", fmt::format("unknown member '{}'", it.key()));
        }
        auto objects = document.find("objects");
        if (objects == document.end() || !objects->is_array()) return Fail("", "\"objects\" must be a list");
        for (const auto& entry : *objects) {
            GameObject* root = Build(entry, nullptr);
            if (!root) return false;
            if (roots) roots->push_back(root);
        }
        return ReadFields();
    }

    const std::vector<GameObject*>& Created() const { return _created; }
    const std::string& Error() const { return _error; }

private:
    // Keeps the first message and returns false, so a bool method can return it straight and a
    // pointer method writes `return Fail(...), nullptr`. `what` comes without a full stop, which
    // is added here.
    bool Fail(const std::string& where, const std::string& what) {
        if (_error.empty()) {
            _error = where.empty() ? fmt::format("Scene file {}: {}.", _file, what)
                                   : fmt::format("Scene file {}: {}: {}.", _file, where, what);
        }
        return false;
    }

    // Ids are optional, run from 1 to 2147483647 and are shared by objects and components, so an
    // object and a component cannot both be 5. Zero stays free because the saver reads a file id
    // of 0 as having none.
    bool ClaimId(const Json& entry, const std::string& where, Object& object) {
        auto id = entry.find("id");
        if (id == entry.end()) return true;
        if (!id->is_number_integer() || id->get<long long>() < 1 || id->get<long long>() > INT32_MAX) {
            return Fail(where, "\"id\" must be a whole number of 1 or more");
        }
        const int value = static_cast<int>(id->get<long long>());
        if (!_byId.emplace(value, &object).second) return Fail(where, fmt::format("id {} is used twice", value));
        object.SetFileId(value);
        return true;
    }

    // A missing member counts as success and leaves `out` as the caller set it. Nothing is written
    // until all N entries have passed, so `out` never holds half a list: [1, 2] for three floats
    // is refused with `out` untouched.
    template <int N>
    bool ReadFloats(const Json& entry, const char* member, const std::string& where, float* out) {
        auto it = entry.find(member);
        if (it == entry.end()) return true;
        bool ok = it->is_array() && it->size() == N;
        for (int i = 0; ok && i < N; ++i) ok = (*it)[i].is_number();
        if (!ok) return Fail(where, fmt::format("\"{}\" must be a list of {} numbers", member, N));
        for (int i = 0; i < N; ++i) {
            // Checked before get<float>, as converting a double beyond the float range is
            // undefined.
            if (!JsonText::IsFloat((*it)[i])) {
                return Fail(where, fmt::format("\"{}\" holds a number beyond the float range", member));
            }
        }
        for (int i = 0; i < N; ++i) out[i] = (*it)[i].get<float>();
        return true;
    }

    // Builds one entry and, by recursion, its children; nullptr means the error is already set and
    // the whole load stops. Component fields are only queued here. An entry with "template" goes
    // to BuildInstance, also when it is a child.
    GameObject* Build(const Json& entry, Transform* parent) {
        if (!entry.is_object()) return Fail("", "each object must be a JSON object"), nullptr;
        if (entry.contains("template")) return BuildInstance(entry, parent);
        std::string name = "GameObject";
        if (auto it = entry.find("name"); it != entry.end()) {
            if (!it->is_string()) return Fail("", "an object's \"name\" must be a text"), nullptr;
            name = it->get<std::string>();
        }
        std::string where = fmt::format("object '{}'", name);
        // dump() prints whatever the id holds, so the message can point at the object even when
        // the id itself turns out to be wrong.
        if (auto it = entry.find("id"); it != entry.end()) where += fmt::format(" (id {})", it->dump());
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            if (!OBJECT_MEMBERS.count(it.key())) return Fail(where, fmt::format("unknown member '{}'", it.key())), nullptr;
        }
        GameObject* object = GameObject::Create(name, &_scene);
        // Recorded before the next check can fail, so Discard still finds a refused file's
        // half-made object.
        _created.push_back(object);
        if (!ClaimId(entry, where, *object)) return nullptr;
        if (auto it = entry.find("tag"); it != entry.end()) {
            if (!it->is_string()) return Fail(where, "\"tag\" must be a text"), nullptr;
            object->SetTag(it->get<std::string>());
        }
        if (!ReadActiveAndPose(entry, where, *object, parent)) return nullptr;

        if (auto it = entry.find("components"); it != entry.end()) {
            if (!it->is_array()) return Fail(where, "\"components\" must be a list"), nullptr;
            for (const auto& c : *it) {
                if (!AddComponent(c, *object, where)) return nullptr;
            }
        }
        if (auto it = entry.find("children"); it != entry.end()) {
            if (!it->is_array()) return Fail(where, "\"children\" must be a list"), nullptr;
            for (const auto& child : *it) {
                if (!Build(child, &object->GetTransform())) return nullptr;
            }
        }
        return object;
    }

    // Every object of a tree built in one go, so a refused file leaves none of them behind.
    void Track(GameObject& object) {
        _created.push_back(&object);
        for (Transform* child : object.GetTransform().Children()) Track(child->GetGameObject());
    }

    // A template instance: a copy of the template's tree, then what the entry sets on its
    // root, then the overridden fields (read with the others, once every id is known), then
    // the entry's own extra children under the root.
    GameObject* BuildInstance(const Json& entry, Transform* parent) {
        // Never end(): Build comes here only when the entry has "template".
        const auto reference = entry.find("template");
        std::string where = "object";
        if (auto it = entry.find("name"); it != entry.end() && it->is_string()) {
            where = fmt::format("object '{}'", it->get<std::string>());
        } else if (reference->is_string()) {
            where = fmt::format("object from {}", reference->get<std::string>());
        }
        if (auto it = entry.find("id"); it != entry.end()) where += fmt::format(" (id {})", it->dump());
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            if (!INSTANCE_MEMBERS.count(it.key())) {
                return Fail(where, fmt::format("unknown member '{}' of a template instance", it.key())), nullptr;
            }
        }
        if (!reference->is_string() || !reference->get<std::string>().starts_with(TEMPLATE_PREFIX)) {
            return Fail(where, fmt::format("\"template\" must name a template like \"templates/Door\", not {}",
                                           reference->dump())),
                   nullptr;
        }
        const std::string ref = reference->get<std::string>();
        std::string problem;
        // "templates/Door" loads as "Door"; the prefix test above makes the substr valid.
        auto source = Template::Load(std::string_view(ref).substr(TEMPLATE_PREFIX.size()), problem);
        if (!source || !source->Root()) {
            // This matches the wording of the message from Template::Load, so the two must change
            // together. In the other case the final full stop is dropped, as the text goes inside
            // brackets and Fail adds its own.
            if (problem.ends_with(": not found.")) return Fail(where, fmt::format("unknown template '{}'", ref)), nullptr;
            if (!problem.empty() && problem.back() == '.') problem.pop_back();
            return Fail(where, fmt::format("template '{}' does not load ({})", ref, problem)), nullptr;
        }
        // The clone comes with the template's field values already in it, so only the overrides
        // are left to read.
        GameObject* object = Instantiator::CloneInto(*source, _scene);
        Track(*object);
        // The id names the instance's root; its inner objects get none, since cloning does not
        // copy file ids.
        if (!ClaimId(entry, where, *object)) return nullptr;
        if (auto it = entry.find("name"); it != entry.end()) {
            if (!it->is_string()) return Fail(where, "an object's \"name\" must be a text"), nullptr;
            object->SetName(it->get<std::string>());
        }
        if (!ReadActiveAndPose(entry, where, *object, parent)) return nullptr;
        // Targets are looked up before the entry's own children are added, so a key's path can
        // lead only to the template's objects.
        if (auto it = entry.find("overrides"); it != entry.end()) {
            if (!it->is_object()) return Fail(where, "\"overrides\" must be an object of \"CHILD/PATH:Component.field\" keys"), nullptr;
            for (auto o = it->begin(); o != it->end(); ++o) {
                if (!AddOverride(*object, ref, o.key(), o.value(), where)) return nullptr;
            }
        }
        if (auto it = entry.find("children"); it != entry.end()) {
            if (!it->is_array()) return Fail(where, "\"children\" must be a list"), nullptr;
            for (const auto& child : *it) {
                // Extra children land after the template's own. The saver tells the two apart by
                // this order, counting TemplateChildCount from the front.
                if (!Build(child, &object->GetTransform())) return nullptr;
            }
        }
        return object;
    }

    // The active flag, the parent and the local pose of an object entry, plain or an instance.
    // What the entry leaves out stays as the object has it: a new object's identity pose, or
    // the pose an instance's template gave it.
    bool ReadActiveAndPose(const Json& entry, const std::string& where, GameObject& object, Transform* parent) {
        if (auto it = entry.find("active"); it != entry.end()) {
            if (!it->is_boolean()) return Fail(where, "\"active\" must be true or false");
            object.SetActive(it->get<bool>());
        }
        Transform& t = object.GetTransform();
        if (parent) t.SetParent(parent, false);
        // The read starts from the present pose, so a missing "position" or "scale" writes back
        // the same value. The angles have no such start: they begin at zero and are set only if
        // given, or a template's rotation would be wiped out.
        glm::vec3 position = t.LocalPosition(), euler(0.0f), scale = t.LocalScale();
        if (!ReadFloats<3>(entry, "position", where, &position.x) || !ReadFloats<3>(entry, "rotation", where, &euler.x) ||
            !ReadFloats<3>(entry, "scale", where, &scale.x)) {
            return false;
        }
        t.SetLocalPosition(position);
        if (entry.contains("rotation")) t.SetLocalEulerAngles(euler);
        t.SetLocalScale(scale);
        return true;
    }

    // For "Panel/Title:Text.color" the path is "Panel/Title", the component "Text" and the field
    // "color"; with no path the component is looked for on the root. The lookup happens now, while
    // the value waits for the second pass.
    bool AddOverride(GameObject& root, const std::string& reference, const std::string& key, const Json& value,
                     const std::string& owner) {
        const std::string where = fmt::format("{}, override '{}'", owner, key);
        const auto address = TemplateInstance::ParseKey(key);
        if (!address) return Fail(where, "write the key as CHILD/PATH:Component.field, or Component.field for the root");
        GameObject* target = TemplateInstance::FindChild(root, address->path);
        if (!target) return Fail(where, fmt::format("{} has no child '{}'", reference, address->path));
        Component* component = TemplateInstance::FindComponent(*target, address->component);
        if (!component) {
            return Fail(where, fmt::format("no component '{}' on {}", address->component,
                                           address->path.empty() ? "the root" : fmt::format("'{}'", address->path)));
        }
        // Each override becomes a block of one field, {"color": value}, so it is read like any
        // component's fields and an error names the one key.
        _pending.push_back({component, Json{{address->field, value}}, where});
        return true;
    }

    bool AddComponent(const Json& entry, GameObject& object, const std::string& owner) {
        if (!entry.is_object()) return Fail(owner, "each component must be a JSON object");
        auto type = entry.find("type");
        if (type == entry.end() || !type->is_string()) return Fail(owner, "a component needs a \"type\" text");
        const std::string typeName = type->get<std::string>();
        const std::string where = fmt::format("{}, component '{}'", owner, typeName);
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            if (!COMPONENT_MEMBERS.count(it.key())) return Fail(where, fmt::format("unknown member '{}'", it.key()));
        }
        auto component = ComponentRegistry::Create(typeName);
        if (!component) return Fail(where, "no such component type");
        // The object owns the component from here on; `raw` is what the pending block keeps to
        // fill it later.
        Component* raw = object.AttachComponent(std::move(component));
        if (!ClaimId(entry, where, *raw)) return false;
        if (auto it = entry.find("enabled"); it != entry.end()) {
            if (!it->is_boolean()) return Fail(where, "\"enabled\" must be true or false");
            raw->SetEnabled(it->get<bool>());
        }
        if (auto it = entry.find("fields"); it != entry.end()) {
            if (!it->is_object()) return Fail(where, "\"fields\" must be an object");
            _pending.push_back({raw, *it, where});
        }
        return true;
    }

    // Second pass: every object exists now, so references resolve in any order.
    bool ReadFields() {
        auto resolveObject = [this](const Json& id) -> Object* {
            if (!id.is_number_integer()) return nullptr;
            // Only ids claimed by this file count, so a file cannot reference objects of another
            // scene.
            auto it = _byId.find(static_cast<int>(id.get<long long>()));
            return it == _byId.end() ? nullptr : it->second;
        };
        auto resolveAsset = [](const Json& ref) -> std::shared_ptr<Asset> {
            return ref.is_string() ? Resources::LoadReference(ref.get<std::string>()) : nullptr;
        };
        for (const auto& p : _pending) {
            JsonFieldReader reader(p.fields, resolveObject, resolveAsset);
            p.component->VisitFields(reader);
            // The reader learns the field names from the visit, so members the component does not
            // have can be told only afterwards.
            reader.CheckUnknownMembers();
            if (!reader.Ok()) return Fail(p.where, reader.Error());
        }
        return true;
    }

    std::string _file;
    Scene& _scene;
    // Every object built, children and template parts included, not just the roots.
    std::vector<GameObject*> _created;
    std::unordered_map<int, Object*> _byId;
    std::vector<PendingFields> _pending;
    std::string _error;
};

// Takes a refused file's objects out again. In a live scene they go through the normal
// teardown (they never woke, so no callback runs); template storage just lets them go.
void Discard(Scene& scene, const std::vector<GameObject*>& created) {
    if (scene.IsPrototype()) {
        for (GameObject* object : created) scene.Discard(object);
        return;
    }
    Runtime& runtime = Runtime::Get();
    for (GameObject* object : created) {
        // A child that failed before it was attached, say by a bad "tag", has no parent and must
        // be asked for by itself; the attached ones go with their root. That is why the list holds
        // every object and not just the file's top entries.
        if (!object->GetTransform().Parent()) runtime.RequestDestroy(*object);
    }
    // Carried out at once rather than left for later, so the refused objects do not linger after
    // Load returns.
    runtime.ProcessDestroys();
}

// Works on one set of roots. AssignIds fills the ids, the instances and the in-scene set that
// Write relies on; a Write before it would turn every object reference into null and write no
// instances.
struct Saver {
    std::map<const Object*, int> ids;
    // Starts at 1, the lowest id the loader takes.
    int nextId = 1;

    // Gives the known id or hands out the next one. With file ids 3 and 7 kept, nextId is 8, so
    // the first new target gets 8, and asking again for it gives 8.
    int IdOf(const Object* object) {
        auto it = ids.find(object);
        if (it != ids.end()) return it->second;
        const int id = nextId++;
        ids[object] = id;
        return id;
    }

    // Parents before children, in sibling order. Transient children are skipped with their
    // subtrees, but `object` itself is not tested, so a transient root has to be left out by the
    // caller.
    static void Walk(GameObject& object, const std::function<void(GameObject&)>& fn) {
        fn(object);
        for (Transform* child : object.GetTransform().Children()) {
            if (!child->GetGameObject().IsTransient()) Walk(child->GetGameObject(), fn);
        }
    }

    // Decides which template copies are written as instances: those still in the template's
    // shape whose inner objects nothing outside them references (a key addresses fields, not
    // objects). Refusing one can expose references from its inner objects, so it repeats
    // until no more are refused.
    void PlanInstances(const std::vector<GameObject*>& roots) {
        std::set<const GameObject*> refused;
        // Ends because a refused root is no longer among the instances: each further round has
        // refused at least one new object, and there are finitely many.
        for (;;) {
            _instances.clear();
            for (GameObject* root : roots) FindInstances(*root, refused);
            const auto referenced = Referenced(roots);
            bool changed = false;
            for (const auto& [root, match] : _instances) {
                for (const Object* target : referenced) {
                    // A reference to the root is fine, for its entry can carry an id. Anything
                    // else the match covers has no entry of its own to hold one, so the copy is
                    // written in full instead.
                    if (target != root && match.Covers(target)) {
                        refused.insert(root);
                        changed = true;
                        break;
                    }
                }
            }
            if (!changed) return;
        }
    }

    // An object becomes an instance when its template has a reference to write, its tree still
    // matches and its differences can be written as overrides. Failing any of these, it is written
    // in full and its children get their own chance.
    void FindInstances(GameObject& object, const std::set<const GameObject*>& refused) {
        auto source = std::dynamic_pointer_cast<Template>(object.SourceTemplate());
        if (source && !refused.count(&object) && !Resources::ReferenceOf(*source).empty()) {
            if (auto match = TemplateInstanceMatch::Of(object, *source)) {
                Json scratch;
                const auto nowhere = [](const Object*) { return Json(0); };
                const auto noAsset = [](const Asset*) { return Json(nullptr); };
                // A trial run: only the answer matters, whether the overrides can be written. No
                // ids are handed out yet, so the callbacks give dummy values and the output is
                // dropped.
                if (match->Overrides(nowhere, noAsset, scratch)) {
                    // Taken before the next line moves `match` away.
                    const std::size_t own = match->TemplateChildCount();
                    _instances.emplace(&object, std::move(*match));
                    const auto& children = object.GetTransform().Children();
                    std::size_t index = 0;
                    for (Transform* child : children) {
                        GameObject& c = child->GetGameObject();
                        if (c.IsTransient()) continue;
                        // Only children past the template's own are searched: with 2 of those and
                        // 4 saved children, the ones at 0 and 1 belong to the instance, and 2 and
                        // 3 are looked at. Transient ones do not count.
                        if (index++ >= own) FindInstances(c, refused);
                    }
                    return;
                }
            }
        }
        for (Transform* child : object.GetTransform().Children()) {
            if (!child->GetGameObject().IsTransient()) FindInstances(child->GetGameObject(), refused);
        }
    }

    // What the saved file will reference: fields of everything written in full, and the
    // overrides of the instances.
    std::set<const Object*> Referenced(const std::vector<GameObject*>& roots) {
        std::set<const Object*> referenced;
        // Nothing is saved here. The writer calls back for the object references it meets, and the
        // callback records the target; the 0 only fills the scratch output.
        const auto note = [&](const Object* target) {
            referenced.insert(target);
            return Json(0);
        };
        const auto noAsset = [](const Asset*) { return Json(nullptr); };
        for (GameObject* root : roots) {
            Walk(*root, [&](GameObject& o) {
                // Comes before the covered test, because an instance's root is covered by its own
                // instance and would return without its overrides being noted.
                if (auto it = _instances.find(&o); it != _instances.end()) {
                    Json scratch;
                    it->second.Overrides(note, noAsset, scratch);
                }
                if (CoveredByInstance(o)) return;
                for (auto& c : o.Components()) {
                    Json scratch;
                    JsonFieldWriter collect(scratch, note, noAsset);
                    c->VisitFields(collect);
                }
            });
        }
        return referenced;
    }

    // Part of an instance's template tree (its root included): written by the instance.
    bool CoveredByInstance(const GameObject& object) const {
        // The nearest instance at or above the object decides. Instances nest only through extra
        // children, which the outer one does not cover, so no ancestor beyond it needs asking.
        for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
            auto it = _instances.find(&t->GetGameObject());
            if (it != _instances.end()) return it->second.Covers(&object);
        }
        return false;
    }

    // The order matters: the instances decide what may hold an id, the file ids are taken over
    // next, and new ones start above the highest of them.
    void AssignIds(const std::vector<GameObject*>& roots) {
        PlanInstances(roots);
        std::set<const Object*> inScene;
        for (GameObject* root : roots) {
            Walk(*root, [&](GameObject& o) {
                inScene.insert(&o);
                // An instance's root keeps its id, since its entry can hold one; its components
                // and inner objects cannot. Ids from the file are kept even when nothing
                // references them now.
                const bool covered = CoveredByInstance(o) && !_instances.count(&o);
                if (o.FileId() && !covered) ids[&o] = o.FileId();
                for (auto& c : o.Components()) {
                    inScene.insert(c.get());
                    if (c->FileId() && !CoveredByInstance(o)) ids[c.get()] = c->FileId();
                }
            });
        }
        const auto referenced = Referenced(roots);
        for (auto& [object, id] : ids) nextId = std::max(nextId, id + 1);
        // New ids only for what is referenced, in walk order so the result is stable.
        for (GameObject* root : roots) {
            Walk(*root, [&](GameObject& o) {
                if (referenced.count(&o)) IdOf(&o);
                for (auto& c : o.Components()) {
                    if (referenced.count(c.get())) IdOf(c.get());
                }
            });
        }
        _inScene = std::move(inScene);
    }

    // Fields that hold what a new component of the type holds are left out: files say only
    // what a designer set.
    static void OmitDefaults(const Component& component, Json& fields) {
        // Both sides are compared as the JSON they would be saved as. A field set to its default
        // is thus not written, and a later change of that default in the code reaches objects
        // already saved. An unregistered type keeps all its fields.
        auto fresh = ComponentRegistry::Create(component.TypeName());
        if (!fresh) return;
        Json defaults = Json::object();
        JsonFieldWriter writer(
            defaults, [](const Object*) { return Json(nullptr); }, [](const Asset*) { return Json(nullptr); });
        fresh->VisitFields(writer);
        for (auto it = defaults.begin(); it != defaults.end(); ++it) {
            auto field = fields.find(it.key());
            if (field != fields.end() && *field == it.value()) fields.erase(field);
        }
    }

    // A target outside the saved roots, or a transient one, is written as null, since no id in
    // this file could name it.
    Json ObjectId(const Object* target) { return _inScene.count(target) ? Json(IdOf(target)) : Json(nullptr); }
    static Json AssetId(const Asset* asset) {
        // An asset with no reference to write becomes null.
        std::string ref = Resources::ReferenceOf(*asset);
        return ref.empty() ? Json(nullptr) : Json(ref);
    }
    static Json Vec(const glm::vec3& v) { return Json{JsonText::Float(v.x), JsonText::Float(v.y), JsonText::Float(v.z)}; }

    // The template, what differs on the root, the overridden fields, then the root's own
    // children after the template's.
    Json WriteInstance(const TemplateInstanceMatch& match) {
        GameObject& object = match.Root();
        const GameObject& original = *match.Source().Root();
        Json out = Json::object();
        if (auto it = ids.find(&object); it != ids.end()) out["id"] = it->second;
        // This and the values below are compared with the template's root and left out when equal,
        // as the loader keeps the cloned value for a missing member.
        if (object.Name() != original.Name()) out["name"] = object.Name();
        out["template"] = Resources::ReferenceOf(match.Source());
        // Written with its value, not just when false: an instance may be active where the
        // template's root is not.
        if (object.ActiveSelf() != original.ActiveSelf()) out["active"] = object.ActiveSelf();
        const Transform& t = object.GetTransform();
        const Transform& o = original.GetTransform();
        if (t.LocalPosition() != o.LocalPosition()) out["position"] = Vec(t.LocalPosition());
        // The quaternions are compared and the angles written, since one rotation can have several
        // sets of angles.
        if (t.LocalRotation() != o.LocalRotation()) out["rotation"] = Vec(t.LocalEulerAngles());
        if (t.LocalScale() != o.LocalScale()) out["scale"] = Vec(t.LocalScale());
        Json overrides;
        match.Overrides([this](const Object* target) { return ObjectId(target); }, AssetId, overrides);
        if (!overrides.empty()) out["overrides"] = std::move(overrides);
        Json children = Json::array();
        std::size_t index = 0;
        for (Transform* child : t.Children()) {
            if (child->GetGameObject().IsTransient()) continue;
            // The template's own children are made by the clone on load; writing them here too
            // would double them.
            if (index++ >= match.TemplateChildCount()) children.push_back(Write(child->GetGameObject()));
        }
        if (!children.empty()) out["children"] = std::move(children);
        return out;
    }

    // Mirrors Build: what is left out is what a new object has anyway, namely the "Untagged" tag,
    // the active flag and the identity pose. The name is always written, though the loader could
    // do without it.
    Json Write(GameObject& object) {
        if (auto it = _instances.find(&object); it != _instances.end()) return WriteInstance(it->second);
        Json out = Json::object();
        if (auto it = ids.find(&object); it != ids.end()) out["id"] = it->second;
        out["name"] = object.Name();
        if (object.Tag() != "Untagged") out["tag"] = object.Tag();
        if (!object.ActiveSelf()) out["active"] = false;
        const Transform& t = object.GetTransform();
        auto vec = [](const glm::vec3& v) {
            return Json{JsonText::Float(v.x), JsonText::Float(v.y), JsonText::Float(v.z)};
        };
        if (t.LocalPosition() != glm::vec3(0.0f)) out["position"] = vec(t.LocalPosition());
        const glm::vec3 euler = t.LocalEulerAngles();
        if (t.LocalRotation() != glm::quat(1, 0, 0, 0)) out["rotation"] = vec(euler);
        if (t.LocalScale() != glm::vec3(1.0f)) out["scale"] = vec(t.LocalScale());
        if (!object.Components().empty()) {
            Json list = Json::array();
            for (auto& c : object.Components()) {
                Json entry = Json::object();
                if (auto it = ids.find(c.get()); it != ids.end()) entry["id"] = it->second;
                entry["type"] = c->TypeName();
                if (!c->Enabled()) entry["enabled"] = false;
                Json fields = Json::object();
                JsonFieldWriter writer(
                    fields,
                    [&](const Object* target) { return _inScene.count(target) ? Json(IdOf(target)) : Json(nullptr); },
                    [](const Asset* asset) {
                        std::string ref = Resources::ReferenceOf(*asset);
                        return ref.empty() ? Json(nullptr) : Json(ref);
                    });
                c->VisitFields(writer);
                // Has to follow the visit, which fills `fields`; a component left with none gets
                // no "fields" member.
                OmitDefaults(*c, fields);
                if (!fields.empty()) entry["fields"] = std::move(fields);
                list.push_back(std::move(entry));
            }
            out["components"] = std::move(list);
        }
        Json children = Json::array();
        for (Transform* child : t.Children()) {
            if (!child->GetGameObject().IsTransient()) children.push_back(Write(child->GetGameObject()));
        }
        if (!children.empty()) out["children"] = std::move(children);
        return out;
    }

    // The objects and components under the saved roots, transient children left out. Set at the
    // end of AssignIds.
    std::set<const Object*> _inScene;
    // Keyed by the instance's root and rebuilt on each planning round.
    std::map<const GameObject*, TemplateInstanceMatch> _instances;
};

}  // namespace

bool SceneFile::Load(const nlohmann::ordered_json& document, std::string_view fileName, Scene& scene,
                     std::string& error, std::vector<GameObject*>* roots) {
    Loader loader(fileName, scene);
    // The caller's `roots` gets the objects only on success, added after what it already holds; a
    // refusal leaves it untouched, so it never points at discarded objects.
    std::vector<GameObject*> built;
    if (loader.Run(document, &built)) {
        if (roots) roots->insert(roots->end(), built.begin(), built.end());
        return true;
    }
    error = loader.Error();
    Discard(scene, loader.Created());
    return false;
}

// `path` is what is opened, `fileName` what the messages call it. A file that cannot be read or
// parsed fails before the scene is touched.
bool SceneFile::LoadFile(const std::string& path, std::string_view fileName, Scene& scene, std::string& error,
                         std::vector<GameObject*>* roots) {
    bool missing = false;
    auto text = AtomicFile::Read(path, &missing);
    if (!text) {
        error = fmt::format("Scene file {}: {}.", fileName, missing ? "not found" : "cannot be read");
        return false;
    }
    auto document = nlohmann::ordered_json::parse(*text, nullptr, false);
    if (document.is_discarded()) {
        error = fmt::format("Scene file {}: not valid JSON.", fileName);
        return false;
    }
    return Load(document, fileName, scene, error, roots);
}

// The roots are planned and numbered together, so references between them are kept, while one to
// an object outside them is saved as null. Transient roots must be taken out beforehand.
nlohmann::ordered_json SceneFile::Save(const std::vector<GameObject*>& roots) {
    Saver saver;
    saver.AssignIds(roots);
    Json objects = Json::array();
    for (GameObject* root : roots) objects.push_back(saver.Write(*root));
    return Json{{"objects", std::move(objects)}};
}

nlohmann::ordered_json SceneFile::Save(const Scene& scene) {
    std::vector<GameObject*> roots;
    scene.GetRootGameObjects(roots);
    // Needed because Walk and Write skip transient children but take the roots as given.
    std::erase_if(roots, [](const GameObject* root) { return root->IsTransient(); });
    return Save(roots);
}

std::string SceneFile::SaveText(const Scene& scene) { return JsonText::Format(Save(scene)); }

}  // namespace engine
