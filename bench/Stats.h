#pragma once

#include <QString>

#include <vector>

// Median, min and max of repeated measurements, in the unit they were taken.
struct Summary {
    double median = 0;
    double min = 0;
    double max = 0;
    int count = 0;
};

Summary Summarise(std::vector<double> values);

// "12.34 ms (min 11.00, max 15.20, n=20)"
QString Describe(const Summary &s, const char *unit, int decimals = 2);

// One figure: what was measured, its floor and the target on their ratio or
// difference. Written to stdout at once.
void PrintLine(const QString &text);

double NowMs();

// Moments that reached the screen beside its refresh rate: "590 moments
// painted in 10.00 s = 59.0 per second | the screen's refresh rate 60.0 Hz |
// ratio 0.98 (target >= 0.9, met)".
QString DescribePresented(int presented, double seconds, double refreshRate);
