#pragma once
// Draws one of the built-in shapes at its object's transform in a flat material colour.
// A component like any other: its object owns it. The Renderer draws every active one from
// the Runtime's live list; the shape's geometry lives once on the GPU, shared by all.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/PrimitiveType.h"

namespace engine {

class MeshRenderer final : public Component {
    JETLINE_COMPONENT("MeshRenderer")
public:
    PrimitiveType Primitive() const { return _primitive; }
    void SetPrimitive(PrimitiveType primitive) { _primitive = primitive; }
    // Straight (not premultiplied) RGBA; alpha is kept for the transparent pass to come.
    const glm::vec4& Color() const { return _color; }
    void SetColor(const glm::vec4& color) { _color = color; }

    // Fields: "primitive" by name ("BOX", "SPHERE", ...), "color" as [r, g, b, a].
    void VisitFields(FieldVisitor& v) override;
    ComponentKind LiveKind() const override { return ComponentKind::RENDERER; }

private:
    PrimitiveType _primitive = PrimitiveType::BOX;
    glm::vec4 _color{1.0f};
};

}  // namespace engine
