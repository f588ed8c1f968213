/*
 * Builds the log text the benchmarks load and an application launched with it. largeLog writes a
 * total line first and then one row per entry, with every fortieth row in the hand-entered form.
 * LargeLogApp keeps each size's bytes in a static map, so repeated fixtures of one size share
 * them, and gives the headless app its preferences, two projects and their logs before launching
 * it. checkRows and checkRowsAtLeast both go through check, which skips the benchmark on a wrong
 * row count or on any message the app showed.
 */
#include "large_log.h"

#include "timestamp.h"

#include <QDateTime>
#include <QStringList>
#include <map>

namespace bench {

QByteArray largeLog(int rows)
{
    static const char *const notes[] = {
        "some note text about the report draft and its figures",
        "call with the client",
        "",
        "review of chapter 3, fixed the tables and the references",
        "invoice",
        "planning the next quarter with the team, notes in the wiki",
    };
    QStringList lines;
    lines.reserve(rows + 1);
    // A placeholder for the total, which is only known after the loop and is written in its place
    // at the end.
    lines.append(QString());
    QDateTime start(QDate(2013, 1, 5), QTime(9, 5));
    std::int64_t total = 0;
    for (int i = 0; i < rows; ++i) {
        // Minutes run from 5 to 174: row 1 gives 5 + 37 = 42, and row 5 gives 5 + 185 % 170 = 20.
        const int minutes = 5 + (i * 37) % 170;
        const QString note = QString::fromLatin1(notes[i % 6]);
        // Rows 39, 79, 119 and so on take this form.
        if (i % 40 == 39) {
            // A row entered by hand: a date, no stop stamp.
            lines.append(QStringLiteral("#%1/%2/%3\t\t%4\t%5")
                             .arg(start.date().month())
                             .arg(start.date().day())
                             .arg(start.date().year() % 100, 2, 10, QLatin1Char('0'))
                             .arg(minutes)
                             .arg(note));
        } else {
            const QDateTime stop = start.addSecs(minutes * 60);
            lines.append(vellary::timeStamp(start) + QLatin1Char('\t') + vellary::timeStamp(stop) + QLatin1Char('\t') +
                         QString::number(minutes) + QLatin1Char('\t') + note);
        }
        total += minutes;
        // Starts step 3, 3, then 16 hours, so 9:05, 12:05, 15:05, then 7:05 the next day; at most
        // 174 minutes per row, no row reaches the next start.
        start = start.addSecs(((i % 3) == 2 ? 16 : 3) * 3600);
    }
    lines[0] = QString::number(total);
    return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

LargeLogApp::LargeLogApp(int rows)
{
    // Keyed by row count; an empty entry means not yet built, since largeLog never returns empty
    // bytes.
    static std::map<int, QByteArray> logs;
    QByteArray &log = logs[rows];
    if (log.isEmpty())
        log = largeLog(rows);
    t.givenPrefs("#Window1Position 150,150\n#TimeBetweenBreaks 45\n#HoldOffTime 5\n#MyMinutes 0\n"
                 "#ShrinkWindow False\n#MyProject Report\n#UseBreak True\n");
    t.givenProjects("Report\nSmall\n");
    t.givenLog(QStringLiteral("Report"), log);
    t.givenLog(QStringLiteral("Small"), "75\n1/5/13  9:05 AM\t1/5/13  10:20 AM\t75\tdraft\n");
    t.app.launch();
}

namespace {

// A wrong row count is reported before any message, and all messages are joined into one reason.
void check(benchmark::State &state, LargeLogApp &a, bool rowsHeld)
{
    if (!rowsHeld)
        state.SkipWithError("the log did not load");
    else if (!a.t.platform.messages.isEmpty())
        state.SkipWithError(qPrintable(a.t.platform.messages.join(QStringLiteral(" | "))));
}

} // namespace

void checkRows(benchmark::State &state, LargeLogApp &a, int rows) { check(state, a, a.log().rowCount() == rows); }

void checkRowsAtLeast(benchmark::State &state, LargeLogApp &a, int rows)
{
    check(state, a, a.log().rowCount() >= rows);
}

} // namespace bench
