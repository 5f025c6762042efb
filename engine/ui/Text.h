#pragma once
// One line of text in its element's rect: labels, counters, calls to action. A component on
// the element's object, owned by it. The canvas renderer rasterises it with DejaVu Sans at
// its font size times the canvas scale, so it stays crisp on any screen, and only again when
// the text, the size or the screen changes; a scale tween on the object stretches the
// rasterised line instead. On a world-space canvas the font size is in canvas units and the
// line is rasterised at a fixed number of pixels per unit (see WorldCanvasRenderer). It lets the pointer through by default: a label on a button must
// not swallow the button's touch.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAlignment.h"

namespace engine {

class Text final : public Graphic {
    JETLINE_COMPONENT("Text")
public:
    Text() : Graphic(false) {}

    const std::string& GetText() const { return _text; }
    // Setting the same text again costs nothing and changes nothing.
    void SetText(std::string_view text);
    // In reference pixels (the line's height on the reference screen).
    std::int32_t FontSize() const { return _fontSize; }
    // Sizes below 1 are refused (nothing changes).
    void SetFontSize(std::int32_t size);
    TextAlignment Alignment() const { return _alignment; }
    void SetAlignment(TextAlignment alignment) { _alignment = alignment; }

    // Fields: "color", "raycastTarget", "text", "fontSize", "alignment" (by name, "MIDDLE_CENTER").
    void VisitFields(FieldVisitor& v) override;

    static constexpr std::int32_t DEFAULT_FONT_SIZE = 48;

private:
    std::string _text;
    std::int32_t _fontSize = DEFAULT_FONT_SIZE;
    TextAlignment _alignment = TextAlignment::MIDDLE_CENTER;
};

}  // namespace engine
