// The clock state and the totals derived from the log's last row at launch,
// and a clock left running at quit that goes on at the next launch.

#include "prefs_text.h"
#include "test_app.h"

namespace {

using headless::TestApp;
using kit::Timer;

// Both titles begin with the same character, so a failing match shows in the word after it.
const QString Running = QStringLiteral("\u25C9Running");
const QString Stopped = QStringLiteral("\u25C9Stopped");

// The stored total of 45 equals the one closed row. The last row has a start but no stop, minutes
// or note, so the cases that use it expect a running clock that shows 0 and 45 until the first
// tick.
constexpr char OpenLastRow[] = "45\n1/4/13  9:00 AM\t1/4/13  9:45 AM\t45\tx\n1/5/13  8:30 AM\t\t\t\n";

// One launch case. log is the whole log file, with the stored total as its first line, and
// breaksOn is the prefs text that is later compared as bytes with "True". total, hours and minutes
// are what every RunningTime field and the prefs should hold.
struct ClockCase
{
    const char *what;
    const char *log;
    const char *breaksOn;
    bool running;
    std::int32_t total;
    const char *hours;
    const char *minutes;
};

// gtest prints a failing parameter by its description instead of its raw bytes.
void PrintTo(const ClockCase &c, std::ostream *os) { *os << c.what; }

// Each case in Logs runs through both tests below.
class ClockFromTheLog : public ::testing::TestWithParam<ClockCase>
{
protected:
    // The total and the four RunningTime fields.
    static void expectTotals(TestApp &t, const ClockCase &c)
    {
        EXPECT_EQ(t.prefs().projectTotal(), c.total);
        // The control panel and the log window must agree, and the streamed window title tells
        // which one failed.
        for (kit::TextField *f : {t.logWindow().runningHours, t.panel().runningHours})
            EXPECT_EQ(f->text(), QString::fromLatin1(c.hours)) << f->window().title().toStdString();
        for (kit::TextField *f : {t.logWindow().runningMinutes, t.panel().runningMinutes})
            EXPECT_EQ(f->text(), QString::fromLatin1(c.minutes)) << f->window().title().toStdString();
    }
};

TEST_P(ClockFromTheLog, AtLaunchTheLastRowDecidesAndRowsAreTotalled)
{
    const ClockCase &c = GetParam();
    SCOPED_TRACE(c.what);
    TestApp t;
    // Launches with this case's log as the current project's log and with its reminder setting.
    t.launchWith(c.log, c.breaksOn);
    vellary::ControlPanel &w = t.panel();

    EXPECT_EQ(t.app.core().statusTitle().text(), c.running ? Running : Stopped);
    EXPECT_EQ(t.platform.statusItem->title(), c.running ? Running : Stopped);
    EXPECT_EQ(t.platform.statusItem->running(), c.running) << "the tray's picture";
    EXPECT_EQ(w.runningLabel->text(), c.running ? QStringLiteral("Running") : QString());
    const bool breaks = QByteArray(c.breaksOn) == "True";
    // The break reminder is armed once only when the clock runs and reminders are on, and the
    // postponed one is never armed at launch.
    EXPECT_EQ(t.clock().breakReminder().mode(), c.running && breaks ? Timer::Mode::Once : Timer::Mode::Off);
    EXPECT_EQ(t.clock().postponedBreakReminder().mode(), Timer::Mode::Off);
    EXPECT_EQ(t.clock().noticeHider().mode(), c.running ? Timer::Mode::Once : Timer::Mode::Off);
    EXPECT_EQ(t.clock().clockTick().mode(), c.running ? Timer::Mode::Repeating : Timer::Mode::Off);
    // At launch the blink timer repeats whether or not the clock runs, unlike after Stop Clock in
    // the next test.
    EXPECT_EQ(t.clock().blink().mode(), Timer::Mode::Repeating);
    expectTotals(t, c);
}

// Use runs the same routine. Half a second after Stop Clock, whose notice
// the overlay hider is to take away one second after it came and whose
// blink timer is off: a stopped log leaves both as they are, a running one
// arms them afresh.
TEST_P(ClockFromTheLog, OnUseRightAfterStopClockAStoppedLogLeavesTheHiderAndTheBlinkAlone)
{
    const ClockCase &c = GetParam();
    SCOPED_TRACE(c.what);
    TestApp t;
    // Report starts with an empty log and is the project Start and Stop act on. Use then switches
    // to Other, which carries the case's log.
    t.givenPrefs(headless::PrefsText().breaksOn(c.breaksOn));
    t.givenProjects("Report\nOther\n");
    t.givenLog(QStringLiteral("Report"), "0\n");
    t.givenLog(QStringLiteral("Other"), c.log);
    t.app.launch();
    vellary::ControlPanel &w = t.panel();
    t.pick(headless::menu::Start);
    t.platform.advanceSeconds(2);
    t.pick(headless::menu::Stop);
    // These are asserted first because the expectations after Use only mean something if Stop left
    // the hider armed and the blink off.
    ASSERT_EQ(t.clock().noticeHider().mode(), Timer::Mode::Once);
    ASSERT_EQ(t.clock().blink().mode(), Timer::Mode::Off);
    ASSERT_TRUE(t.platform.veil->isShown());

    t.platform.advance(500);
    w.projectChooser->userType(QStringLiteral("Other"));
    w.useProjectButton->userClick();
    EXPECT_EQ(t.app.core().statusTitle().text(), c.running ? Running : Stopped);
    EXPECT_EQ(w.runningLabel->text(), c.running ? QStringLiteral("Running") : QString());
    const bool breaks = QByteArray(c.breaksOn) == "True";
    EXPECT_EQ(t.clock().breakReminder().mode(), c.running && breaks ? Timer::Mode::Once : Timer::Mode::Off);
    EXPECT_EQ(t.clock().postponedBreakReminder().mode(), Timer::Mode::Off);
    // The hider stays armed either way: a stopped log keeps the one Stop armed, and a running log
    // arms a new one.
    EXPECT_EQ(t.clock().noticeHider().mode(), Timer::Mode::Once);
    EXPECT_EQ(t.clock().clockTick().mode(), c.running ? Timer::Mode::Repeating : Timer::Mode::Off);
    EXPECT_EQ(t.clock().blink().mode(), c.running ? Timer::Mode::Repeating : Timer::Mode::Off);
    expectTotals(t, c);

    // One second after Stop Clock its notice goes, unless a running log
    // armed the hider again.
    t.platform.advance(500);
    // At 1000 ms after Stop, Stop's own hider has fired. A running log re-armed the hider at 500
    // ms, so its notice still shows, and it goes 500 ms later.
    EXPECT_EQ(t.platform.veil->isShown(), c.running);
    t.platform.advance(500);
    EXPECT_FALSE(t.platform.veil->isShown());
}

// In these cases the clock runs when the last row has a start and neither a stop nor a minutes
// cell, hand-entered "#" dates included. A note-only row, or one holding "< 1", leaves it stopped.
// The stored first line is ignored and the row minutes are summed, dropping the fraction after
// each addition: 10.7 then 20.7 gives 10 then 20, and 10 - 0.5 gives 9. Hours and minutes split
// toward zero, so -90 shows as -1 and -30, and 105 as 1 and 45.
INSTANTIATE_TEST_SUITE_P(
    Logs, ClockFromTheLog,
    ::testing::Values(
        ClockCase{"empty log", "0\n", "True", false, 0, "0", "0"},
        ClockCase{"open last row, reminders on", OpenLastRow, "True", true, 45, "0", "45"},
        ClockCase{"open last row, reminders off", OpenLastRow, "False", true, 45, "0", "45"},
        ClockCase{"open row followed by a closed row",
                  "0\n1/4/13  9:00 AM\t\t\t\n1/4/13  10:00 AM\t1/4/13  10:20 AM\t20\t\n", "True", false, 20, "0", "20"},
        ClockCase{"last row stopless with < 1", "0\n1/5/13  8:30 AM\t\t< 1\t\n", "True", false, 0, "0", "0"},
        ClockCase{"last row with a note only", "0\n\t\t\tnote\n", "True", false, 0, "0", "0"},
        ClockCase{"hand-entered date, no stop, no minutes", "0\n#5/12/13\t\t\tnote\n", "True", true, 0, "0", "0"},
        ClockCase{"75, < 1 and 30", "0\na\tb\t75\t\nc\td\t< 1\t\ne\tf\t30\t\n", "True", false, 105, "1", "45"},
        ClockCase{"a cell edited to -90", "0\na\tb\t-90\t\n", "True", false, -90, "-1", "-30"},
        ClockCase{"fractions dropped after each sum", "0\na\tb\t10.7\t\nc\td\t10.7\t\n", "True", false, 20, "0", "20"},
        ClockCase{"a negative fraction lowers the sum", "0\na\tb\t10\t\nc\td\t-0.5\t\n", "True", false, 9, "0", "9"}),
    [](const ::testing::TestParamInfo<ClockCase> &c) { return "case" + std::to_string(c.index); });

TEST(ClockTitle, NoCurrentProjectTitlesTheLogWithALeadingBlank)
{
    TestApp t;
    t.app.launch();
    // With no current project the title holds only an empty name before the blank.
    EXPECT_EQ(t.logWindow().title(), QStringLiteral(" Vellary Log"));
    EXPECT_EQ(t.app.core().statusTitle().text(), Stopped);
}

TEST(ClockLeftRunning, GoesOnAtTheNextLaunchAndTheFirstTickCountsTheHour)
{
    // Quit an hour ago with the clock running: the log ends in its open row.
    TestApp t;
    // The launch is at 9:00 on 1/5/13, an hour after the open row's start. Until the first tick
    // the open row counts 0, so the fields show 0 and 30.
    t.launchWith("30\n1/4/13  9:00 AM\t1/4/13  9:30 AM\t30\tearlier\n1/5/13  8:00 AM\t\t\t\n");
    vellary::ControlPanel &w = t.panel();
    ASSERT_EQ(t.clock().clockTick().mode(), Timer::Mode::Repeating);
    EXPECT_EQ(w.runningHours->text(), QStringLiteral("0"));
    EXPECT_EQ(w.runningMinutes->text(), QStringLiteral("30"));

    t.platform.advanceSeconds(6);
    // The first tick comes at 9:00:06, with 60 elapsed minutes plus the closed row's 30.
    EXPECT_EQ(t.prefs().projectTotal(), 90);
    for (kit::TextField *f : {w.runningHours, t.logWindow().runningHours})
        EXPECT_EQ(f->text(), QStringLiteral("1"));
    for (kit::TextField *f : {w.runningMinutes, t.logWindow().runningMinutes})
        EXPECT_EQ(f->text(), QStringLiteral("30"));

    // The break reminder counts from the launch, with the full period.
    t.platform.advanceMinutes(44);
    // The reminder period runs from launch, not from the 8:00 start, which would already have
    // passed. It has not fired 44 minutes after the tick, and it fires a minute later.
    EXPECT_NE(t.app.core().overlay().message(), QStringLiteral("Time for a Break!"));
    t.platform.advanceMinutes(1);
    EXPECT_EQ(t.app.core().overlay().message(), QStringLiteral("Time for a Break!"));

    // Stopping closes the row that was left open, counting the whole time.
    t.pick(QStringLiteral("    Stop Clock"));
    EXPECT_EQ(t.logWindow().logList->cell(1, 2), QStringLiteral("105"));
    // The first line is rewritten as 30 + 105, where 105 covers 8:00 to 9:45.
    EXPECT_EQ(t.logFile(QStringLiteral("Report")), QByteArray("135\n"
                                                              "1/4/13  9:00 AM\t1/4/13  9:30 AM\t30\tearlier\n"
                                                              "1/5/13  8:00 AM\t1/5/13  9:45 AM\t105\t\n"));
}

// The first run starts the clock at 9:00 and leaves it running without a stop.
TEST(ClockLeftRunning, ClockStartedInOneRunIsFoundByTheNext)
{
    TestApp first;
    first.launchWith("0\n");
    first.pick(QStringLiteral("    Start Clock"));
    first.platform.advanceMinutes(20);

    // The next run starts 40 minutes later, on the same data folder.
    TestApp next(QDateTime(QDate(2013, 1, 5), QTime(10, 0, 0)));
    next.platform.setFolder(first.platform.folder());
    next.app.launch();
    EXPECT_EQ(next.app.core().statusTitle().text(), Running);
    EXPECT_EQ(next.clock().clockTick().mode(), Timer::Mode::Repeating);
    next.platform.advanceSeconds(6);
    // At 10:00:06 the open row found in the shared folder has run 60 minutes since 9:00, so the
    // fields show 1 and 0.
    EXPECT_EQ(next.panel().runningHours->text(), QStringLiteral("1"));
    EXPECT_EQ(next.panel().runningMinutes->text(), QStringLiteral("0"));
}

} // namespace
