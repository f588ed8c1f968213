// The status item and its six commands: what each does to the clock, the
// timers, the overlay, the displays and the bytes of the project's log file,
// and when each does nothing.

#include "status_item.h"
#include "prefs_text.h"
#include "test_app.h"

#include <ostream>

#include <QDir>
#include <QTimeZone>

namespace {

using headless::TestApp;

using namespace headless::menu;
// The project whose log file the tests read back through logFile.
const QString Report = QStringLiteral("Report");

// A closed log row: start stamp, stop stamp, minutes and note, separated by tabs. A log file
// begins with a total line such as "30\n".
const QByteArray Closed30 = "1/4/13  8:00 AM\t1/4/13  8:30 AM\t30\tdraft\n";
// Preferences that name no current project.
const QByteArray NoProjectPrefs =
    headless::PrefsText().currentProject("").without("Window1Position").without("MyMinutes").without("ShrinkWindow");
// A closed row with an empty note.
const QByteArray Closed45 = "1/4/13  10:00 AM\t1/4/13  10:45 AM\t45\t\n";
// A closed row of 100 minutes, used where the log's total is 100.
const QByteArray Closed100 = "1/4/13  8:00 AM\t1/4/13  9:40 AM\t100\t\n";

// Reads the four cells of row i from the log window's list: start, stop, minutes, note.
QStringList rowOf(TestApp &t, int i)
{
    QStringList cells;
    for (int c = 0; c < 4; ++c)
        cells << t.logWindow().logList->cell(i, c);
    return cells;
}

// The four running-time displays: control panel hours and minutes, then the
// log window's.
QStringList displays(TestApp &t)
{
    return {t.panel().runningHours->text(), t.panel().runningMinutes->text(), t.logWindow().runningHours->text(),
            t.logWindow().runningMinutes->text()};
}

using Mode = kit::Timer::Mode;
// These short names let expected timer states be written as lists like {Once, Off, Once,
// Repeating, Repeating}.
constexpr Mode Off = Mode::Off, Once = Mode::Once, Repeating = Mode::Repeating;

// The order is break reminder, postponed reminder, notice hider, clock tick, blink; every expected
// list follows it.
std::vector<Mode> timerModes(TestApp &t)
{
    const vellary::Clock &c = t.clock();
    return {c.breakReminder().mode(), c.postponedBreakReminder().mode(), c.noticeHider().mode(), c.clockTick().mode(),
            c.blink().mode()};
}

// With breaks on, the reminder comes 45 minutes after Start, matching the 45 * 60000 ms the Start
// test finds on the break reminder. The ASSERT returns only from this helper, so callers go on
// after a failure.
void reachBreakReminder(TestApp &t)
{
    t.pick(Start);
    t.platform.advanceMinutes(45);
    ASSERT_EQ(t.app.core().overlay().message(), QStringLiteral("Time for a Break!"));
}

TEST(StatusCommand, MenuHasTheSixItemsWithExactTitles)
{
    TestApp t;
    t.launchWith("0\n");
    const kit::StatusItem &item = *t.platform.statusItem;
    EXPECT_TRUE(item.inStatusBar());
    const QStringList titles{ThankYou, Start, Stop, Postpone, Settings, ShowLog};
    // All six items are enabled at launch, Stop and Postpone included, even with the clock
    // stopped.
    ASSERT_EQ(item.menu().size(), 6u);
    EXPECT_EQ(t.app.statusItem(), &item) << "the status item the platform shows";
    for (int i = 0; i < 6; ++i) {
        const kit::StatusMenuItem &m = item.menu()[size_t(i)];
        EXPECT_EQ(m.title, titles[i]);
        EXPECT_TRUE(m.enabled);
    }
}

TEST(StatusCommand, ClicksOnTheItemItselfOnlyWriteToTheDebugLog)
{
    TestApp t;
    t.launchWith("0\n");
    t.platform.statusItem->userClick();
    t.platform.statusItem->userDoubleClick();
    EXPECT_EQ(t.platform.debugLines,
              (QStringList{QStringLiteral("Statusitem.Action"), QStringLiteral("Statusitem.DoubleAction")}));
    // The title still reads Stopped: a click neither starts the clock nor adds a row.
    EXPECT_EQ(t.platform.statusItem->title(), QStringLiteral("\u25C9Stopped"));
    EXPECT_FALSE(t.platform.veil->isShown());
    EXPECT_EQ(t.logWindow().logList->listCount(), 0);
}

TEST(StatusCommand, StartClockStampsAnOpenRowArmsTheTimersAndShowsItsNotice)
{
    TestApp t;
    // The app's clock starts at 1/5/13 9:00 AM, as the stamps show, so five minutes later the open
    // row is stamped 9:05 AM. It is appended after the closed row as row 1.
    t.launchWith("30\n" + Closed30);
    const QByteArray prefs = t.platform.readFile(QStringLiteral("vellary.txt"));
    t.platform.advanceMinutes(5);
    t.pick(Start);

    EXPECT_EQ(t.app.core().overlay().message(), QStringLiteral("Starting Time Clock"));
    EXPECT_TRUE(t.platform.veil->isShown());
    EXPECT_EQ(t.platform.veil->message(), QStringLiteral("Starting Time Clock"));
    EXPECT_EQ(t.platform.statusItem->title(), QStringLiteral("\u25C9Running"));
    EXPECT_TRUE(t.platform.statusItem->running());
    EXPECT_EQ(t.panel().runningLabel->text(), QStringLiteral("Running"));
    EXPECT_EQ(timerModes(t), (std::vector<Mode>{Once, Off, Once, Repeating, Repeating}));
    EXPECT_EQ(t.platform.virtualTimers().remaining(t.clock().breakReminder()), 45 * 60000);
    ASSERT_EQ(t.logWindow().logList->listCount(), 2);
    EXPECT_EQ(rowOf(t, 1), (QStringList{QStringLiteral("1/5/13  9:05 AM"), QString(), QString(), QString()}));
    EXPECT_FALSE(t.projectLog().manual(1)) << "a clock row is no row added by hand";
    // The open row is written at once with empty stop, minutes and note, and the total line stays
    // 30.
    EXPECT_EQ(t.logFile(Report), "30\n" + Closed30 + "1/5/13  9:05 AM\t\t\t\n");
    // -1000 is where the log window sits before it is shown.
    EXPECT_EQ(t.logWindow().top(), -1000) << "the log window stays where it was";
    EXPECT_EQ(t.platform.readFile(QStringLiteral("vellary.txt")), prefs) << "Start writes no preferences";
}

TEST(StatusCommand, StartClockTwiceAddsOneRowAndTheSecondPickChangesNothing)
{
    TestApp t;
    t.launchWith("0\n");
    t.pick(Start);
    t.platform.advance(400);
    const QByteArray once = t.logFile(Report);
    t.pick(Start);
    EXPECT_EQ(t.logWindow().logList->listCount(), 1);
    EXPECT_EQ(t.logFile(Report), once);
    // 600 ms remain of the notice's one-second countdown started 400 ms earlier, so the second
    // Start did not re-arm it.
    EXPECT_EQ(t.platform.virtualTimers().remaining(t.clock().noticeHider()), 600)
        << "the notice's countdown was not restarted";
    EXPECT_EQ(t.platform.virtualTimers().remaining(t.clock().breakReminder()), 45 * 60000 - 400);
}

TEST(StatusCommand, StartClockWithBreaksOffLeavesTheBreakReminderAlone)
{
    TestApp t;
    // The second argument sets breaks off, so the break reminder stays Off while the other timers
    // run as after any Start.
    t.launchWith("0\n", "False");
    t.pick(Start);
    EXPECT_EQ(timerModes(t), (std::vector<Mode>{Off, Off, Once, Repeating, Repeating}));
    t.platform.advanceMinutes(120);
    EXPECT_TRUE(t.platform.soundPlays.empty());
}

TEST(StatusCommand, StopClockInTheSameMinuteWritesLessThanOneAndKeepsTheTotal)
{
    TestApp t;
    t.launchWith("30\n" + Closed30);
    // Start comes at 9:00:10 and Stop at 9:00:50, within one minute, so "< 1" is written and the
    // total of 30 stays; the displays show 0 hours 30.
    t.platform.advanceSeconds(10);
    t.pick(Start);
    t.platform.advanceSeconds(40);
    t.pick(Stop);

    EXPECT_EQ(rowOf(t, 1), (QStringList{QStringLiteral("1/5/13  9:00 AM"), QStringLiteral("1/5/13  9:00 AM"),
                                        QStringLiteral("< 1"), QString()}));
    EXPECT_EQ(t.prefs().projectTotal(), 30);
    EXPECT_EQ(displays(t), (QStringList{"0", "30", "0", "30"}));
    EXPECT_EQ(t.logFile(Report), "30\n" + Closed30 + "1/5/13  9:00 AM\t1/5/13  9:00 AM\t< 1\t\n");
}

TEST(StatusCommand, StopClockStopsTheTimersAndShowsItsNotice)
{
    TestApp t;
    t.launchWith("0\n");
    t.pick(Start);
    t.platform.advanceMinutes(3);
    t.pick(Stop);
    EXPECT_EQ(t.app.core().overlay().message(), QStringLiteral("Stopping Time Clock"));
    EXPECT_TRUE(t.platform.veil->isShown());
    EXPECT_EQ(t.platform.veil->message(), QStringLiteral("Stopping Time Clock"));
    EXPECT_EQ(t.platform.statusItem->title(), QStringLiteral("\u25C9Stopped"));
    EXPECT_FALSE(t.platform.statusItem->running());
    EXPECT_EQ(t.panel().runningLabel->text(), QString());
    // Only the notice hider is still armed, so the Stopping notice hides by itself, as the check
    // after 60 minutes confirms.
    EXPECT_EQ(timerModes(t), (std::vector<Mode>{Off, Off, Once, Off, Off}));
    t.platform.advanceMinutes(60);
    EXPECT_TRUE(t.platform.soundPlays.empty()) << "no break reminder after the clock stopped";
    EXPECT_FALSE(t.platform.veil->isShown());
}

TEST(StatusCommand, StopClockWhileStoppedDoesNothing)
{
    TestApp t;
    t.launchWith("30\n" + Closed30);
    const QByteArray before = t.logFile(Report);
    t.pick(Stop);
    EXPECT_EQ(t.logFile(Report), before);
    EXPECT_TRUE(t.app.core().overlay().message().isEmpty());
    EXPECT_FALSE(t.platform.veil->isShown());
    // The notice hider stays unarmed (-1) and the closed row keeps its 30 minutes.
    EXPECT_EQ(t.platform.virtualTimers().remaining(t.clock().noticeHider()), -1);
    EXPECT_EQ(rowOf(t, 0)[2], QStringLiteral("30"));
}

TEST(StatusCommand, StopClockAcrossMidnightCountsTheMinutesBetweenTheStamps)
{
    // A clock started in the evening and stopped after midnight, once through
    // Start Clock and once picked up from the log at the next launch.
    for (bool startedHere : {true, false}) {
        SCOPED_TRACE(startedHere ? "started in this run" : "picked up from the log");
        // Both runs cover 11:50 PM on 1/5 to 12:10 AM on 1/6. The first starts the clock here; the
        // second launches at 12:10 with an open row from 11:50. Both must write 20 minutes and a
        // stop stamp dated the next day.
        TestApp app(startedHere ? QDateTime(QDate(2013, 1, 5), QTime(23, 50, 0))
                                : QDateTime(QDate(2013, 1, 6), QTime(0, 10, 0)));
        app.launchWith(startedHere ? QByteArray("0\n") : QByteArray("0\n1/5/13  11:50 PM\t\t\t\n"));
        if (startedHere) {
            app.pick(Start);
            app.platform.advanceMinutes(20);
        }
        app.pick(Stop);
        EXPECT_EQ(app.logFile(Report), "20\n1/5/13  11:50 PM\t1/6/13  12:10 AM\t20\t\n");
        EXPECT_EQ(app.prefs().projectTotal(), 20);
    }
}

TEST(StatusCommand, StopClockAndTheTickCountTheRealMinutesAcrossADaylightSavingChange)
{
    // A clock in New York started and stopped around the changes of 2025,
    // the moments given in UTC: the running time the tick shows just before
    // the stop is what Stop Clock writes.
    struct Case
    {
        const char *name;
        QDateTime startUtc;
        int minutes;
        QByteArray row;
        QStringList shown;
    };
    // Worked: 5:40 UTC is 1:40 AM daylight time (UTC-4); 30 minutes on is 6:10 UTC, 1:10 AM
    // standard time (UTC-5), an earlier reading yet 30 minutes. 4:50 UTC is 12:50 AM and 80
    // minutes reach 1:10 AM standard time: 1 hour 20. In March, 6:50 UTC is 1:50 AM standard and
    // 20 minutes reach 7:10 UTC, 3:10 AM daylight.
    const std::vector<Case> cases{
        {"1:40 AM daylight time to 1:10 AM standard time",
         QDateTime(QDate(2025, 11, 2), QTime(5, 40), Qt::UTC),
         30,
         "11/2/25  1:40 AM\t11/2/25  1:10 AM\t30\t",
         {"0", "30", "0", "30"}},
        {"from before the repeated hour into its second pass",
         QDateTime(QDate(2025, 11, 2), QTime(4, 50), Qt::UTC),
         80,
         "11/2/25  12:50 AM\t11/2/25  1:10 AM\t80\t",
         {"1", "20", "1", "20"}},
        {"within the first pass of the repeated hour",
         QDateTime(QDate(2025, 11, 2), QTime(5, 10), Qt::UTC),
         40,
         "11/2/25  1:10 AM\t11/2/25  1:50 AM\t40\t",
         {"0", "40", "0", "40"}},
        {"1:50 AM standard time to 3:10 AM daylight time",
         QDateTime(QDate(2025, 3, 9), QTime(6, 50), Qt::UTC),
         20,
         "3/9/25  1:50 AM\t3/9/25  3:10 AM\t20\t",
         {"0", "20", "0", "20"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The start moment is given in New York's zone, so the app reads and stamps New York wall
        // times.
        TestApp t(c.startUtc.toTimeZone(QTimeZone("America/New_York")));
        t.launchWith("0\n");
        t.pick(Start);
        t.platform.advanceMinutes(c.minutes);
        EXPECT_EQ(displays(t), c.shown) << "the tick at the moment of the stop";
        t.pick(Stop);
        // The log began at "0\n", so its total line equals the minutes of the one row.
        EXPECT_EQ(t.logFile(Report), QByteArray::number(c.minutes) + "\n" + c.row + "\n");
        EXPECT_EQ(displays(t), c.shown);
    }
}

TEST(StatusCommand, StopClockCountsTheMinutesBetweenTheClockReadingsWhateverTheMilliseconds)
{
    // A clock picked up from the log and stopped at once: the minutes written
    // are those between the start stamp and the stop stamp, for a clock read
    // part-way through a second too. A start stamped after the stop (the
    // system clock set back across a restart) counts as "< 1" and leaves the
    // total of 100 as it was.
    struct Case
    {
        QTime stop;
        const char *start;
        QByteArray minutes, stopStamp;
    };
    // Each case launches at the stop time with an open row and stops at once. 10:20:45.250 after
    // 9:05 gives 75: seconds and milliseconds are dropped from the stop stamp. A start of 9:06
    // against a stop at 9:05:30 lies after the stop, so "< 1" is written.
    const std::vector<Case> cases{
        {QTime(9, 0, 0, 0), "10:20 AM", "< 1", "9:00 AM"},    {QTime(9, 0, 0, 400), "10:20 AM", "< 1", "9:00 AM"},
        {QTime(9, 0, 59, 999), "10:20 AM", "< 1", "9:00 AM"}, {QTime(9, 5, 30, 500), "9:06 AM", "< 1", "9:05 AM"},
        {QTime(9, 5, 59, 999), "9:05 AM", "< 1", "9:05 AM"},  {QTime(10, 20, 45, 250), "9:05 AM", "75", "10:20 AM"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stop.toString(QStringLiteral("hh:mm:ss.zzz")).toStdString());
        TestApp t(QDateTime(QDate(2013, 1, 5), c.stop));
        t.launchWith("100\n" + Closed100 + "1/5/13  " + QByteArray(c.start) + "\t\t\t\n");
        t.pick(Stop);
        // "< 1" adds nothing to the total of 100; a number adds its minutes.
        const std::int32_t total = 100 + (c.minutes == "< 1" ? 0 : c.minutes.toInt());
        EXPECT_EQ(t.prefs().projectTotal(), total);
        EXPECT_EQ(t.logFile(Report), QByteArray::number(total) + "\n" + Closed100 + "1/5/13  " + c.start +
                                         "\t1/5/13  " + c.stopStamp + "\t" + c.minutes + "\t\n");
    }
}

TEST(StatusCommand, StopClockAndTheTickCountTheTimeThatPassedWhileTheWallClockWasSetOrTheZoneChanged)
{
    // A clock that runs for an hour, on a log of 100 minutes, while 20
    // minutes in the system clock is set or the desktop moves to another
    // zone: the stop stamp is the wall clock's reading, and the minutes
    // written and the running time shown are the hour that passed. The clock
    // is started by Start Clock, or found running at launch with the stamp of
    // that minute.
    struct Case
    {
        const char *name;
        QDateTime start;
        std::function<void(TestApp &)> move;
        QByteArray startStamp, stopStamp;
    };
    const QTimeZone newYork("America/New_York"), losAngeles("America/Los_Angeles");
    // Worked: 4:49 AM in New York plus an hour is 5:49 New York, written as 2:49 AM in Los
    // Angeles, or from Los Angeles 8:49 AM New York. 9:00 AM plus 60 minutes minus 61 reads 8:59
    // AM. 10:30 PM plus 60 and 120 minutes reads 1:30 AM on the next day.
    const std::vector<Case> cases{
        {"New York to Los Angeles", QDateTime(QDate(2025, 6, 10), QTime(4, 49), newYork),
         [&](TestApp &t) { t.platform.setZone(losAngeles); }, "6/10/25  4:49 AM", "6/10/25  2:49 AM"},
        {"Los Angeles to New York", QDateTime(QDate(2025, 6, 10), QTime(4, 49), losAngeles),
         [&](TestApp &t) { t.platform.setZone(newYork); }, "6/10/25  4:49 AM", "6/10/25  8:49 AM"},
        {"the system clock set back 61 minutes", QDateTime(QDate(2013, 1, 5), QTime(9, 0)),
         [](TestApp &t) { t.platform.stepWallClockMinutes(-61); }, "1/5/13  9:00 AM", "1/5/13  8:59 AM"},
        {"the system clock set back 61 minutes, then the log looked at again as Use does",
         QDateTime(QDate(2013, 1, 5), QTime(9, 0)),
         [](TestApp &t) {
             t.platform.stepWallClockMinutes(-61);
             t.app.core().restoreClock();
         },
         "1/5/13  9:00 AM", "1/5/13  8:59 AM"},
        {"the system clock set forward two hours past midnight", QDateTime(QDate(2013, 1, 5), QTime(22, 30)),
         [](TestApp &t) { t.platform.stepWallClockMinutes(120); }, "1/5/13  10:30 PM", "1/6/13  1:30 AM"},
    };
    for (const bool startedHere : {true, false})
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (startedHere ? ", started here" : ", found running at launch"));
            TestApp t(c.start);
            // When found running, the open row is already in the log at launch; otherwise Start
            // appends it.
            const QByteArray open = startedHere ? QByteArray() : c.startStamp + "\t\t\t\n";
            t.launchWith("100\n" + Closed100 + open);
            if (startedHere)
                t.pick(Start);
            t.platform.advanceMinutes(20);
            c.move(t);
            // A few seconds let a tick run after the change. The displays then show the 100 logged
            // minutes plus 20 run, 120, as 2 hours 0.
            t.platform.advanceSeconds(6);
            EXPECT_EQ(displays(t), (QStringList{"2", "0", "2", "0"})) << "the tick after the change";
            // The remaining 40 minutes less the 6 seconds already passed make exactly 60 minutes
            // run, so 160 shows as 2 hours 40.
            t.platform.advance(40 * 60000 - 6000);
            EXPECT_EQ(displays(t), (QStringList{"2", "40", "2", "40"})) << "the tick at the moment of the stop";
            t.pick(Stop);
            EXPECT_EQ(t.logFile(Report), "160\n" + Closed100 + c.startStamp + "\t" + c.stopStamp + "\t60\t\n");
            EXPECT_EQ(t.prefs().projectTotal(), 160);
            EXPECT_EQ(displays(t), (QStringList{"2", "40", "2", "40"}));
        }
}

TEST(StatusCommand, StopClockTotalsAllRowsIntoEveryDisplayAndKeepsTheNotes)
{
    // 30 + 45 + "< 1" = 75 closed, and a clock running since 8:35 with a
    // note. The launch at 9:00:03 puts the clock ticks at 57 and 3 seconds
    // past the minute, so the stop at the full minute shows a total that no
    // tick has shown yet.
    struct Case
    {
        int stopMinute;
        std::int32_t total;
        QStringList beforeStop, afterStop;
    };
    const QByteArray closed = Closed30 + Closed45 + "1/4/13  11:00 AM\t1/4/13  11:00 AM\t< 1\t\n";
    // Worked: from 8:35 to the stop at 9:20 is 45 minutes, total 75 + 45 = 120. The last tick
    // before it saw 119, shown 1 hour 59. Stopping at 9:25 gives 50 and 125, after a tick showing
    // 124.
    for (const Case &c : {Case{20, 120, {"1", "59", "1", "59"}, {"2", "0", "2", "0"}},
                          Case{25, 125, {"2", "4", "2", "4"}, {"2", "5", "2", "5"}}}) {
        SCOPED_TRACE(c.stopMinute);
        TestApp t(QDateTime(QDate(2013, 1, 5), QTime(9, 0, 3)));
        t.launchWith("75\n" + closed + "1/5/13  8:35 AM\t\t\tmeeting\n");
        // The app starts 3 seconds into the minute, so this advance lands on the full stop minute.
        t.platform.advance(c.stopMinute * 60000 - 3000);
        ASSERT_EQ(displays(t), c.beforeStop);
        t.pick(Stop);
        EXPECT_EQ(t.prefs().projectTotal(), c.total);
        // The hours display is the total divided by 60, here 2 in both cases.
        EXPECT_EQ(t.panel().runningHours->text(), QString::number(c.total / 60));
        EXPECT_EQ(displays(t), c.afterStop);
        EXPECT_EQ(t.logFile(Report), QByteArray::number(c.total) + "\n" + closed +
                                         "1/5/13  8:35 AM\t1/5/13  9:" + QByteArray::number(c.stopMinute) + " AM\t" +
                                         QByteArray::number(c.total - 75) + "\tmeeting\n");
    }
}

TEST(StatusCommand, StopClockNeverOverwritesAClosedRow)
{
    // Stop closes the row the clock added while it is still open, wherever
    // it was dragged. Once the user has typed minutes into it, no row is
    // touched: not the clock's own, nor an older row left open.
    const QStringList a{QStringLiteral("1/4/13  8:00 AM"), QStringLiteral("1/4/13  8:30 AM"), QStringLiteral("30"),
                        QStringLiteral("draft")};
    const QStringList b{QStringLiteral("1/4/13  10:00 AM"), QStringLiteral("1/4/13  10:45 AM"), QStringLiteral("45"),
                        QString()};
    const QStringList clock{QStringLiteral("1/5/13  9:00 AM"), QStringLiteral("1/5/13  9:10 AM"), QStringLiteral("10"),
                            QString()};
    const QStringList typed{QStringLiteral("1/5/13  9:00 AM"), QString(), QStringLiteral("15"), QString()};
    // A row of two days ago that was never closed, above the others.
    const QByteArray staleLine = "1/3/13  8:00 AM\t\t\tforgotten\n";
    const QStringList stale{QStringLiteral("1/3/13  8:00 AM"), QString(), QString(), QStringLiteral("forgotten")};
    struct Case
    {
        const char *name;
        bool withStale;
        std::function<void(kit::ListBox &)> userAction;
        std::vector<QStringList> rows;
    };
    // Typing into column 2, the minutes cell, makes a row closed in the sense this test uses. Stop
    // then leaves every row as it is.
    auto type15 = [](int row) { return [row](kit::ListBox &l) { l.userEditCell(row, 2, QStringLiteral("15")); }; };
    auto move = [](int from, int to) { return [from, to](kit::ListBox &l) { l.userMoveRow(from, to); }; };
    // Start appends the clock's row last: at index 2, or 3 after the stale row. Each move names
    // that index or the rows around it. Stopping 10 minutes later stamps 9:10 AM and writes 10.
    const std::vector<Case> cases{
        {"dragged to the top", false, move(2, 0), {clock, a, b}},
        {"dragged to the top above an older open row", true, move(3, 0), {clock, stale, a, b}},
        {"dragged to the middle", true, move(3, 2), {stale, a, clock, b}},
        {"a closed row dragged below it", false, move(0, 2), {b, clock, a}},
        {"minutes typed into it", false, type15(2), {a, b, typed}},
        {"minutes typed into it with an older open row left", true, type15(3), {stale, a, b, typed}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestApp t;
        t.launchWith("75\n" + (c.withStale ? staleLine : QByteArray()) + Closed30 + Closed45);
        t.pick(Start);
        c.userAction(*t.logWindow().logList);
        t.platform.advanceMinutes(10);
        t.pick(Stop);
        // The row count checks that Stop added no row and removed none.
        ASSERT_EQ(t.logWindow().logList->listCount(), int(c.rows.size()));
        for (int i = 0; i < int(c.rows.size()); ++i)
            EXPECT_EQ(rowOf(t, i), c.rows[size_t(i)]) << "row " << i;
        EXPECT_EQ(t.platform.statusItem->title(), QStringLiteral("\u25C9Stopped"));
    }
}

TEST(StatusCommand, ThankYouHidesTheReminderAndKeepsTheClockAndTheArmedReminder)
{
    TestApp t;
    t.launchWith("0\n");
    t.pick(Start);
    t.platform.advanceMinutes(10);
    t.pick(ThankYou);
    EXPECT_FALSE(t.platform.veil->isShown());
    EXPECT_TRUE(t.app.core().overlay().message().isEmpty());
    EXPECT_EQ(t.clock().clockTick().mode(), kit::Timer::Mode::Repeating);
    // Ten minutes after Start, 35 of the 45 minutes remain, so Thank You did not restart the break
    // reminder.
    EXPECT_EQ(t.platform.virtualTimers().remaining(t.clock().breakReminder()), 35 * 60000);

    t.platform.advanceMinutes(35);
    ASSERT_TRUE(t.platform.veil->isShown());
    t.pick(ThankYou);
    EXPECT_FALSE(t.platform.veil->isShown());
    EXPECT_TRUE(t.app.core().overlay().message().isEmpty());
    EXPECT_EQ(t.clock().clockTick().mode(), kit::Timer::Mode::Repeating);
    EXPECT_EQ(t.platform.statusItem->title(), QStringLiteral("\u25C9Running"));
    // Row 0 is the clock's own row, and its stop cell stays empty: dismissing the reminder leaves
    // the clock running.
    EXPECT_EQ(t.logWindow().logList->cell(0, 1), QString());
}

TEST(StatusCommand, PostponeBreakPutsOffAShowingReminder)
{
    TestApp t;
    t.launchWith("0\n");
    reachBreakReminder(t);
    t.platform.advanceMinutes(1);
    const auto playsBefore = t.platform.soundPlays.size();
    t.pick(Postpone);
    EXPECT_EQ(t.app.core().overlay().message(), QStringLiteral("Postponing Break"));
    EXPECT_TRUE(t.platform.veil->isShown());
    EXPECT_EQ(t.platform.veil->message(), QStringLiteral("Postponing Break"));
    // Picked a minute into the reminder, Postpone arms the postponed reminder for 5 minutes and a
    // one-second notice.
    EXPECT_EQ(t.platform.virtualTimers().remaining(t.clock().postponedBreakReminder()), 5 * 60000);
    EXPECT_EQ(t.platform.virtualTimers().remaining(t.clock().noticeHider()), 1000);
    ASSERT_EQ(t.platform.soundPlays.size(), playsBefore + 1);
    // soundPlays records the elapsed milliseconds of each play, so the last entry must be the
    // moment of the pick.
    EXPECT_EQ(t.platform.soundPlays.back(), t.platform.elapsedMs());
}

TEST(StatusCommand, PostponeBreakDoesNothingUnlessABreakReminderShowsWithBreaksOn)
{
    struct Case
    {
        const char *name;
        std::function<void(TestApp &)> before;
    };
    const std::vector<Case> cases{
        {"nothing on the overlay", [](TestApp &) {}},
        {"start notice", [](TestApp &t) { t.pick(Start); }},
        {"stop notice",
         [](TestApp &t) {
             t.pick(Start);
             t.pick(Stop);
         }},
        {"reminder with breaks switched off",
         [](TestApp &t) {
             reachBreakReminder(t);
             // Clicking the breaks box while the reminder shows switches breaks off. Postpone then
             // must do nothing.
             t.panel().breaksBox->userClick();
         }},
        {"reminder dismissed",
         [](TestApp &t) {
             reachBreakReminder(t);
             t.pick(ThankYou);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestApp t;
        t.launchWith("0\n");
        c.before(t);
        // Overlay text, veil, sound count and notice countdown are taken before Postpone and must
        // all be unchanged after it.
        const QString text = t.app.core().overlay().message();
        const bool shown = t.platform.veil->isShown();
        const auto plays = t.platform.soundPlays.size();
        const qint64 hider = t.platform.virtualTimers().remaining(t.clock().noticeHider());
        t.pick(Postpone);
        EXPECT_EQ(t.app.core().overlay().message(), text);
        EXPECT_EQ(t.platform.veil->isShown(), shown);
        EXPECT_EQ(t.platform.soundPlays.size(), plays);
        EXPECT_EQ(t.clock().postponedBreakReminder().mode(), kit::Timer::Mode::Off);
        EXPECT_EQ(t.platform.virtualTimers().remaining(t.clock().noticeHider()), hider);
        // Thirty more minutes is less than the 45 of a fresh break reminder, so any sound here
        // would come from a postponement.
        t.platform.advanceMinutes(30);
        EXPECT_EQ(t.platform.soundPlays.size(), plays) << "no postponed reminder comes";
    }
}

TEST(StatusCommand, TimeAndSettingsHidesTheOverlayKeepsItsMessageAndShowsTheControlPanel)
{
    TestApp t;
    t.launchWith("0\n");
    reachBreakReminder(t);
    int shows = 0;
    QObject::connect(&t.panel(), &kit::Window::showRequested, [&] { ++shows; });
    t.pick(Settings);
    EXPECT_FALSE(t.platform.veil->isShown());
    // Settings hides the veil but keeps the overlay's message. That is why Postpone, picked below,
    // still finds a break reminder to put off.
    EXPECT_EQ(t.app.core().overlay().message(), QStringLiteral("Time for a Break!"));
    EXPECT_EQ(shows, 1);
    // The hidden reminder can still be postponed.
    t.pick(Postpone);
    EXPECT_EQ(t.app.core().overlay().message(), QStringLiteral("Postponing Break"));
}

TEST(StatusCommand, ShowLogBringsTheLogOnScreenAndScrollsOnlyALongLog)
{
    struct Case
    {
        int rows;
        int titleLeft;
        bool scrolled;
    };
    // With 23 rows the list keeps the earlier scroll of 3 and the minutes title sits at 287. From
    // 24 rows on it scrolls to the last row and the title sits at 280.
    for (const Case c : {Case{23, 287, false}, Case{24, 280, true}, Case{40, 280, true}}) {
        SCOPED_TRACE(c.rows);
        // The total line, rows * 30, agrees with the rows of 30 minutes each.
        QByteArray log = QByteArray::number(c.rows * 30) + "\n";
        for (int i = 0; i < c.rows; ++i)
            log += "1/4/13  8:00 AM\t1/4/13  8:30 AM\t30\t\n";
        TestApp app;
        app.launchWith(log);
        kit::ListBox &list = *app.logWindow().logList;
        list.userScroll(3);
        int redraws = 0;
        QObject::connect(&app.logWindow(), &kit::Window::refreshRequested, [&] { ++redraws; });
        app.pick(ShowLog);
        // Showing moves the log window from -1000 to a top of 70, asks for one redraw and puts
        // focus on the entry date.
        EXPECT_EQ(app.logWindow().top(), 70);
        EXPECT_TRUE(app.logWindow().isShown());
        EXPECT_EQ(app.logWindow().minutesTitle->left(), c.titleLeft);
        if (c.scrolled)
            EXPECT_GE(list.scrollPosition(), c.rows - 1) << "the last row shows";
        else
            EXPECT_EQ(list.scrollPosition(), 3);
        EXPECT_EQ(redraws, 1);
        EXPECT_EQ(app.logWindow().focus(), app.logWindow().entryDate);
        EXPECT_EQ(list.listCount(), c.rows);
    }
}

TEST(StatusCommand, ShowLogShowsWhatIsInMemoryNotTheFile)
{
    TestApp t;
    t.launchWith("30\n" + Closed30);
    // The file is replaced after launch by an empty log, yet the list still shows the one row
    // loaded at launch.
    t.givenLog(Report, "0\n");
    t.pick(ShowLog);
    EXPECT_EQ(t.logWindow().logList->listCount(), 1);
}

TEST(StatusCommand, ShowLogWithoutAProjectAsksForOne)
{
    TestApp t;
    // These preferences name no current project, so the launch selects none.
    t.givenPrefs(NoProjectPrefs);
    t.givenProjects("Report\n");
    t.app.launch();
    ASSERT_TRUE(t.projects().currentProject().isEmpty());
    t.pick(ShowLog);
    // The message is the only effect: the window stays at -1000 and focus does not reach the entry
    // date.
    EXPECT_EQ(t.platform.messages, QStringList{QStringLiteral("First, choose a project!")});
    EXPECT_EQ(t.logWindow().top(), -1000);
    EXPECT_NE(t.logWindow().focus(), t.logWindow().entryDate);
}

TEST(StatusCommand, AClockWithoutAProjectRunsInMemoryAndWritesNothing)
{
    TestApp t;
    t.givenPrefs(NoProjectPrefs);
    t.givenProjects("Report\n");
    t.givenLog(Report, "30\n" + Closed30);
    t.app.launch();
    const QDir folder(t.platform.folder());
    // File names and contents are taken in entryList order and compared index by index after Stop.
    // The list must come back in the same order with the same bytes.
    const QStringList files = folder.entryList(QDir::Files);
    QStringList contents;
    for (const QString &f : files)
        contents << QString::fromUtf8(t.platform.readFile(f));

    t.pick(Start);
    EXPECT_EQ(t.platform.statusItem->title(), QStringLiteral("\u25C9Running"));
    // Report's log holds a closed row on disk, but with no project chosen the list holds only the
    // clock's row.
    ASSERT_EQ(t.logWindow().logList->listCount(), 1);
    t.platform.advanceMinutes(12);
    t.pick(Stop);
    EXPECT_EQ(rowOf(t, 0), (QStringList{QStringLiteral("1/5/13  9:00 AM"), QStringLiteral("1/5/13  9:12 AM"),
                                        QStringLiteral("12"), QString()}));
    // The minutes display shows the clock's 12 alone, not Report's 30.
    EXPECT_EQ(t.panel().runningMinutes->text(), QStringLiteral("12"));

    EXPECT_EQ(folder.entryList(QDir::Files), files);
    for (int i = 0; i < files.size(); ++i)
        EXPECT_EQ(QString::fromUtf8(t.platform.readFile(files[i])), contents[i]) << files[i].toStdString();
}

} // namespace
