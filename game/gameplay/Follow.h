#pragma once
// Makes its object trail another one axis by axis: each followed axis closes in on the
// target's coordinate plus an offset at its own greatest speed (or jumps there, at a speed of
// 0 or less); an axis not followed keeps its value. A follower's hose end point uses it to
// trail the follower loosely. Moves in LateUpdate, after every per-frame update has moved the
// target, and before the hoses step. A component on the trailing object, owned by it; the
// target is held by handle, so a destroyed target leaves the object where it is.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectRef.h"

namespace jetline {

class Follow final : public engine::Component {
    JETLINE_COMPONENT("Follow")
public:
    // Sets the target and puts the object on its followed axes at once.
    void SetTatget(engine::GameObject* target);
    engine::GameObject* Target() const { return _target.Get(); }

    // Fields: "_target", "_xSpeed", "_ySpeed", "_zSpeed", "_x", "_y", "_z", "_xOffset",
    // "_yOffset", "_zOffset".
    void VisitFields(engine::FieldVisitor& v) override;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void SetPosition();

    engine::Ref<engine::GameObject> _target;
    float _xSpeed = 1.0f;
    float _ySpeed = 1.0f;
    float _zSpeed = 1.0f;
    bool _x = false;
    bool _y = false;
    bool _z = false;
    float _xOffset = 0.0f;
    float _yOffset = 0.0f;
    float _zOffset = 0.0f;
};

}  // namespace jetline
