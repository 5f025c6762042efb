/*
 * Sets an image's sprite, from code or through a field visitor; both ways end in the same check,
 * which logs a sprite that cannot be used.
 */
#include "engine/ui/Image.h"

#include <fmt/format.h>

#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
    _sprite = AssetRef<Sprite>(std::move(sprite));
    ReportBrokenSprite();
}

// Having no sprite is normal and stays silent. ClaimReport is asked last, so a usable sprite never
// reaches it.
void Image::ReportBrokenSprite() {
    Sprite* sprite = _sprite.Get();
    if (!sprite || sprite->IsUsable() || !sprite->ClaimReport()) return;
    Log::Error(fmt::format("Image on '{}': sprite file {}: {}; the image is drawn flat in its colour.",
                           GetGameObject().Name(), sprite->Label(), sprite->Problem()));
}

void Image::VisitFields(FieldVisitor& v) {
    Graphic::VisitFields(v);
    v.Field("sprite", _sprite);
    ReportBrokenSprite();
}

}  // namespace engine
