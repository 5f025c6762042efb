/*
 * Ties each alignment to a name for files and, through its numeric value, to a horizontal and a
 * vertical share of the rect.
 */
#pragma once
// Where a Text's line sits inside its rect, and the names scene files write it by.
#include "engine/core/EnumNames.h"

namespace engine {

// The order is part of the arithmetic: HorizontalShare takes value % 3 as the column and
// VerticalShare takes value / 3 as the row. UPPER_RIGHT is 2, so column 2 and row 0, shares 1 and
// 1. Moving or inserting a value shifts the shares of those after it.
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

// A new alignment needs its pair here and a larger count. Files hold these strings, so a changed
// one no longer matches files already written.
inline constexpr EnumNames<TextAlignment, 9> TEXT_ALIGNMENT_NAMES{{{TextAlignment::UPPER_LEFT, "UPPER_LEFT"},
                                                                   {TextAlignment::UPPER_CENTER, "UPPER_CENTER"},
                                                                   {TextAlignment::UPPER_RIGHT, "UPPER_RIGHT"},
                                                                   {TextAlignment::MIDDLE_LEFT, "MIDDLE_LEFT"},
                                                                   {TextAlignment::MIDDLE_CENTER, "MIDDLE_CENTER"},
                                                                   {TextAlignment::MIDDLE_RIGHT, "MIDDLE_RIGHT"},
                                                                   {TextAlignment::LOWER_LEFT, "LOWER_LEFT"},
                                                                   {TextAlignment::LOWER_CENTER, "LOWER_CENTER"},
                                                                   {TextAlignment::LOWER_RIGHT, "LOWER_RIGHT"}}};

// 0 left, 0.5 centre, 1 right / 0 bottom, 0.5 middle, 1 top.
float HorizontalShare(TextAlignment alignment);
float VerticalShare(TextAlignment alignment);

}  // namespace engine
