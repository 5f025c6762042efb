/*
 * Switches the sound from a button and shows the state as a picture. Start hooks Toggle to the
 * button and draws the first picture; Toggle flips the manager's mute flag and calls Refresh,
 * which reads the flag back. No copy of the flag is kept here.
 */
#include "game/ui/MuteButton.h"

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/feedback/SoundManager.h"
#include "game/flow/Dependencies.h"

namespace jetline {

void MuteButton::VisitFields(engine::FieldVisitor& v) {
    v.Field("_icon", _icon);
    v.Field("_soundOnSprite", _soundOnSprite);
    v.Field("_soundOffSprite", _soundOffSprite);
}

void MuteButton::Start() {
    auto* button = GetGameObject().GetComponent<engine::Button>();
    if (!button) {
        engine::Log::Error("MuteButton needs a Button on its object; the sound cannot be switched there.");
        return;
    }
    button->OnClick().AddListener([this] { Toggle(); });
    Refresh();
}

void MuteButton::Toggle() {
    jetline::SoundManager* sound = Dependencies::SoundManager();
    if (!sound) return;
    sound->SetMuted(!sound->IsMuted());
    Refresh();
}

void MuteButton::Refresh() {
    const jetline::SoundManager* sound = Dependencies::SoundManager();
    // Without an icon the button itself takes the sprite, which works because Button converts to
    // Image.
    engine::Image* picture = _icon ? _icon.Get() : GetGameObject().GetComponent<engine::Button>();
    if (!picture || !sound) return;
    const auto& sprite = sound->IsMuted() ? _soundOffSprite : _soundOnSprite;
    // An unset sprite leaves the current picture in place.
    if (sprite) picture->SetSprite(sprite.Shared());
}

}  // namespace jetline
