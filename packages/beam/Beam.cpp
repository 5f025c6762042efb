#include "packages/beam/Beam.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"

namespace beam {
namespace {

// The unit cylinder stands 2 tall along y; a quarter turn about x lays it along z.
const glm::quat CYLINDER_ALONG_Z = glm::angleAxis(glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f));

// A zero scale axis would make every length infinite; such an object draws nothing sensible.
float SafeScale(float s) {
    s = std::abs(s);
    return s > 1e-6f ? s : 1e-6f;
}

}  // namespace

float Beam::Checked(float value, const char* what) {
    if (std::isfinite(value) && value >= 0.0f) return std::min(value, LENGTH_LIMIT);
    if (!_reportedBadValue) {
        _reportedBadValue = true;
        engine::Log::Error(fmt::format("Beam on '{}': {} {} is not a length of 0 or more; using 0.",
                                       GetGameObject().Name(), what, value));
    }
    return 0.0f;
}

void Beam::SetMaxLength(float length) {
    _maxLength = Checked(length, "max length");
    Refresh();
}

float Beam::Length() const { return std::min(_length, _maxLength); }

void Beam::SetLength(float length) {
    // A closing jet overshoots below 0 on its last frame: that is simply closed, not an error.
    _length = std::isfinite(length) && length < 0.0f ? 0.0f : Checked(length, "length");
    Refresh();
}

void Beam::SetWidth(float width) {
    _width = Checked(width, "width");
    Refresh();
}

void Beam::SetColor(const glm::vec4& color) {
    _color = color;
    if (auto* body = _body.Get()) body->SetColor(color);
}

void Beam::SetVolume(engine::BoxCollider* volume) {
    _volume = volume;
    _placedLength = -1.0f;  // shape the new volume at once
    Refresh();
}

bool Beam::IsVisible() const { return IsActiveAndEnabled() && Length() > 0.0f; }

glm::vec3 Beam::Tip() const {
    const engine::Transform& t = GetTransform();
    return t.Position() + t.Forward() * Length();
}

void Beam::VisitFields(engine::FieldVisitor& v) {
    v.Field("_maxLength", _maxLength);
    v.Field("_length", _length);
    v.Field("_width", _width);
    v.Field("_color", _color);
    v.Field("_volume", _volume);
}

void Beam::Awake() {
    // Loaded values pass the same checks as values set in code.
    _maxLength = Checked(_maxLength, "max length");
    _length = Checked(_length, "length");
    _width = Checked(_width, "width");

    engine::GameObject* object = engine::GameObject::Create(BODY_NAME, GetGameObject().GetScene());
    object->SetTransient(true);
    object->GetTransform().SetParent(&GetTransform(), false);
    object->GetTransform().SetLocalRotation(CYLINDER_ALONG_Z);
    auto* body = object->AddComponent<engine::MeshRenderer>();
    body->SetPrimitive(engine::PrimitiveType::CYLINDER);
    body->SetColor(_color);
    _body = body;
    _placedLength = -1.0f;
    Refresh();
}

void Beam::OnEnable() { Refresh(); }

// The game writes the length in its Update; by now the frame's last value is in, and only a
// change of the object's scale is left to catch.
void Beam::LateUpdate() { Refresh(); }

void Beam::OnDisable() {
    if (auto* body = _body.Get()) body->GetGameObject().SetActive(false);
}

void Beam::OnDestroy() {
    if (auto* body = _body.Get()) engine::GameObject::Destroy(&body->GetGameObject());
    _body = nullptr;
}

void Beam::Refresh() {
    engine::MeshRenderer* body = _body.Get();
    if (!body) return;  // not awoken yet: Awake shapes everything
    const bool show = IsVisible();
    if (body->GetGameObject().ActiveSelf() != show) body->GetGameObject().SetActive(show);
    const glm::vec3 scale = GetTransform().LossyScale();
    const float length = Length();
    if (length == _placedLength && _width == _placedWidth && scale == _placedScale) return;
    _placedLength = length;
    _placedWidth = _width;
    _placedScale = scale;
    PlaceBody();
    SizeVolume();
}

void Beam::PlaceBody() {
    engine::Transform& t = _body->GetTransform();
    const glm::vec3 s = _placedScale;
    const float localLength = _placedLength / SafeScale(s.z);
    t.SetLocalPosition({0.0f, 0.0f, localLength * 0.5f});
    // In the turned cylinder's frame: x stays x, y runs along the jet, z stands up.
    t.SetLocalScale({_placedWidth / SafeScale(s.x), localLength * 0.5f, _placedWidth / SafeScale(s.y)});
}

void Beam::SizeVolume() {
    engine::BoxCollider* volume = _volume.Get();
    if (!volume) return;
    // The volume may sit on another object (a child, say); its box runs along its own z.
    const engine::Transform& own = GetTransform();
    const engine::Transform& at = volume->GetTransform();
    const glm::vec3 start = at.InverseTransformPoint(own.Position());
    const glm::vec3 end = at.InverseTransformPoint(own.Position() + own.Forward() * _placedLength);
    glm::vec3 center = volume->Center();
    glm::vec3 size = volume->Size();
    center.z = (start.z + end.z) * 0.5f;
    size.z = std::abs(end.z - start.z);
    volume->SetCenter(center);
    volume->SetSize(size);
}

}  // namespace beam
