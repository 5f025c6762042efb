#pragma once
// Rounding as the game counts: to the nearest integer, ties to the even one (2.5 gives 2,
// 3.5 gives 4), whatever the floating-point environment's rounding mode is set to.
// Stateless static functions.
namespace jetline {

class Rounding {
public:
    // The nearest integral value, as a float; NaN and infinities come back unchanged.
    static float ToEven(float value);
};

}  // namespace jetline
