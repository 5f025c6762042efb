#include "game/gameplay/Rounding.h"

#include <cmath>

namespace jetline {

float Rounding::ToEven(float value) {
    if (!std::isfinite(value)) return value;
    const float below = std::floor(value);
    // Exact in float: a value minus its floor loses nothing.
    const float fraction = value - below;
    if (fraction > 0.5f) return below + 1.0f;
    if (fraction < 0.5f) return below;
    return std::fmod(below, 2.0f) == 0.0f ? below : below + 1.0f;
}

}  // namespace jetline
