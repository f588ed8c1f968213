// The clock tick: every six seconds while the clock runs, the project's total
// is the other rows' minutes plus the running row's elapsed minutes, shown as
// hours and minutes in both windows; nothing is written.

#include "test_app.h"

#include <ostream>

namespace {

using headless::TestApp;

const QString Report = QStringLiteral("Report");

QDateTime at(int hour, int minute, int second = 0, int ms = 0)
{
    // Every time falls on 1/5/13, the day most rows below are dated. Seconds and milliseconds
    // place the launch within a minute.
    return QDateTime(QDate(2013, 1, 5), QTime(hour, minute, second, ms));
}

// Hours and minutes of the control panel, then of the log window.
QStringList runningTime(TestApp &t)
{
    return {t.panel().runningHours->text(), t.panel().runningMinutes->text(), t.logWindow().runningHours->text(),
            t.logWindow().runningMinutes->text()};
}

TEST(ClockTick, AddsTheRunningRowsElapsedMinutesToTheOtherRows)
{
    // The rows follow a stored total of 0. total and shown are read after the first tick, six
    // seconds after launch.
    struct Case
    {
        const char *name;
        QDateTime launch;
        QByteArray rows;
        std::int32_t total;
        QStringList shown; // hours and minutes, twice
    };
    // The elapsed time is counted in whole minutes up to the tick. With 9:05 to 10:20:45 that is
    // 75, and 30 + 45 + 75 = 150 shows as 2 and 30. Fractions drop at each addition: 7.5 + 7.5
    // gives 7 then 14, plus 10 makes 24. A start ahead of the tick counts 0. A start at 10:19
    // ticked at 10:20:59.999 gives 1. A start at 11:50 PM ticked at 0:10:06 gives 20.
    const std::vector<Case> cases{
        {"30 + 45 + 75 running",
         at(10, 20, 39),
         "1/5/13  7:00 AM\t1/5/13  7:30 AM\t30\t\n1/5/13  8:00 AM\t1/5/13  8:45 AM\t45\t\n1/5/13  9:05 AM\t\t\t\n",
         150,
         {"2", "30", "2", "30"}},
        {"7.5 + 7.5 drop the fraction at each step",
         at(10, 20, 39),
         "1/5/13  7:00 AM\t\t7.5\t\n1/5/13  8:00 AM\t\t7.5\t\n1/5/13  10:10 AM\t\t\t\n",
         24,
         {"0", "24", "0", "24"}},
        {"a negative fraction drops toward zero: 10 - 0.5 gives 9",
         at(10, 20, 39),
         "1/5/13  7:00 AM\t1/5/13  7:10 AM\t10\t\n1/5/13  8:00 AM\t\t-0.5\t\n1/5/13  10:10 AM\t\t\t\n",
         19,
         {"0", "19", "0", "19"}},
        {"started less than a minute ago",
         at(10, 20, 0),
         "1/5/13  7:00 AM\t1/5/13  8:05 AM\t65\t\n1/5/13  10:20 AM\t\t\t\n",
         65,
         {"1", "5", "1", "5"}},
        {"'< 1' and an empty cell add nothing",
         at(10, 20, 0),
         "1/5/13  7:00 AM\t1/5/13  7:00 AM\t< 1\t\n1/5/13  8:00 AM\t1/5/13  8:20 AM\t\t\n"
         "1/5/13  9:00 AM\t1/5/13  9:20 AM\t20\t\n1/5/13  10:15 AM\t\t\tnotes are not looked at\n",
         25,
         {"0", "25", "0", "25"}},
        {"start 80 minutes ahead with 10 done: the running row counts 0",
         at(9, 0, 0),
         "1/4/13  7:00 AM\t1/4/13  7:10 AM\t10\t\n1/5/13  10:20 AM\t\t\t\n",
         10,
         {"0", "10", "0", "10"}},
        {"start 80 minutes ahead, the clock read with milliseconds",
         at(9, 0, 0, 400),
         "1/4/13  7:00 AM\t1/4/13  7:10 AM\t10\t\n1/5/13  10:20 AM\t\t\t\n",
         10,
         {"0", "10", "0", "10"}},
        {"started a minute ago, the clock read with milliseconds",
         at(10, 20, 53, 999),
         "1/5/13  10:19 AM\t\t\t\n",
         1,
         {"0", "1", "0", "1"}},
        {"start the day before", at(0, 10, 0), "1/4/13  11:50 PM\t\t\t\n", 20, {"0", "20", "0", "20"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestApp t(c.launch);
        t.launchWith("0\n" + c.rows);
        ASSERT_EQ(t.clock().clockTick().mode(), kit::Timer::Mode::Repeating);
        t.platform.advanceSeconds(6);
        EXPECT_EQ(t.prefs().projectTotal(), c.total);
        // This check takes hours from the total by integer division, independently of the case's
        // shown list.
        EXPECT_EQ(t.panel().runningHours->text(), QString::number(c.total / 60));
        EXPECT_EQ(runningTime(t), c.shown);
    }
}

TEST(ClockTick, FirstTickComesSixSecondsAfterTheClockStartsAndTheTotalGrowsEachMinute)
{
    TestApp t(at(10, 20, 39));
    // The tick lands at 10:20:45, 75 minutes after 9:05, so 30 + 75 shows as 1 and 45.
    t.launchWith("0\n1/5/13  7:00 AM\t1/5/13  7:30 AM\t30\t\n1/5/13  9:05 AM\t\t\t\n");
    EXPECT_EQ(runningTime(t), (QStringList{"0", "30", "0", "30"})) << "until the first tick the running row counts 0";
    t.platform.advance(5999);
    EXPECT_EQ(runningTime(t), (QStringList{"0", "30", "0", "30"}));
    t.platform.advance(1);
    EXPECT_EQ(runningTime(t), (QStringList{"1", "45", "1", "45"}));
    t.platform.advanceSeconds(12);
    EXPECT_EQ(t.prefs().projectTotal(), 30 + 75) << "10:20:57";
    t.platform.advanceSeconds(6);
    // 10:21:03 is the first tick past 10:21, when 76 whole minutes have passed since 9:05.
    EXPECT_EQ(t.prefs().projectTotal(), 30 + 76) << "10:21:03";
    t.platform.advanceMinutes(14);
    // At 10:35:03 the running row has 90 minutes, so 30 + 90 = 120 shows as 2 and 0.
    EXPECT_EQ(runningTime(t), (QStringList{"2", "0", "2", "0"}));
}

TEST(ClockTick, StartClockIsTickedToo)
{
    TestApp t;
    t.launchWith("0\n1/4/13  7:00 AM\t1/4/13  7:30 AM\t30\t\n");
    t.pick(QStringLiteral("    Start Clock"));
    // The clock started at 9:00 has run 31 minutes, so 30 + 31 = 61 shows as 1 and 1.
    t.platform.advanceMinutes(31);
    EXPECT_EQ(runningTime(t), (QStringList{"1", "1", "1", "1"}));
    t.pick(QStringLiteral("    Stop Clock"));
    t.platform.advanceMinutes(10);
    EXPECT_EQ(runningTime(t), (QStringList{"1", "1", "1", "1"})) << "no tick after the stop";
}

TEST(ClockTick, NothingIsWrittenByTheTicks)
{
    TestApp t(at(10, 0, 0));
    t.launchWith("30\n1/5/13  7:00 AM\t1/5/13  7:30 AM\t30\tnote\n1/5/13  9:00 AM\t\t\t\n");
    const QByteArray log = t.logFile(Report);
    const QByteArray prefs = t.platform.readFile(QStringLiteral("vellary.txt"));
    t.platform.advanceMinutes(30);
    // 9:00 to 10:30 is 90 minutes, on top of the closed row's 30, yet neither file changes.
    EXPECT_EQ(t.prefs().projectTotal(), 30 + 90);
    EXPECT_EQ(t.logFile(Report), log);
    EXPECT_EQ(t.platform.readFile(QStringLiteral("vellary.txt")), prefs);
    EXPECT_EQ(t.logWindow().logList->cell(1, 2), QString()) << "the running minutes stay out of the list";
}

TEST(ClockTick, ALastRowClosedByHandWhileTheClockRunsKeepsTheStoredTotal)
{
    TestApp t(at(10, 0, 0));
    t.launchWith("30\n1/5/13  7:00 AM\t1/5/13  7:30 AM\t30\t\n1/5/13  9:00 AM\t\t\t\n");
    t.platform.advanceSeconds(6);
    ASSERT_EQ(t.prefs().projectTotal(), 90);
    // Putting 15 in the open row's minutes closes it, so later ticks no longer count it even
    // though the timer still repeats.
    t.logWindow().logList->userEditCell(1, 2, QStringLiteral("15"));
    const std::int32_t stored = t.prefs().projectTotal();
    const QStringList shown = runningTime(t);
    const QByteArray log = t.logFile(Report);
    t.platform.advanceMinutes(10);
    EXPECT_EQ(t.clock().clockTick().mode(), kit::Timer::Mode::Repeating) << "the clock tick goes on";
    EXPECT_EQ(t.prefs().projectTotal(), stored);
    EXPECT_EQ(runningTime(t), shown);
    EXPECT_EQ(t.logFile(Report), log);
}

TEST(ClockTick, AnOpenRowDraggedAwayFromTheEndIsNotCounted)
{
    TestApp t(at(10, 0, 0));
    t.launchWith("30\n1/5/13  7:00 AM\t1/5/13  7:30 AM\t30\t\n1/5/13  9:00 AM\t\t\t\n");
    t.platform.advanceSeconds(6);
    ASSERT_EQ(runningTime(t), (QStringList{"1", "30", "1", "30"}));
    // Once the open row is no longer last, the ticks leave the total as it was.
    t.logWindow().logList->userMoveRow(1, 0);
    t.platform.advanceMinutes(10);
    EXPECT_EQ(runningTime(t), (QStringList{"1", "30", "1", "30"})) << "the total as the last routine left it";
}

TEST(ClockTick, WithNoRowsNothingChanges)
{
    TestApp t;
    t.launchWith("0\n");
    vellary::ControlPanel &w = t.panel();
    t.prefs().setProjectTotal(77);
    w.runningHours->setText(QStringLiteral("h"));
    w.runningMinutes->setText(QStringLiteral("m"));
    t.logWindow().runningHours->setText(QStringLiteral("lh"));
    t.logWindow().runningMinutes->setText(QStringLiteral("lm"));
    // The tick is called directly on a log with no rows. Even text that is not a number is left in
    // all four fields.
    t.clock().onClockTick();
    EXPECT_EQ(t.prefs().projectTotal(), 77);
    EXPECT_EQ(runningTime(t), (QStringList{"h", "m", "lh", "lm"}));
}

} // namespace
