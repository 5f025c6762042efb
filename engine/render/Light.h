#pragma once
// The scene's sun: one directional light shining along its transform's forward, plus the
// ambient term that keeps faces turned away from it readable. Lives on a scene object; the
// Renderer uses the first active one in creation order.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Light final : public Component {
    JETLINE_COMPONENT("Light")
public:
    const glm::vec3& Color() const { return _color; }
    void SetColor(const glm::vec3& color) { _color = color; }
    float Intensity() const { return _intensity; }
    void SetIntensity(float intensity) { _intensity = intensity; }
    const glm::vec3& AmbientColor() const { return _ambient; }
    void SetAmbientColor(const glm::vec3& ambient) { _ambient = ambient; }

    // The way the light travels, in world space (unit length).
    glm::vec3 Direction() const;

    void VisitFields(FieldVisitor& v) override;
    ComponentKind LiveKind() const override { return ComponentKind::LIGHT; }

private:
    glm::vec3 _color{1.0f, 0.97f, 0.92f};
    float _intensity = 0.75f;
    glm::vec3 _ambient{0.38f, 0.40f, 0.46f};
};

}  // namespace engine
