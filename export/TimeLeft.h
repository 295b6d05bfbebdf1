#pragma once

#include <QString>

#include <optional>

// How long an export still takes, from how long it has taken so far and how
// much of it is done: the pictures come at a steady pace, so the rest takes
// as long per picture as what is done. Nothing is said before a tenth is
// done, while the first pictures (the encoder starting, the fonts loading)
// would make a poor guess.
[[nodiscard]] std::optional<double> SecondsLeft(double secondsSoFar, int done, int total);

// "残り 約 5 秒", "残り 約 2 分 10 秒": whole seconds, rounded up, so that
// it reads 残り 約 1 秒 until the end.
[[nodiscard]] QString TimeLeftText(double seconds);
