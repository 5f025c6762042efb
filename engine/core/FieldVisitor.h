#pragma once
// A component declares its serialised fields once, in VisitFields, through this visitor.
// The same declaration serves cloning a template, loading and saving scene files and a
// developer panel: each of those is a visitor that reads or writes the fields it is shown.
#include <cstdint>
#include <map>
#include <utility>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class ObjectRefBase;
class AssetRefBase;

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    virtual void Field(std::string_view name, bool& value) = 0;
    virtual void Field(std::string_view name, std::int32_t& value) = 0;
    virtual void Field(std::string_view name, float& value) = 0;
    virtual void Field(std::string_view name, std::string& value) = 0;
    virtual void Field(std::string_view name, glm::vec2& value) = 0;
    virtual void Field(std::string_view name, glm::vec3& value) = 0;
    virtual void Field(std::string_view name, glm::vec4& value) = 0;
    virtual void Field(std::string_view name, glm::quat& value) = 0;
    // A reference to another object or component, written by id and resolved at load.
    virtual void Field(std::string_view name, ObjectRefBase& value) = 0;
    // A reference to an asset (settings, template, text), written by name.
    virtual void Field(std::string_view name, AssetRefBase& value) = 0;

    // Lists: BeginList tells (writers) or learns (readers) the element count; the elements are
    // then visited in order with empty names, then EndList. False: skip the list.
    virtual bool BeginList(std::string_view name, std::size_t& count) = 0;
    virtual void EndList() = 0;
    // Nested records: BeginRecord/EndRecord around their own fields.
    virtual bool BeginRecord(std::string_view name) = 0;
    virtual void EndRecord() = 0;

    template <class E>
        requires std::is_enum_v<E>
    void Field(std::string_view name, E& value) {
        auto raw = static_cast<std::int32_t>(value);
        Field(name, raw);
        value = static_cast<E>(raw);
    }

    template <class T>
    void Field(std::string_view name, std::vector<T>& list) {
        std::size_t count = list.size();
        if (!BeginList(name, count)) return;
        list.resize(count);
        for (auto& element : list) {
            if constexpr (requires { element.VisitFields(*this); }) {
                if (BeginRecord({})) {
                    element.VisitFields(*this);
                    EndRecord();
                }
            } else {
                Field(std::string_view{}, element);
            }
        }
        EndList();
    }

    // A map, stored as a list of {"Key": ..., "Value": ...} records in key order.
    template <class K, class V>
    void Field(std::string_view name, std::map<K, V>& map) {
        std::size_t count = map.size();
        if (!BeginList(name, count)) return;
        std::vector<std::pair<K, V>> entries(map.begin(), map.end());
        entries.resize(count);
        for (auto& entry : entries) {
            if (!BeginRecord({})) continue;
            Field("Key", entry.first);
            Field("Value", entry.second);
            EndRecord();
        }
        EndList();
        map.clear();
        for (auto& entry : entries) map[entry.first] = entry.second;
    }

    // A plain record with its own VisitFields(FieldVisitor&).
    template <class R>
        requires requires(R r, FieldVisitor& v) { r.VisitFields(v); }
    void Field(std::string_view name, R& record) {
        if (!BeginRecord(name)) return;
        record.VisitFields(*this);
        EndRecord();
    }
};

}  // namespace engine
