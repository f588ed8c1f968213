// The time the user waits for with a log of 100,000 rows: loading it,
// saving it, re-totalling it, starting and stopping the clock from the status
// menu (the file written to disk included), and making the project current
// with Use.

#include "large_log.h"

#include "test_app.h"

#include <benchmark/benchmark.h>

namespace {

const QString Start = QStringLiteral("    Start Clock");
const QString Stop = QStringLiteral("    Stop Clock");

// An application launched with the large log as the current project
// "Report", and a small second project "Small".
struct LargeLogApp
{
    LargeLogApp()
    {
        t.givenPrefs("#Window1Position 150,150\n#TimeBetweenBreaks 45\n#HoldOffTime 5\n#MyMinutes 0\n"
                     "#ShrinkWindow False\n#MyProject Report\n#UseBreak True\n");
        t.givenProjects("Report\nSmall\n");
        t.givenLog(QStringLiteral("Report"), bench::largeLog());
        t.givenLog(QStringLiteral("Small"), "75\n1/5/13  9:05 AM\t1/5/13  10:20 AM\t75\tdraft\n");
        t.app.Open();
    }
    headless::TestApp t;
};

void checkRows(benchmark::State &state, headless::TestApp &t, int atLeast)
{
    if (t.log().MyLog->listCount() < atLeast)
        state.SkipWithError("the log did not load");
    if (!t.platform.messages.isEmpty())
        state.SkipWithError(qPrintable(t.platform.messages.join(QStringLiteral(" | "))));
}

// One routine of the log on the large log, again and again: loading it into
// the log list, saving it, re-totalling it.
void BM_Log(benchmark::State &state, void (vellary::Module1::*routine)(const kit::ListBox &))
{
    LargeLogApp a;
    for (auto _ : state)
        (a.t.m1().*routine)(*a.t.log().MyLog);
    checkRows(state, a.t, bench::LargeLogRows);
}
BENCHMARK_CAPTURE(BM_Log, Save, &vellary::Module1::saveLog)->Unit(benchmark::kMillisecond);

// Loading the large log into the log list as a fresh load does: the list
// holds rows the file no longer matches (one row's mark is touched before
// each load, outside the measurement), so the file is read and split.
void BM_LoadLog(benchmark::State &state)
{
    LargeLogApp a;
    kit::ListBox &list = *a.t.log().MyLog;
    for (auto _ : state) {
        state.PauseTiming();
        list.setCellTag(0, list.cellTag(0));
        state.ResumeTiming();
        a.t.getLog();
    }
    checkRows(state, a.t, bench::LargeLogRows);
}
BENCHMARK(BM_LoadLog)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Log, AddMinutes, &vellary::Module1::AddMinutes)->Unit(benchmark::kMillisecond);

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
    checkRows(state, a.t, bench::LargeLogRows + 1);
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
    checkRows(state, a.t, bench::LargeLogRows + 1);
}
BENCHMARK(BM_StopClock)->Unit(benchmark::kMillisecond);

// Use of the large project, coming from the small one.
void BM_UseProject(benchmark::State &state)
{
    LargeLogApp a;
    vellary::Window1 &w = a.t.w1();
    for (auto _ : state) {
        state.PauseTiming();
        w.ComboBox1->setText(QStringLiteral("Small"));
        w.UseProject->userClick();
        state.ResumeTiming();
        w.ComboBox1->setText(QStringLiteral("Report"));
        w.UseProject->userClick();
    }
    if (a.t.m1().myProject() != QStringLiteral("Report"))
        state.SkipWithError("Use did not make the project current");
    checkRows(state, a.t, bench::LargeLogRows);
}
BENCHMARK(BM_UseProject)->Unit(benchmark::kMillisecond);

} // namespace
