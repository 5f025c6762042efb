/*
 * Each Field overload turns its value into JSON and hands it to Put, which places it in the
 * container on top of the stack. The values come by non-const reference because the visitor
 * interface asks for it; here they are only read. BeginList and BeginRecord report success each
 * time, so each needs its End call.
 */
#pragma once
// Writes the fields a component or asset declares into a JSON object, in declaration order.
// References are written through the callbacks given: by object id in a scene file or a
// clone, assets by resource name.
#include <functional>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/FieldVisitor.h"
#include "engine/storage/JsonText.h"

namespace engine {

class Asset;
class Object;

class JsonFieldWriter final : public FieldVisitor {
public:
    using ObjectId = std::function<nlohmann::ordered_json(const Object*)>;
    using AssetId = std::function<nlohmann::ordered_json(const Asset*)>;

    // Keeps a pointer to out, which must outlive the writer and stay where it is.
    JsonFieldWriter(nlohmann::ordered_json& out, ObjectId objectId, AssetId assetId);

    void Field(std::string_view name, bool& value) override { Put(name, value); }
    void Field(std::string_view name, std::int32_t& value) override { Put(name, value); }
    // Goes through JsonText so that 0.1f is written as 0.1 and not as 0.10000000149011612.
    void Field(std::string_view name, float& value) override { Put(name, JsonText::Float(value)); }
    void Field(std::string_view name, std::string& value) override { Put(name, value); }
    void Field(std::string_view name, glm::vec2& value) override { Put(name, Floats(&value.x, 2)); }
    void Field(std::string_view name, glm::vec3& value) override { Put(name, Floats(&value.x, 3)); }
    void Field(std::string_view name, glm::vec4& value) override { Put(name, Floats(&value.x, 4)); }
    void Field(std::string_view name, glm::quat& value) override {
        // Copied out by name, since the order of a glm quaternion in memory depends on how glm is
        // configured. JsonFieldReader expects this same x, y, z, w order.
        const float xyzw[4] = {value.x, value.y, value.z, value.w};
        Put(name, Floats(xyzw, 4));
    }
    void Field(std::string_view name, ObjectRefBase& value) override;
    void Field(std::string_view name, AssetRefBase& value) override;
    bool BeginList(std::string_view name, std::size_t& count) override;
    void EndList() override;
    bool BeginRecord(std::string_view name) override;
    void EndRecord() override;
    using FieldVisitor::Field;

private:
    void Put(std::string_view name, nlohmann::ordered_json value);
    // Reads count floats in a row from values; the vector overloads rely on x, y, z and w lying
    // next to each other.
    static nlohmann::ordered_json Floats(const float* values, int count) {
        auto list = nlohmann::ordered_json::array();
        for (int i = 0; i < count; ++i) list.push_back(JsonText::Float(values[i]));
        return list;
    }
    // The bottom entry is the caller's object and the last one is where Put writes.
    std::vector<nlohmann::ordered_json*> _stack;
    // Called only for a reference that is set; an empty one is written as null without asking.
    ObjectId _objectId;
    AssetId _assetId;
};

}  // namespace engine
