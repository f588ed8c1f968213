#pragma once
// A log file of the size a heavy user reaches after years: realistic rows of
// start and stop stamps, minutes and notes, some of them entered by hand.

#include <QByteArray>

namespace bench {

constexpr int LargeLogRows = 100000;

// The whole file: the total, then one row per line; the clock is stopped.
QByteArray largeLog(int rows = LargeLogRows);

} // namespace bench
