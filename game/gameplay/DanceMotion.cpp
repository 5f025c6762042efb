#include "game/gameplay/DanceMotion.h"

#include <cmath>
#include <string_view>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace jetline {
namespace {

constexpr float PI = 3.14159265f;
// Views, so a state of another length ("Idle", "Run") is told apart by its length alone.
constexpr std::string_view DANCES[] = {"Dance_1", "Dance_2", "Dance_3"};
// How far the sway leans either way, in radians.
constexpr float SWAY_ANGLE = 0.35f;

}  // namespace

void DanceMotion::VisitFields(engine::FieldVisitor& v) {
    v.Field("_animator", _animator);
    v.Field("_model", _model);
    v.Field("_hopHeight", _hopHeight);
    v.Field("_beatsPerSecond", _beatsPerSecond);
}

void DanceMotion::Start() {
    if (engine::GameObject* model = _model.Get()) {
        _restPosition = model->GetTransform().LocalPosition();
        _restRotation = model->GetTransform().LocalRotation();
    }
}

int DanceMotion::DanceOf(const engine::Animator& animator) const {
    const std::string& state = animator.CurrentStateName();
    for (int i = 0; i < 3; ++i) {
        if (state == DANCES[i]) return i + 1;
    }
    return 0;
}

void DanceMotion::LateUpdate() {
    const engine::Animator* animator = _animator.Get();
    if (!animator) return;
    const std::uint64_t serial = animator->StateSerial();
    if (serial != _readSerial) {
        _readSerial = serial;
        _readDance = DanceOf(*animator);
    }
    const int dance = _readDance;
    // Resting and staying at rest: the model is not even looked up.
    if (dance == 0 && _dance == 0) return;
    engine::GameObject* model = _model.Get();
    if (!model) return;
    engine::Transform& transform = model->GetTransform();
    if (dance != _dance) {
        // A new dance starts from the rest pose, and no dance rests there.
        _dance = dance;
        _time = 0.0f;
        transform.SetLocalPosition(_restPosition);
        transform.SetLocalRotation(_restRotation);
    }
    if (_dance == 0) return;
    _time += engine::Time::DeltaTime();
    const float beat = 2.0f * PI * _beatsPerSecond * _time;
    switch (_dance) {
        case 1:  // hop on every beat
            transform.SetLocalPosition(_restPosition +
                                       glm::vec3(0.0f, _hopHeight * std::fabs(std::sin(beat * 0.5f)), 0.0f));
            break;
        case 2:  // turn once every two beats, with a small bounce
            transform.SetLocalRotation(_restRotation * glm::angleAxis(beat * 0.5f, glm::vec3(0, 1, 0)));
            transform.SetLocalPosition(_restPosition +
                                       glm::vec3(0.0f, 0.3f * _hopHeight * std::fabs(std::sin(beat)), 0.0f));
            break;
        default:  // lean from side to side, shifting the weight
            transform.SetLocalRotation(_restRotation *
                                       glm::angleAxis(SWAY_ANGLE * std::sin(beat * 0.5f), glm::vec3(0, 0, 1)));
            transform.SetLocalPosition(_restPosition + glm::vec3(0.1f * std::sin(beat * 0.5f), 0.0f, 0.0f));
            break;
    }
}

}  // namespace jetline
