#pragma once
// Where a Text's line sits inside its rect, and the names scene files write it by.
#include <optional>
#include <string_view>

namespace engine {

enum class TextAlignment {
    UPPER_LEFT,
    UPPER_CENTER,
    UPPER_RIGHT,
    MIDDLE_LEFT,
    MIDDLE_CENTER,
    MIDDLE_RIGHT,
    LOWER_LEFT,
    LOWER_CENTER,
    LOWER_RIGHT,
};

const char* TextAlignmentName(TextAlignment alignment);
// Read in any case; nothing for an unknown name.
std::optional<TextAlignment> TextAlignmentFromName(std::string_view name);

// 0 left, 0.5 centre, 1 right / 0 bottom, 0.5 middle, 1 top.
float HorizontalShare(TextAlignment alignment);
float VerticalShare(TextAlignment alignment);

}  // namespace engine
