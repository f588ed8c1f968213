// The time the user waits for with a log of 100,000 rows: starting and
// stopping the clock from the status menu (the file written to disk
// included), and making the project current with Use. Loading, totalling and
// saving large logs are in row_store_bench.cpp.

#include "large_log.h"

#include <benchmark/benchmark.h>

namespace {

const QString Start = QStringLiteral("    Start Clock");
const QString Stop = QStringLiteral("    Stop Clock");

using bench::checkRows;
using bench::checkRowsAtLeast;
using bench::LargeLogApp;

// Start Clock from the pick to the file on disk; the clock is stopped again,
// a minute later, outside the measurement.
void BM_StartClock(benchmark::State &state)
{
    LargeLogApp a;
    for (auto _ : state) {
        a.t.pick(Start);
        state.PauseTiming();
        a.t.platform.advanceSeconds(61);
        a.t.pick(Stop);
        state.ResumeTiming();
    }
    checkRowsAtLeast(state, a, bench::LargeLogRows + 1);
}
BENCHMARK(BM_StartClock)->Unit(benchmark::kMillisecond);

void BM_StopClock(benchmark::State &state)
{
    LargeLogApp a;
    for (auto _ : state) {
        state.PauseTiming();
        a.t.pick(Start);
        a.t.platform.advanceSeconds(61);
        state.ResumeTiming();
        a.t.pick(Stop);
    }
    checkRowsAtLeast(state, a, bench::LargeLogRows + 1);
}
BENCHMARK(BM_StopClock)->Unit(benchmark::kMillisecond);

// Use of the large project, coming from the small one.
void BM_UseProject(benchmark::State &state)
{
    LargeLogApp a;
    vellary::ControlPanel &w = a.t.panel();
    for (auto _ : state) {
        state.PauseTiming();
        w.projectChooser->setText(QStringLiteral("Small"));
        w.useProjectButton->userClick();
        state.ResumeTiming();
        w.projectChooser->setText(QStringLiteral("Report"));
        w.useProjectButton->userClick();
    }
    if (a.t.projects().currentProject() != QStringLiteral("Report"))
        state.SkipWithError("Use did not make the project current");
    checkRows(state, a, bench::LargeLogRows);
}
BENCHMARK(BM_UseProject)->Unit(benchmark::kMillisecond);

} // namespace
