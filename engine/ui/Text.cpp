/*
 * Holds a text's string, font size and alignment, and keeps the size at 1 or more on both ways in.
 */
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include "engine/core/EnumField.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void Text::SetText(std::string_view text) {
    if (text != _text) _text.assign(text);
}

// Silent on a bad size, where VisitFields logs one: 0 passed here keeps the earlier size, while a
// visited 0 becomes 48.
void Text::SetFontSize(std::int32_t size) {
    if (size >= 1) _fontSize = size;
}

void Text::VisitFields(FieldVisitor& v) {
    Graphic::VisitFields(v);
    v.Field("text", _text);
    v.Field("fontSize", _fontSize);
    if (_fontSize < 1) {
        Log::Error(fmt::format("Text on '{}': fontSize {} must be 1 or more; using {}.", GetGameObject().Name(),
                               _fontSize, DEFAULT_FONT_SIZE));
        _fontSize = DEFAULT_FONT_SIZE;
    }
    EnumField(v, *this, "alignment", _alignment, TEXT_ALIGNMENT_NAMES, TextAlignment::MIDDLE_CENTER);
}

}  // namespace engine
