#pragma once
// Beam: a straight jet (water, a laser) drawn from its object forward, up to a maximum length.
//
// What it is for: the runner's water jets. The game opens and closes a jet by writing its
// length every frame; the beam draws a cylinder from its object's position along its forward
// axis that long, as thick as its width, in its colour, and hides it at length 0. It can also
// size a trigger volume so that the volume reaches exactly as far as the drawn jet.
// Depends on: engine (components, transforms, MeshRenderer, BoxCollider, log).
// Ownership: the beam owns its drawn body (a transient child object it builds itself, never
// saved in scene files). The trigger volume is NOT the beam's: it is the game's template data
// (its tag, its x/y size, its object and that object's active flag all belong to the game);
// the beam only writes the volume's depth and centre along the jet.
// Limits: one straight segment with flat ends; no raycast, so the jet passes through things
// (it stops where the game's length says, not where it hits); lengths are world units along
// the object's forward, and the object's own scale is divided out.
// It does not: animate the length by itself, show hit effects, or switch the volume on and off.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"

namespace beam {

// A jet drawn forward from its object. Lives on the jet's object, owned by it like any
// component; its body object lives and dies with it.
class Beam final : public engine::Component {
    JETLINE_COMPONENT("Beam")
public:
    // Beyond any track a level has; keeps a runaway value from drawing across the world.
    static constexpr float LENGTH_LIMIT = 1000.0f;
    static constexpr const char* BODY_NAME = "BeamBody";

    // The reach: the beam never draws (or sizes its volume) further than this.
    float MaxLength() const { return _maxLength; }
    void SetMaxLength(float length);
    // The drawn length: the length last asked for, seen through MaxLength (0..MaxLength).
    // Asking for more than MaxLength draws MaxLength; raising MaxLength later lets a longer
    // request through, so either value can be the one the game drives each frame. The
    // requested length starts at LENGTH_LIMIT, so a game that drives only MaxLength draws it.
    float Length() const;
    float RequestedLength() const { return _length; }
    void SetLength(float length);

    // Thickness of the drawn jet in world units ("scale" of the jet's look).
    float Width() const { return _width; }
    void SetWidth(float width);
    const glm::vec4& Color() const { return _color; }
    void SetColor(const glm::vec4& color);

    // The trigger volume sized to the drawn length; nullptr: none.
    engine::BoxCollider* Volume() const { return _volume.Get(); }
    void SetVolume(engine::BoxCollider* volume);

    // Drawn this frame: enabled, in an active hierarchy and longer than 0.
    bool IsVisible() const;
    // World position of the jet's far end.
    glm::vec3 Tip() const;
    engine::MeshRenderer* Body() const { return _body.Get(); }

    // Fields: "_maxLength", "_length", "_width", "_color", "_volume".
    void VisitFields(engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    float Checked(float value, const char* what);
    void Refresh();
    void PlaceBody();
    void SizeVolume();

    // A new beam is closed, and asks for no limit of its own: driving MaxLength alone opens it.
    float _maxLength = 0.0f;
    float _length = LENGTH_LIMIT;
    float _width = 0.3f;
    glm::vec4 _color{0.35f, 0.7f, 1.0f, 1.0f};
    engine::Ref<engine::BoxCollider> _volume;

    engine::Ref<engine::MeshRenderer> _body;
    // What the body and the volume were last shaped for, so a steady frame touches nothing.
    glm::vec3 _placedScale{0.0f};
    float _placedLength = -1.0f;
    float _placedWidth = -1.0f;
    bool _reportedBadValue = false;
};

}  // namespace beam
