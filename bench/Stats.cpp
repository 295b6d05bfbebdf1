/*
 * Reduces repeated measurements to a few figures, formats them as text and writes finished lines
 * to stdout.
 */
#include "Stats.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

// Sorts its own copy, so the caller's order survives. An even count averages the middle two: 1, 2,
// 4, 10 give 3. An empty input gives zeros with count 0.
Summary Summarise(std::vector<double> values)
{
    Summary s;
    if (values.empty())
        return s;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    s.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    s.min = values.front();
    s.max = values.back();
    s.count = static_cast<int>(n);
    return s;
}

QString Describe(const Summary &s, const char *unit, int decimals)
{
    return QStringLiteral("%1 %2 (min %3, max %4, n=%5)")
        .arg(s.median, 0, 'f', decimals)
        .arg(QLatin1String(unit))
        .arg(s.min, 0, 'f', decimals)
        .arg(s.max, 0, 'f', decimals)
        .arg(s.count);
}

void PrintLine(const QString &text)
{
    std::fputs(text.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

double NowMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// Divides by `seconds` and by `refreshRate`, so the caller must rule out zero for both. At 60 Hz
// the verdict turns at 54 per second.
QString DescribePresented(int presented, double seconds, double refreshRate)
{
    const double fps = presented / seconds;
    return QStringLiteral("%1 moments painted in %2 s = %3 per second | the screen's refresh rate %4 Hz | ratio %5 "
                          "(target >= 0.9, %6)")
        .arg(presented)
        .arg(seconds, 0, 'f', 2)
        .arg(fps, 0, 'f', 1)
        .arg(refreshRate, 0, 'f', 1)
        .arg(fps / refreshRate, 0, 'f', 2)
        .arg(fps >= 0.9 * refreshRate ? QStringLiteral("met") : QStringLiteral("MISSED"));
}
