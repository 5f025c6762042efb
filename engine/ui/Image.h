#pragma once
// A rectangle filling its element's rect: panels, backgrounds, touch areas, icons. Flat in its
// colour, or a sprite multiplied by its colour (a white icon takes the tint). A component on
// the element's object, owned by it. Catches the pointer unless told not to.
#include <memory>

#include "engine/core/Asset.h"
#include "engine/storage/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
    JETLINE_COMPONENT("Image")
public:
    Image() : Graphic(true) {}

    // nullptr: a flat rectangle. A sprite without pixels (a missing or broken file) draws flat too.
    Sprite* GetSprite() const { return _sprite.Get(); }
    void SetSprite(std::shared_ptr<Sprite> sprite);

    // Fields: "color", "raycastTarget", "sprite" (a reference, "sprites/<Name>").
    void VisitFields(FieldVisitor& v) override;

private:
    void ReportBrokenSprite();

    AssetRef<Sprite> _sprite;
};

}  // namespace engine
