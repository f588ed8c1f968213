#pragma once
// A log file of the size a heavy user reaches after years: realistic rows of
// start and stop stamps, minutes and notes, some of them entered by hand.

#include "test_app.h"

#include <QByteArray>
#include <benchmark/benchmark.h>

namespace bench {

constexpr int LargeLogRows = 100000;

// The whole file: the total, then one row per line; the clock is stopped.
QByteArray largeLog(int rows = LargeLogRows);

// An application launched with a large log as the current project "Report",
// and a small second project "Small". Each size of log is made once: the
// largest takes seconds to build.
struct LargeLogApp
{
    explicit LargeLogApp(int rows = LargeLogRows);
    vellary::ProjectLog &log() { return t.projectLog(); }
    headless::TestApp t;
};

// Skips the benchmark with the reason when the log does not hold
// exactly (or, where each run adds rows, at least) the rows, or when the
// application told the user anything.
void checkRows(benchmark::State &state, LargeLogApp &a, int rows);
void checkRowsAtLeast(benchmark::State &state, LargeLogApp &a, int rows);

} // namespace bench
