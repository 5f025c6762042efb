#pragma once
// The perspective view the Renderer draws through, and what fills the world around it: the
// sky gradient behind everything and the distance fog that blends far objects into the
// horizon. Lives on a scene object; the first active camera (in creation order) is used.
// Things beyond that camera's far clip distance are not seen, so they need not animate.
// The view looks along the transform's forward (+z) with +x to the right and +y up.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class Camera final : public Component {
    JETLINE_COMPONENT("Camera")
public:
    // Vertical field of view in degrees.
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    float NearClip() const { return _nearClip; }
    float FarClip() const { return _farClip; }
    void SetClipPlanes(float nearClip, float farClip) { _nearClip = nearClip, _farClip = farClip; }

    // Sky: the colour straight up and the colour at (and below) the horizon.
    const glm::vec3& SkyTopColor() const { return _skyTop; }
    const glm::vec3& SkyHorizonColor() const { return _skyHorizon; }
    void SetSkyColors(const glm::vec3& top, const glm::vec3& horizon) { _skyTop = top, _skyHorizon = horizon; }

    // Linear fog by distance from the camera: none before start, only fog from end on.
    // An end at or before the start turns fog off.
    const glm::vec3& FogColor() const { return _fogColor; }
    float FogStart() const { return _fogStart; }
    float FogEnd() const { return _fogEnd; }
    void SetFog(const glm::vec3& color, float start, float end) { _fogColor = color, _fogStart = start, _fogEnd = end; }
    bool HasFog() const { return _fogEnd > _fogStart; }

    // Camera space: x right, y up, looking down -z (what the projection expects).
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix(float aspect) const;
    // Pixels from the bottom-left of a width x height screen, z the distance along the view;
    // z <= 0 when the point is behind the camera.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world, int width, int height) const;

    void VisitFields(FieldVisitor& v) override;

    // The camera the frame is seen through: the first active one; nullptr without any.
    static Camera* Main();
    // True when a point lies beyond the main camera's far clip distance (never without one).
    static bool IsBeyondFar(const glm::vec3& worldPosition) { return MainFarReach().Excludes(worldPosition); }
    // The same test with the main camera looked up once, for a walk over many objects during
    // which nothing moves the camera.
    struct FarReach {
        bool camera = false;
        glm::vec3 eye{0.0f};
        float reachSquared = 0.0f;
        bool Excludes(const glm::vec3& worldPosition) const {
            const glm::vec3 d = worldPosition - eye;
            return camera && glm::dot(d, d) > reachSquared;
        }
    };
    static FarReach MainFarReach();

    ComponentKind LiveKind() const override { return ComponentKind::CAMERA; }

private:
    float _fieldOfView = 60.0f;
    float _nearClip = 0.3f;
    float _farClip = 300.0f;
    glm::vec3 _skyTop{0.30f, 0.56f, 0.92f};
    glm::vec3 _skyHorizon{0.78f, 0.88f, 0.98f};
    glm::vec3 _fogColor{0.78f, 0.88f, 0.98f};
    float _fogStart = 40.0f;
    float _fogEnd = 160.0f;
};

}  // namespace engine
