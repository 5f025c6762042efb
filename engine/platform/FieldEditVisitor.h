#pragma once
// Shows a component's serialised fields as ImGui widgets and writes edits straight back into
// the component: numbers drag, flags tick, four-vectors are colours, references are read-only
// names. The same field declaration that loads and saves scene files feeds it, so every
// component is shown and edited there with no code of its own. Made per component per panel frame.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/FieldVisitor.h"

namespace engine {

class FieldEditVisitor final : public FieldVisitor {
public:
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

    // Whether any widget changed its value during this visit.
    bool Changed() const { return _changed; }

private:
    // The widget label: the field's name, or its place inside the list being shown.
    const char* Label(std::string_view name);

    std::string _label;
    std::vector<std::size_t> _listIndices;
    bool _changed = false;
};

}  // namespace engine
