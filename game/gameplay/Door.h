#pragma once
// A gate on the track: shows what it does (a banner with the sign and the kind, a coloured
// panel with a picture) and, the first time the character or one of its followers runs into
// it, applies its change to the character once, vibrates and goes away. On the gate's own
// object, next to its "Door" trigger volume; made with the level and destroyed when taken.
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/storage/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/ColorSettings.h"
#include "game/gameplay/DoorType.h"

namespace jetline {

class Door final : public engine::Component {
    JETLINE_COMPONENT("Door")
public:
    static constexpr const char* PEOPLE_TITLE = "People";
    static constexpr const char* DISTANCE_TITLE = "Distance";
    static constexpr const char* DAMAGE_TITLE = "Damage";
    static constexpr const char* POSITIVE_PREFIX = "+ ";
    static constexpr const char* NEGATIVE_PREFIX = "- ";
    static constexpr const char* POSITIVE_VALUE = "+ {0}";
    static constexpr const char* NEGATIVE_VALUE = "- {0}";

    // Authoring-time set-up (a level builder); shows the new kind and sign at once.
    void Init(DoorType type, std::int32_t damage, std::int32_t distance);
    // Applies the door to the character, once, whoever touches it first; then it goes.
    void Consume();

    DoorType Type() const { return _doorType; }
    std::int32_t Damage() const { return _damage; }
    std::int32_t Distance() const { return _distance; }
    bool IsConsumed() const { return _isConsumed; }

    // Fields: "_colorSettings", "_doorType", "_damage", "_distance", "_bannerBackground",
    // "_bannerText", "_doorBackground", "_doorText", "_doorImage", "_peopleSprite",
    // "_damageBonusSprite", "_damageMalusSprite", "_distanceBonusSprite", "_distanceMalusSprite".
    void VisitFields(engine::FieldVisitor& v) override;

protected:
    void Start() override;

private:
    void RefreshDoor();
    // The picture variant: banner and panel in the sign's colours, the picture shown.
    void SetDoorValues(const std::shared_ptr<engine::Sprite>& sprite, std::int32_t value, std::string_view title);
    // The numeric variant: the number (without its own sign) instead of the picture.
    void SetDoorValues(std::int32_t value, std::string_view title);
    void SetSign(std::int32_t value, std::string_view title);
    static void SetShown(engine::Component* element, bool shown);

    engine::AssetRef<jetline::ColorSettings> _colorSettings;
    DoorType _doorType = DoorType::DAMAGE;
    std::int32_t _damage = 0;
    std::int32_t _distance = 0;
    engine::Ref<engine::Image> _bannerBackground;
    engine::Ref<engine::Text> _bannerText;
    engine::Ref<engine::Image> _doorBackground;
    engine::Ref<engine::Text> _doorText;
    engine::Ref<engine::Image> _doorImage;
    engine::AssetRef<engine::Sprite> _peopleSprite;
    engine::AssetRef<engine::Sprite> _damageBonusSprite;
    engine::AssetRef<engine::Sprite> _damageMalusSprite;
    engine::AssetRef<engine::Sprite> _distanceBonusSprite;
    engine::AssetRef<engine::Sprite> _distanceMalusSprite;
    bool _isConsumed = false;
};

}  // namespace jetline
