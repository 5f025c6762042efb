#pragma once
// The menu's sound switch: a press on its button mutes or unmutes music and effects through
// the sound manager (which keeps the choice), and the button shows a speaker with waves or a
// crossed-out one (on its icon image, or on the button itself without one). It sits over the start image, so a press on it is its own and never starts
// the level. A component on the button's object of the game scene, living with it.
#include <memory>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"
#include "engine/storage/Sprite.h"
#include "engine/ui/Image.h"

namespace jetline {

class MuteButton final : public engine::Component {
    JETLINE_COMPONENT("MuteButton")
public:
    void VisitFields(engine::FieldVisitor& v) override;
    // Shows the picture of the sound manager's current state.
    void Refresh();

protected:
    void Start() override;

private:
    void Toggle();

    engine::Ref<engine::Image> _icon;
    engine::AssetRef<engine::Sprite> _soundOnSprite;
    engine::AssetRef<engine::Sprite> _soundOffSprite;
};

}  // namespace jetline
