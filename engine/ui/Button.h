#pragma once
// A pressable image: drawn in its colour times a tint (darker while pressed) and raising
// OnClick when the pointer goes down and comes up on it. A component on the element's object,
// owned by it; listeners are added in code and die with it. A label under it (a child Text)
// presses the button too, since the event goes to the nearest handler up the hierarchy.
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button final : public Image, public PointerHandler {
    JETLINE_COMPONENT("Button")
public:
    // Raised once per click, after the pointer-up.
    UIEvent<>& OnClick() { return _onClick; }

    const glm::vec4& NormalTint() const { return _normalTint; }
    const glm::vec4& PressedTint() const { return _pressedTint; }
    void SetNormalTint(const glm::vec4& tint) { _normalTint = tint; }
    void SetPressedTint(const glm::vec4& tint) { _pressedTint = tint; }
    // From the pointer going down on it until the pointer comes up (anywhere).
    bool IsPressed() const { return _pressed; }

    glm::vec4 DrawColor() const override { return Color() * (_pressed ? _pressedTint : _normalTint); }

    // Fields: the image's, then "normalTint", "pressedTint".
    void VisitFields(FieldVisitor& v) override;

    static constexpr glm::vec4 DEFAULT_PRESSED_TINT{0.78f, 0.78f, 0.78f, 1.0f};
    static constexpr const char* ON_CLICK_CALLBACK = "Button.OnClick";

private:
    void OnPointerDown(const PointerEventData&) override { _pressed = true; }
    void OnPointerUp(const PointerEventData&) override { _pressed = false; }
    void OnPointerClick(const PointerEventData&) override { _onClick.Invoke(ON_CLICK_CALLBACK); }
    void OnDisable() override { _pressed = false; }

    UIEvent<> _onClick;
    glm::vec4 _normalTint{1.0f};
    glm::vec4 _pressedTint = DEFAULT_PRESSED_TINT;
    bool _pressed = false;
};

}  // namespace engine
