/*
 * Maps progress through a cycle to an eased fraction, one formula per curve. Evaluate clamps the
 * progress first, so the formulas and the two helpers for bounce and punch only see values from 0
 * to 1. The back, elastic and punch curves can return values outside that range, so callers must
 * not treat the result as bounded.
 */
#include "packages/tween/Easing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tween {
namespace {

constexpr float PI = std::numbers::pi_v<float>;
// The usual overshoot of the back curves: about 10 % past the target.
constexpr float BACK = 1.70158f;
constexpr float BACK_IN_OUT = BACK * 1.525f;

// Four parabolas of equal curvature that meet at 1. The first gets there at t = 1/2.75, since
// 7.5625 / 2.75² = 1; the second bottoms out at 0.75 and is back at 1 when t = 2/2.75, as 0.25 +
// 0.75 = 1.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// A sine of `vibrato` half-waves, so it is back on the start exactly at the end. Full height
// until the first peak (the pulse reaches its target once), then fading linearly to rest.
float Punch(float t, PunchShape shape) {
    // Exact zeros at the ends, where the sine of a rounded multiple of pi would leave a small
    // remainder.
    if (t <= 0.0f || t >= 1.0f) return 0.0f;
    const float swings = static_cast<float>(std::max(shape.vibrato, 1));
    const float firstPeak = 0.5f / swings;
    const float wave = std::sin(PI * swings * t);
    // With vibrato 5 the first peak is at 0.1. At t = 0.3 the wave is -1 and the fade 0.7 / 0.9,
    // giving about -0.78, or -0.39 with elasticity 0.5.
    const float fade = t <= firstPeak ? 1.0f : (1.0f - t) / (1.0f - firstPeak);
    const float value = wave * fade;
    return value < 0.0f ? value * std::clamp(shape.elasticity, 0.0f, 1.0f) : value;
}

}  // namespace

float Easing::Evaluate(Ease ease, float t, PunchShape punch) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::LINEAR: return t;
        case Ease::IN_QUAD: return t * t;
        case Ease::OUT_QUAD: return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::IN_OUT_QUAD: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::IN_CUBIC: return t * t * t;
        case Ease::OUT_CUBIC: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::IN_OUT_CUBIC: {
            if (t < 0.5f) return 4.0f * t * t * t;
            const float u = 1.0f - t;
            return 1.0f - 4.0f * u * u * u;
        }
        case Ease::IN_SINE: return 1.0f - std::cos(t * PI * 0.5f);
        case Ease::OUT_SINE: return std::sin(t * PI * 0.5f);
        case Ease::IN_OUT_SINE: return 0.5f * (1.0f - std::cos(PI * t));
        // Dips to about -0.1 near t = 0.42 before heading for the target.
        case Ease::IN_BACK: return t * t * ((BACK + 1.0f) * t - BACK);
        case Ease::OUT_BACK: {
            const float u = t - 1.0f;
            return 1.0f + u * u * ((BACK + 1.0f) * u + BACK);
        }
        case Ease::IN_OUT_BACK: {
            if (t < 0.5f) {
                const float u = 2.0f * t;
                return 0.5f * u * u * ((BACK_IN_OUT + 1.0f) * u - BACK_IN_OUT);
            }
            const float u = 2.0f * t - 2.0f;
            return 0.5f * (u * u * ((BACK_IN_OUT + 1.0f) * u + BACK_IN_OUT) + 2.0f);
        }
        case Ease::OUT_ELASTIC: {
            if (t <= 0.0f) return 0.0f;
            // The formula would end at about 1.0005 here, so the end value is returned exactly.
            if (t >= 1.0f) return 1.0f;
            return std::pow(2.0f, -10.0f * t) * std::sin((10.0f * t - 0.75f) * (2.0f * PI / 3.0f)) + 1.0f;
        }
        case Ease::OUT_BOUNCE: return OutBounce(t);
        case Ease::PUNCH: return Punch(t, punch);
    }
    return t;
}

}  // namespace tween
