// The log list with logs of 100,000 and 1,000,000 rows (files of about 7 and
// 69 MB): loading the file into the list, totalling its minutes as the launch
// does, and saving it beside what the disk costs for the same bytes (one
// write() and fdatasync() to a new file in the same folder).

#include "large_log.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

using bench::checkRows;
using bench::LargeLogApp;

void rowCounts(benchmark::internal::Benchmark *b)
{
    b->Arg(bench::LargeLogRows)->Arg(10 * bench::LargeLogRows)->Unit(benchmark::kMillisecond)->UseRealTime();
}

// A save of the whole log: written aside, flushed and renamed over the old
// file.
void BM_LargeLogSave(benchmark::State &state)
{
    const int rows = int(state.range(0));
    LargeLogApp a(rows);
    for (auto _ : state)
        a.t.saveLog();
    checkRows(state, a, rows);
    state.SetBytesProcessed(state.iterations() * a.t.logFile(QStringLiteral("Report")).size());
}
BENCHMARK(BM_LargeLogSave)->Apply(rowCounts);

// The same save after the user changed rows here and there: one row in a
// hundred has a new note.
void BM_LargeLogSaveEdited(benchmark::State &state)
{
    const int rows = int(state.range(0));
    LargeLogApp a(rows);
    for (int i = 0; i < a.log().rowCount(); i += 100)
        a.log().setCell(i, 3, QStringLiteral("edited by hand"));
    for (auto _ : state)
        a.t.saveLog();
    checkRows(state, a, rows);
}
BENCHMARK(BM_LargeLogSaveEdited)->Apply(rowCounts);

// What the disk costs for a save's bytes: the file the save wrote, written
// to a new file in the same folder with one write() and made durable with
// fdatasync(), as a save must be.
void BM_LargeLogWriteAndSync(benchmark::State &state)
{
    const int rows = int(state.range(0));
    LargeLogApp a(rows);
    a.t.saveLog();
    const QByteArray bytes = a.t.logFile(QStringLiteral("Report"));
    const QByteArray path = QFile::encodeName(a.t.platform.filePath(QStringLiteral("written-once.txt")));
    for (auto _ : state) {
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        const bool written =
            fd >= 0 && ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size() && ::fdatasync(fd) == 0;
        if (fd >= 0)
            ::close(fd);
        state.PauseTiming();
        ::unlink(path.constData());
        state.ResumeTiming();
        if (!written) {
            state.SkipWithError("the reference file could not be written");
            break;
        }
    }
    checkRows(state, a, rows);
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_LargeLogWriteAndSync)->Apply(rowCounts);

// A fresh load of the log into the list: one row's mark is touched before
// each load, outside the measurement, so that the list no longer holds what
// the file holds.
void BM_LargeLogLoad(benchmark::State &state)
{
    const int rows = int(state.range(0));
    LargeLogApp a(rows);
    for (auto _ : state) {
        state.PauseTiming();
        a.log().setManual(0, a.log().manual(0));
        state.ResumeTiming();
        a.t.loadLog();
    }
    checkRows(state, a, rows);
}
BENCHMARK(BM_LargeLogLoad)->Apply(rowCounts);

// The launch's pass over every row: the clock state read from the log and
// its total of minutes.
void BM_LargeLogRestoreClock(benchmark::State &state)
{
    const int rows = int(state.range(0));
    LargeLogApp a(rows);
    for (auto _ : state)
        a.t.app.core().restoreClock();
    checkRows(state, a, rows);
}
BENCHMARK(BM_LargeLogRestoreClock)->Apply(rowCounts);

// The total after an edit: each row's whole minutes summed.
void BM_LargeLogTotalAfterEdit(benchmark::State &state)
{
    const int rows = int(state.range(0));
    LargeLogApp a(rows);
    for (auto _ : state)
        a.log().showTotal(vellary::ProjectLog::Rounding::EachRowWhole);
    checkRows(state, a, rows);
}
BENCHMARK(BM_LargeLogTotalAfterEdit)->Apply(rowCounts);

} // namespace
