/*
 * Walks a JSON document in step with the fields an object declares, copying in the values that fit
 * and leaving a plain value untouched when its member is absent or wrong. The Field overloads get
 * their JSON from Take, which looks in the container on top of the level stack; BeginList and
 * BeginRecord push a container, and their End calls pop it. Each level also holds the path used in
 * messages and the names asked for so far, which the closing checks compare with the members
 * present. The document is pointed to, not copied, so it must outlive the reader.
 */
#include "engine/storage/JsonFieldReader.h"

#include <fmt/format.h>

#include "engine/core/Asset.h"
#include "engine/core/ObjectRef.h"
#include "engine/storage/JsonText.h"

namespace engine {

JsonFieldReader::JsonFieldReader(const nlohmann::ordered_json& in, ResolveObject objects, ResolveAsset assets)
    : _objects(std::move(objects)), _assets(std::move(assets)) {
    // The root level has an empty path, so its fields are reported by bare name: "speed", not
    // ".speed".
    _stack.push_back({&in, 0, {}, ""});
    if (!in.is_object()) Fail("", "expected an object of fields");
}

// Path for a container about to be pushed. Take has already moved nextIndex past the element,
// hence the minus one: after the first Take, nextIndex is 1 and the path ends in "[0]".
std::string JsonFieldReader::ChildPath(std::string_view name) const {
    const Level& top = _stack.back();
    // An element of a list is named by its place: "states[0]".
    if (top.node && top.node->is_array()) return fmt::format("{}[{}]", top.path, top.nextIndex - 1);
    return top.path.empty() ? std::string(name) : top.path + "." + std::string(name);
}

void JsonFieldReader::Fail(std::string_view name, std::string_view what) {
    // Later errors are often only the result of the first, so that one is kept.
    if (!_error.empty()) return;
    const Level& top = _stack.back();
    std::string field;
    // A list element visited without a name is reported by its place, as in ChildPath. Before any
    // element was taken there is no place to name, and the list's own path serves.
    if (top.node && top.node->is_array() && name.empty() && top.nextIndex > 0) {
        field = fmt::format("{}[{}]", top.path, top.nextIndex - 1);
    } else {
        field = top.path.empty() ? std::string(name) : name.empty() ? top.path : top.path + "." + std::string(name);
    }
    // Only an error about the root itself has no field to name; it is given as bare text.
    _error = field.empty() ? std::string(what) : fmt::format("field '{}': {}", field, what);
}

const nlohmann::ordered_json* JsonFieldReader::Take(std::string_view name) {
    Level& top = _stack.back();
    if (!top.node) return nullptr;
    if (top.node->is_array()) {
        // In a list the name is ignored and each call hands out the next element. Asking past the
        // end counts as absent, not as an error, even when all fields are required.
        if (top.nextIndex >= top.node->size()) return nullptr;
        return &(*top.node)[top.nextIndex++];
    }
    if (!top.node->is_object()) return nullptr;
    // Noted before the lookup and whatever the value's type, so a declared field is not reported a
    // second time as unknown.
    top.seen.insert(std::string(name));
    auto it = top.node->find(name);
    if (it == top.node->end()) {
        if (_requireAll) Fail(name, "missing");
        return nullptr;
    }
    return &*it;
}

void JsonFieldReader::Field(std::string_view name, bool& value) {
    if (auto* v = Take(name)) {
        if (v->is_boolean()) value = v->get<bool>();
        else Fail(name, "expected true or false");
    }
}

void JsonFieldReader::Field(std::string_view name, std::int32_t& value) {
    if (auto* v = Take(name)) {
        // Unsigned numbers are read as such: a huge one must not wrap round into the range.
        const bool fits = v->is_number_unsigned()   ? v->get<std::uint64_t>() <= INT32_MAX
                          : v->is_number_integer() ? v->get<std::int64_t>() >= INT32_MIN &&
                                                         v->get<std::int64_t>() <= INT32_MAX
                                                   : false;
        if (fits) {
            value = static_cast<std::int32_t>(v->get<std::int64_t>());
        } else {
            Fail(name, "expected a whole number (32-bit)");
        }
    }
}

void JsonFieldReader::Field(std::string_view name, float& value) {
    if (auto* v = Take(name)) {
        if (JsonText::IsFloat(*v)) value = v->get<float>();
        else if (v->is_number()) Fail(name, "expected a number within the float range");
        else Fail(name, "expected a number");
    }
}

void JsonFieldReader::Field(std::string_view name, std::string& value) {
    if (auto* v = Take(name)) {
        if (v->is_string()) value = v->get<std::string>();
        else Fail(name, "expected a text");
    }
}

template <int N, class V>
void JsonFieldReader::Floats(std::string_view name, V& value) {
    // The shape is checked first, then the range, and only then is anything copied, so a list with
    // one bad number leaves the whole vector as it was instead of half replaced.
    if (auto* v = Take(name)) {
        bool ok = v->is_array() && v->size() == N;
        for (int i = 0; ok && i < N; ++i) ok = (*v)[i].is_number();
        if (!ok) return Fail(name, fmt::format("expected a list of {} numbers", N));
        for (int i = 0; i < N; ++i) {
            if (!JsonText::IsFloat((*v)[i])) return Fail(name, "expected numbers within the float range");
        }
        for (int i = 0; i < N; ++i) value[i] = (*v)[i].template get<float>();
    }
}

void JsonFieldReader::Field(std::string_view name, glm::vec2& value) { Floats<2>(name, value); }
void JsonFieldReader::Field(std::string_view name, glm::vec3& value) { Floats<3>(name, value); }
void JsonFieldReader::Field(std::string_view name, glm::vec4& value) { Floats<4>(name, value); }
void JsonFieldReader::Field(std::string_view name, glm::quat& value) {
    // Starts from the current value, so an absent or refused list writes the same rotation back.
    // The file order is x, y, z, w, while the glm constructor takes w first.
    glm::vec4 raw(value.x, value.y, value.z, value.w);
    Floats<4>(name, raw);
    value = glm::quat(raw.w, raw.x, raw.y, raw.z);
}

void JsonFieldReader::Field(std::string_view name, ObjectRefBase& value) {
    auto* v = Take(name);
    if (!v) return;
    // An explicit null clears the reference, unlike an absent member, which leaves it as it is.
    if (v->is_null()) {
        value.SetObject(nullptr);
        return;
    }
    // With no resolver given, a reference other than null is an error.
    Object* target = _objects ? _objects(*v) : nullptr;
    if (!target) return Fail(name, fmt::format("reference {} does not name an object here", v->dump()));
    if (!value.SetObject(target)) return Fail(name, fmt::format("reference {} is of the wrong type", v->dump()));
}

void JsonFieldReader::Field(std::string_view name, AssetRefBase& value) {
    auto* v = Take(name);
    if (!v) return;
    if (v->is_null()) {
        value.SetAsset(nullptr);
        return;
    }
    // Same order as for objects: null clears, then the asset must load, then the reference must
    // accept its type.
    auto asset = _assets ? _assets(*v) : nullptr;
    if (!asset) return Fail(name, fmt::format("asset {} could not be loaded", v->dump()));
    if (!value.SetAsset(asset)) return Fail(name, fmt::format("asset {} is of the wrong type", v->dump()));
}

// Returns true only when a level was pushed, so EndList must be called after true and not after
// false. On false, count keeps the caller's value.
bool JsonFieldReader::BeginList(std::string_view name, std::size_t& count) {
    auto* v = Take(name);
    if (!v) return false;
    if (!v->is_array()) {
        Fail(name, "expected a list");
        return false;
    }
    count = v->size();
    // Built before the push, while the parent is still on top of the stack; afterwards ChildPath
    // would take the new list for its own parent.
    std::string path = ChildPath(name);
    _stack.push_back({v, 0, {}, std::move(path)});
    return true;
}

void JsonFieldReader::EndList() { _stack.pop_back(); }

// Pairs with EndRecord under the same rule as lists: close it only after true.
bool JsonFieldReader::BeginRecord(std::string_view name) {
    auto* v = Take(name);
    if (!v) return false;
    if (!v->is_object()) {
        Fail(name, "expected an object");
        return false;
    }
    std::string path = ChildPath(name);
    _stack.push_back({v, 0, {}, std::move(path)});
    return true;
}

void JsonFieldReader::EndRecord() {
    // Unknown members of a nested record are as wrong as those of the top object.
    Level& top = _stack.back();
    for (auto it = top.node->begin(); it != top.node->end(); ++it) {
        if (!top.seen.count(it.key())) {
            Fail(it.key(), "no such field");
            break;
        }
    }
    // Popped only after the check, since Fail takes the path from the top of the stack: a stray
    // "sped" in the first state is reported as "states[0].sped".
    _stack.pop_back();
}

// Does for the root what EndRecord does for nested records. Fail reads the path from the top of
// the stack, so every list and record must be closed by now.
void JsonFieldReader::CheckUnknownMembers() {
    Level& top = _stack.front();
    // Only objects have keys; asking an array's iterator for one throws.
    if (!top.node || !top.node->is_object()) return;
    for (auto it = top.node->begin(); it != top.node->end(); ++it) {
        if (!top.seen.count(it.key())) {
            Fail(it.key(), "no such field");
            return;
        }
    }
}

}  // namespace engine
