/*
 * Builds the JSON tree in place, with a stack of pointers to the containers still open. Put adds a
 * value to the innermost one, and the Begin calls add an empty container there and make it the new
 * top until the matching End. Only the top grows, so the pointers below it stay valid while
 * children are being filled.
 */
#include "engine/storage/JsonFieldWriter.h"

#include "engine/core/Asset.h"
#include "engine/core/ObjectRef.h"

namespace engine {

JsonFieldWriter::JsonFieldWriter(nlohmann::ordered_json& out, ObjectId objectId, AssetId assetId)
    : _objectId(std::move(objectId)), _assetId(std::move(assetId)) {
    // An object passed in keeps its members; fields of the same name are replaced.
    if (!out.is_object()) out = nlohmann::ordered_json::object();
    _stack.push_back(&out);
}

void JsonFieldWriter::Put(std::string_view name, nlohmann::ordered_json value) {
    nlohmann::ordered_json& top = *_stack.back();
    // List elements go in by order and their name is dropped.
    if (top.is_array()) {
        top.push_back(std::move(value));
    } else {
        top[std::string(name)] = std::move(value);
    }
}

void JsonFieldWriter::Field(std::string_view name, ObjectRefBase& value) {
    const Object* target = value.GetObject();
    Put(name, target ? _objectId(target) : nlohmann::ordered_json(nullptr));
}

void JsonFieldWriter::Field(std::string_view name, AssetRefBase& value) {
    auto asset = value.GetAsset();
    Put(name, asset ? _assetId(asset.get()) : nlohmann::ordered_json(nullptr));
}

bool JsonFieldWriter::BeginList(std::string_view name, std::size_t&) {
    Put(name, nlohmann::ordered_json::array());
    nlohmann::ordered_json& top = *_stack.back();
    // Points at the stored copy inside the parent, not at the value handed to Put, so that later
    // elements land in the document.
    _stack.push_back(top.is_array() ? &top.back() : &top[std::string(name)]);
    return true;
}

void JsonFieldWriter::EndList() { _stack.pop_back(); }

bool JsonFieldWriter::BeginRecord(std::string_view name) {
    Put(name, nlohmann::ordered_json::object());
    nlohmann::ordered_json& top = *_stack.back();
    _stack.push_back(top.is_array() ? &top.back() : &top[std::string(name)]);
    return true;
}

void JsonFieldWriter::EndRecord() { _stack.pop_back(); }

}  // namespace engine
