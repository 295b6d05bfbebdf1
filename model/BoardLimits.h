#pragma once

#include <climits>
#include <cmath>

// How far a marker may go: its left edge 0 to 6000 twips and its top edge 0
// to 10000, a value below 0 becoming 1 (as the board has always done).
namespace board_limits {

inline constexpr int MaxLeft = 6000;
inline constexpr int MaxTop = 10000;

template <typename T> constexpr T Limit(T value, T max)
{
    if (value < 0)
        return 1;
    return value > max ? max : value;
}

// To the nearest integer, an exact half to the even neighbour; values beyond
// the int range (only a damaged file has them) stop at its ends.
inline int RoundHalfEven(float value)
{
    const double rounded = std::nearbyint(static_cast<double>(value));
    if (!(rounded >= INT_MIN))
        return INT_MIN;
    if (rounded > INT_MAX)
        return INT_MAX;
    return static_cast<int>(rounded);
}

} // namespace board_limits
