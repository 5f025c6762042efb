#pragma once
// Reads declared fields back from a JSON object. A field missing from the file keeps its
// default; a field of the wrong type, an unresolved reference or a member that no field
// declares is an error: the first one is kept (Error()) and reading the rest goes on
// harmlessly, so the caller can refuse the whole object.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/FieldVisitor.h"

namespace engine {

class Asset;
class Object;

class JsonFieldReader final : public FieldVisitor {
public:
    // Return nullptr when the id does not resolve.
    using ResolveObject = std::function<Object*(const nlohmann::ordered_json&)>;
    using ResolveAsset = std::function<std::shared_ptr<Asset>(const nlohmann::ordered_json&)>;

    JsonFieldReader(const nlohmann::ordered_json& in, ResolveObject objects, ResolveAsset assets);

    void Field(std::string_view name, bool& value) override;
    void Field(std::string_view name, std::int32_t& value) override;
    void Field(std::string_view name, float& value) override;
    void Field(std::string_view name, std::string& value) override;
    void Field(std::string_view name, glm::vec2& value) override;
    void Field(std::string_view name, glm::vec3& value) override;
    void Field(std::string_view name, glm::vec4& value) override;
    void Field(std::string_view name, glm::quat& value) override;
    void Field(std::string_view name, ObjectRefBase& value) override;
    void Field(std::string_view name, AssetRefBase& value) override;
    bool BeginList(std::string_view name, std::size_t& count) override;
    void EndList() override;
    bool BeginRecord(std::string_view name) override;
    void EndRecord() override;
    using FieldVisitor::Field;

    // Strict records (save files): a field missing from the file is an error too.
    void SetRequireAll(bool require) { _requireAll = require; }
    // Call after visiting: flags members of the top object that no field declared.
    void CheckUnknownMembers();
    bool Ok() const { return _error.empty(); }
    const std::string& Error() const { return _error; }

private:
    struct Level {
        const nlohmann::ordered_json* node;
        std::size_t nextIndex = 0;  // arrays: next element
        std::set<std::string, std::less<>> seen;
        std::string path;
    };
    // The value for this field, or nullptr when absent (keeps the default).
    const nlohmann::ordered_json* Take(std::string_view name);
    void Fail(std::string_view name, std::string_view what);
    std::string ChildPath(std::string_view name) const;
    template <int N, class V>
    void Floats(std::string_view name, V& value);

    std::vector<Level> _stack;
    ResolveObject _objects;
    ResolveAsset _assets;
    std::string _error;
    bool _requireAll = false;
};

}  // namespace engine
