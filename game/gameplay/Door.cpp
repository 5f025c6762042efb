/*
 * Shows a gate's kind and sign on its banner, panel and picture, and applies its change to the
 * character once. Init and Start both lead through RefreshDoor, which picks the picture and value
 * for the kind and hands them to SetDoorValues and SetSign. Consume reads the same kind and
 * amounts, passes the change to the player, plays the matching vibration and sound, then destroys
 * the gate's object. Picture and feedback split at 1, while the sign and colours split at 0.
 */
#include "game/gameplay/Door.h"

#include <string>

#include <fmt/format.h>

#include "engine/core/EnumField.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "game/feedback/HapticManager.h"
#include "game/feedback/SoundManager.h"
#include "game/flow/Dependencies.h"
#include "game/gameplay/Player.h"

namespace jetline {

void Door::VisitFields(engine::FieldVisitor& v) {
    v.Field("_colorSettings", _colorSettings);
    engine::EnumField(v, *this, "_doorType", _doorType, DOOR_TYPE_NAMES, DoorType::DAMAGE);
    v.Field("_damage", _damage);
    v.Field("_distance", _distance);
    v.Field("_bannerBackground", _bannerBackground);
    v.Field("_bannerText", _bannerText);
    v.Field("_doorBackground", _doorBackground);
    v.Field("_doorText", _doorText);
    v.Field("_doorImage", _doorImage);
    v.Field("_peopleSprite", _peopleSprite);
    v.Field("_damageBonusSprite", _damageBonusSprite);
    v.Field("_damageMalusSprite", _damageMalusSprite);
    v.Field("_distanceBonusSprite", _distanceBonusSprite);
    v.Field("_distanceMalusSprite", _distanceMalusSprite);
}

// Both amounts are stored whatever the kind, but only the one matching the kind is shown and
// applied; a PEOPLE door uses neither. A door already consumed stays consumed.
void Door::Init(DoorType type, std::int32_t damage, std::int32_t distance) {
    _doorType = type;
    _damage = damage;
    _distance = distance;
    RefreshDoor();
}

// VisitFields only fills in the fields, so a door that never went through Init gets its look here.
void Door::Start() {
    RefreshDoor();
}

void Door::RefreshDoor() {
    switch (_doorType) {
        case DoorType::PEOPLE:
            // People carry no amount; the 1 only makes the sign and colours positive.
            SetDoorValues(_peopleSprite.Shared(), 1, PEOPLE_TITLE);
            break;
        case DoorType::DISTANCE:
            // A 0 takes the malus picture, though its sign shows as a plus.
            SetDoorValues(_distance < 1 ? _distanceMalusSprite.Shared() : _distanceBonusSprite.Shared(), _distance,
                          DISTANCE_TITLE);
            break;
        case DoorType::DAMAGE:
            SetDoorValues(_damage < 1 ? _damageMalusSprite.Shared() : _damageBonusSprite.Shared(), _damage,
                          DAMAGE_TITLE);
            break;
        default:
            // A kind this build does not know: the door shows what its file gave it.
            break;
    }
}

// The picture and the number take turns in the same door, so each variant hides the other's
// element before setting its own.
void Door::SetDoorValues(const std::shared_ptr<engine::Sprite>& sprite, std::int32_t value, std::string_view title) {
    SetShown(_doorText.Get(), false);
    SetShown(_doorImage.Get(), true);
    SetSign(value, title);
    if (engine::Image* picture = _doorImage.Get()) picture->SetSprite(sprite);
}

void Door::SetDoorValues(std::int32_t value, std::string_view title) {
    SetShown(_doorText.Get(), true);
    SetShown(_doorImage.Get(), false);
    SetSign(value, title);
    if (engine::Text* text = _doorText.Get()) {
        // Widened, so the lowest value still shows its size rather than overflowing.
        const long long shown = value < 0 ? -static_cast<long long>(value) : value;
        // The format string supplies the sign, so the size goes in without one: -5 is passed as 5
        // and reads "- 5".
        text->SetText(fmt::format(fmt::runtime(value < 0 ? NEGATIVE_VALUE : POSITIVE_VALUE), shown));
    }
}

// Only the sign shows: a 0 is a plus here, whatever it does to the character.
void Door::SetSign(std::int32_t value, std::string_view title) {
    // Without colour settings the banner and panel keep the colours they have, and the title is
    // still written.
    const jetline::ColorSettings* colors = _colorSettings.Get();
    const bool negative = value < 0;
    if (colors) {
        if (engine::Image* banner = _bannerBackground.Get()) {
            banner->SetColor(negative ? colors->DoorBannerNegativeColor : colors->DoorBannerPositiveColor);
        }
        if (engine::Image* panel = _doorBackground.Get()) {
            panel->SetColor(negative ? colors->DoorNegativeColor : colors->DoorPositiveColor);
        }
    }
    if (engine::Text* text = _bannerText.Get()) {
        // The banner gives sign and kind but no amount: a distance of -20 reads "- Distance".
        std::string banner(negative ? NEGATIVE_PREFIX : POSITIVE_PREFIX);
        banner += title;
        text->SetText(banner);
    }
}

// Switches the element's whole object, not just the component; an unset element is skipped.
void Door::SetShown(engine::Component* element, bool shown) {
    if (element) element->GetGameObject().SetActive(shown);
}

void Door::Consume() {
    // The character and a follower may both reach the door before it is gone.
    if (_isConsumed) return;
    jetline::Player* player = Dependencies::Player();
    jetline::HapticManager* haptics = Dependencies::HapticManager();
    jetline::SoundManager* sound = Dependencies::SoundManager();
    switch (_doorType) {
        case DoorType::PEOPLE:
            // A full formation gets no follower, but the gate still answers the touch.
            if (player) player->AddPeople();
            if (haptics) haptics->PlayDoorBonus();
            if (sound) sound->PlayDoorBonus();
            break;
        case DoorType::DISTANCE:
            if (player) player->AddDistance(_distance);
            // Feedback follows the picture's threshold, not the sign's: a distance of 0 shows a
            // plus but plays the malus.
            if (haptics) _distance >= 1 ? haptics->PlayDoorBonus() : haptics->PlayDoorMalus();
            if (sound) _distance >= 1 ? sound->PlayDoorBonus() : sound->PlayDoorMalus();
            break;
        case DoorType::DAMAGE:
            if (player) player->AddDamage(_damage);
            if (haptics) _damage >= 1 ? haptics->PlayDoorBonus() : haptics->PlayDoorMalus();
            if (sound) _damage >= 1 ? sound->PlayDoorBonus() : sound->PlayDoorMalus();
            break;
        default:
            break;
    }
    // Reached for every kind, so a door of an unknown kind is used up too, with no change and no
    // feedback, as is one touched while there is no player.
    _isConsumed = true;
    engine::GameObject::Destroy(&GetGameObject());
}

}  // namespace jetline
