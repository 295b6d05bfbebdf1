/*
 * Extrapolates the remaining time linearly from the progress so far and words it in Japanese.
 */
#include "export/TimeLeft.h"

#include <algorithm>
#include <cmath>

std::optional<double> SecondsLeft(double secondsSoFar, int done, int total)
{
    // The long long factor keeps the product from overflowing; 3 of 31 gives nothing, as 30 < 31.
    if (total <= 0 || done <= 0 || done > total || secondsSoFar < 0 || 10LL * done < total)
        return std::nullopt;
    return secondsSoFar * (total - done) / done;
}

QString TimeLeftText(double seconds)
{
    const long long whole = std::max(1LL, static_cast<long long>(std::ceil(seconds)));
    if (whole < 60)
        return QStringLiteral("残り 約 %1 秒").arg(whole);
    return QStringLiteral("残り 約 %1 分 %2 秒").arg(whole / 60).arg(whole % 60);
}
