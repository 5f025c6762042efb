/*
 * Finds the camera in use and does its maths: world to camera space, camera space to clip space,
 * and on to screen pixels. WorldToScreenPoint chains both matrices, so it follows the same limits
 * on the clip planes and field of view as they do.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace engine {

Camera* Camera::Main() {
    auto* runtime = Runtime::Current();
    if (!runtime) return nullptr;
    for (Component* camera : runtime->Live(ComponentKind::CAMERA)) {
        if (camera) return static_cast<Camera*>(camera);
    }
    return nullptr;
}

// Without a camera the default result excludes nothing. The distance is squared to spare a root
// per object: a far clip of 300 is compared as 90000.
Camera::FarReach Camera::MainFarReach() {
    const Camera* camera = Main();
    if (!camera) return {};
    return {true, camera->GetTransform().Position(), camera->_farClip * camera->_farClip};
}

glm::mat4 Camera::ViewMatrix() const {
    // The world is left-handed (forward +z, right +x); mirroring z gives the right-handed
    // camera space the projection works in. Scale on the camera object is ignored.
    const Transform& t = GetTransform();
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(pose);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    const float nearClip = std::max(_nearClip, 1e-4f);
    // Keeps the depth range from being empty or reversed: near 0.3 with far 0.1 gives a far of
    // 0.6.
    const float farClip = std::max(_farClip, nearClip * 2.0f);
    const float fov = std::clamp(_fieldOfView, 1.0f, 179.0f);
    return glm::perspective(glm::radians(fov), std::max(aspect, 1e-4f), nearClip, farClip);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world, int width, int height) const {
    const glm::vec4 eye = ViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix(static_cast<float>(width) / static_cast<float>(std::max(height, 1))) * eye;
    // Here w is the distance along the view, so dividing at or behind the eye would mirror the
    // point or divide by zero.
    if (clip.w <= 0.0f) return {0.0f, 0.0f, -eye.z};
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * width, (ndc.y * 0.5f + 0.5f) * height, -eye.z};
}

void Camera::VisitFields(FieldVisitor& v) {
    v.Field("fieldOfView", _fieldOfView);
    v.Field("nearClip", _nearClip);
    v.Field("farClip", _farClip);
    v.Field("skyTopColor", _skyTop);
    v.Field("skyHorizonColor", _skyHorizon);
    v.Field("fogColor", _fogColor);
    v.Field("fogStart", _fogStart);
    v.Field("fogEnd", _fogEnd);
}

}  // namespace engine
