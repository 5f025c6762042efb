#include "engine/platform/FieldEditVisitor.h"

#include <imgui.h>
#include <imgui_stdlib.h>
#include <utility>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"

namespace engine {

const char* FieldEditVisitor::Label(std::string_view name) {
    if (name.empty() && !_listIndices.empty()) {
        _label = "[" + std::to_string(_listIndices.back()++) + "]";
    } else {
        _label.assign(name);
    }
    return _label.c_str();
}

void FieldEditVisitor::Field(std::string_view name, bool& value) {
    _changed |= ImGui::Checkbox(Label(name), &value);
}

void FieldEditVisitor::Field(std::string_view name, std::int32_t& value) {
    _changed |= ImGui::DragInt(Label(name), &value);
}

void FieldEditVisitor::Field(std::string_view name, float& value) {
    _changed |= ImGui::DragFloat(Label(name), &value, 0.01f);
}

void FieldEditVisitor::Field(std::string_view name, std::string& value) {
    // Taken on Enter only: a name being typed ("DIST...") is no value yet, and a field written
    // by name would refuse every half-typed step of it.
    std::string edited = value;
    if (ImGui::InputText(Label(name), &edited, ImGuiInputTextFlags_EnterReturnsTrue)) {
        value = std::move(edited);
        _changed = true;
    }
}

void FieldEditVisitor::Field(std::string_view name, glm::vec2& value) {
    _changed |= ImGui::DragFloat2(Label(name), &value.x, 0.01f);
}

void FieldEditVisitor::Field(std::string_view name, glm::vec3& value) {
    _changed |= ImGui::DragFloat3(Label(name), &value.x, 0.01f);
}

void FieldEditVisitor::Field(std::string_view name, glm::vec4& value) {
    // Every four-vector the game serialises is a colour.
    _changed |= ImGui::ColorEdit4(Label(name), &value.x, ImGuiColorEditFlags_Float);
}

void FieldEditVisitor::Field(std::string_view name, glm::quat& value) {
    glm::vec3 degrees = glm::degrees(glm::eulerAngles(value));
    if (ImGui::DragFloat3(Label(name), &degrees.x, 0.5f)) {
        value = glm::quat(glm::radians(degrees));
        _changed = true;
    }
}

void FieldEditVisitor::Field(std::string_view name, ObjectRefBase& value) {
    const Object* target = value.GetObject();
    std::string shown = "none";
    if (const auto* component = dynamic_cast<const Component*>(target)) {
        shown = component->GetGameObject().Name() + " (" + component->TypeName() + ")";
    } else if (const auto* object = dynamic_cast<const GameObject*>(target)) {
        shown = object->Name();
    }
    ImGui::LabelText(Label(name), "%s", shown.c_str());
}

void FieldEditVisitor::Field(std::string_view name, AssetRefBase& value) {
    const auto asset = value.GetAsset();
    ImGui::LabelText(Label(name), "%s", asset ? asset->Name().c_str() : "none");
}

bool FieldEditVisitor::BeginList(std::string_view name, std::size_t& count) {
    // The list keeps its length here: elements are edited, not added or removed.
    const std::string label = std::string(Label(name)) + " (" + std::to_string(count) + ")";
    if (!ImGui::TreeNode(label.c_str())) return false;
    _listIndices.push_back(0);
    return true;
}

void FieldEditVisitor::EndList() {
    _listIndices.pop_back();
    ImGui::TreePop();
}

bool FieldEditVisitor::BeginRecord(std::string_view name) {
    // Each record gets an ID scope of its own, so equal field names in sibling records differ.
    const char* label = Label(name);
    if (!ImGui::TreeNode(label)) return false;
    _listIndices.push_back(0);
    ImGui::PushID(label);
    return true;
}

void FieldEditVisitor::EndRecord() {
    ImGui::PopID();
    _listIndices.pop_back();
    ImGui::TreePop();
}

}  // namespace engine
