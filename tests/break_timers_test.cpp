// The break settings and the break timers: the periods given at launch, the
// arrows and their limits, the reminder's cycle with Postpone and the Break
// box, the one-second notices, the blink, and settings far outside the
// arrows' range.

#include "prefs_text.h"
#include "test_app.h"

#include <ostream>

#include <limits>

namespace {

using headless::TestApp;

using headless::menu::Postpone;
using headless::menu::Start;
using headless::menu::Stop;
// This is the reminder's own message. reminderShows compares the overlay's message with it, so the
// start, stop and postpone notices on the veil do not count as the reminder.
const QString BreakText = QStringLiteral("Time for a Break!");
// One minute in milliseconds, which is the unit of the virtual timers' periods and clock.
constexpr qint64 Minute = 60000;

// A launch at 9:00 with these break settings and the project's log.
void launchWithSettings(TestApp &t, int betweenBreaks, int postpone, const QByteArray &log = "0\n",
                        const QByteArray &breaksOn = "True")
{
    // This writes the preferences, a single project "Report" and its log, then launches the app.
    // breaksOn is passed as raw text so that tests can also give "False" or an empty value.
    t.givenPrefs(
        headless::PrefsText().minutesBetweenBreaks(betweenBreaks).minutesToPostpone(postpone).breaksOn(breaksOn));
    t.givenProjects("Report\n");
    t.givenLog(QStringLiteral("Report"), log);
    t.app.launch();
}

// This is the time left before the timer fires. The tests below read -1 for a timer that is not
// armed.
qint64 remaining(TestApp &t, const kit::Timer &timer) { return t.platform.virtualTimers().remaining(timer); }

bool reminderShows(TestApp &t) { return t.platform.veil->isShown() && t.app.core().overlay().message() == BreakText; }

// ------------------------------------------------------------ core alone

// The reminder of a clock started at 9:00 with 45 minutes between breaks:
// not before 9:45, then with its sound.
void expectBreakReminderAfter45Minutes(headless::Platform &platform, vellary::Core &core)
{
    auto shows = [&] { return platform.veil->isShown() && core.overlay().message() == BreakText; };
    // One second lets the start notice go. The next step brings the total to 1000 + 45 min - 1001
    // ms, which is one millisecond short of 45 minutes, and the step after it lands exactly on 45
    // minutes.
    platform.advanceSeconds(1);
    EXPECT_FALSE(shows()) << "the starting notice goes after a second";
    platform.advance(45 * Minute - 1001);
    EXPECT_FALSE(shows());
    platform.advance(1);
    EXPECT_TRUE(shows());
    // The single sound is the reminder's, since the start notice shown here plays none.
    EXPECT_EQ(platform.soundPlays.size(), 1u);
}

// Core takes its break settings from the preferences when it is set up: made
// without any window, a clock started with 45 minutes between breaks shows
// no reminder before 45 minutes.
TEST(CoreAlone, TheBreakReminderComesAfterTheMinutesOfTheSettings)
{
    headless::Platform platform(QDateTime(QDate(2013, 1, 5), QTime(9, 0, 0)));
    platform.writeFile(QStringLiteral("vellary.txt"),
                       headless::PrefsText().minutesBetweenBreaks(45).minutesToPostpone(5));
    platform.writeFile(QStringLiteral("vellaryprojects.txt"), "Report\n");
    platform.writeFile(vellary::ProjectList::logFileName(QStringLiteral("Report")), "0\n");
    // The core is built straight on the platform with no App, and it reads the files written above
    // under these names.
    vellary::Core core(platform);
    core.launch();
    core.startClock();
    expectBreakReminderAfter45Minutes(platform, core);
}

TEST(CoreAlone, AClockStartedWithoutTheLaunchTakesTheSettingsPeriods)
{
    // A core whose settings were read but which was never launched: its
    // clock still waits the settings' minutes, not a timer's placeholder.
    headless::Platform platform(QDateTime(QDate(2013, 1, 5), QTime(9, 0, 0)));
    platform.writeFile(QStringLiteral("vellary.txt"),
                       headless::PrefsText().minutesBetweenBreaks(45).minutesToPostpone(5));
    vellary::Core core(platform);
    // Only the preferences are loaded. The overlay is created by hand because launch() is skipped,
    // so start() itself has to fetch the periods from the loaded settings.
    core.preferences().load();
    core.overlay().create(platform.newVeilWindow(), QRect(0, 0, 800, 600));
    core.clock().start();
    expectBreakReminderAfter45Minutes(platform, core);
}

// ------------------------------------------------------------ the timer model

class TimerModel : public ::testing::Test
{
protected:
    qint64 now = 0;
    // The engine advances `now`, so `fired` records the virtual time of each firing. The expected
    // times below depend on this.
    headless::VirtualTimers engine{now};
    // The timer starts switched off with a period of 1000 ms.
    kit::Timer timer{engine, QStringLiteral("T"), kit::Timer::Mode::Off, 1000};
    std::vector<qint64> fired;
    void SetUp() override
    {
        timer.action = [this] { fired.push_back(now); };
    }
};

// The timer is armed at 0 and re-armed at 700, so it fires once at 700 + 1000 = 1700. A once-timer
// then switches itself back to Off.
TEST_F(TimerModel, ArmingAgainStartsThePeriodAfresh)
{
    timer.setMode(kit::Timer::Mode::Once);
    engine.advance(700);
    timer.setMode(kit::Timer::Mode::Once);
    engine.advance(5000);
    EXPECT_EQ(fired, std::vector<qint64>{1700});
    EXPECT_EQ(timer.mode(), kit::Timer::Mode::Off);
}

// The timer was armed at 0 with 1000 ms, and the 5000 set at 200 leaves that countdown alone, so
// it fires at 1000. When it is re-armed at 1200, it fires at 1200 + 5000 = 6200.
TEST_F(TimerModel, ANewPeriodAppliesFromTheNextArming)
{
    timer.setMode(kit::Timer::Mode::Once);
    engine.advance(200);
    timer.setPeriod(5000);
    engine.advance(1000);
    EXPECT_EQ(fired, std::vector<qint64>{1000});
    timer.setMode(kit::Timer::Mode::Once);
    engine.advance(10000);
    EXPECT_EQ(fired, (std::vector<qint64>{1000, 6200}));
}

TEST_F(TimerModel, PeriodsBelowOneMillisecond)
{
    // The cases run on one fixture, and `now` moves two hours per case, so each case records its
    // own start time in `at`.
    for (std::int32_t period : {0, -1, -300000, std::numeric_limits<std::int32_t>::min()}) {
        SCOPED_TRACE(period);
        fired.clear();
        timer.setPeriod(period);
        const qint64 at = now;
        timer.setMode(kit::Timer::Mode::Once);
        engine.advance(60 * Minute);
        EXPECT_EQ(fired, std::vector<qint64>{at + 1}) << "a once-timer fires at once, and once";
        timer.setMode(kit::Timer::Mode::Repeating);
        EXPECT_FALSE(engine.armed(timer)) << "a repeating timer with no period never runs";
        engine.advance(60 * Minute);
        EXPECT_EQ(fired.size(), 1u);
        EXPECT_EQ(timer.mode(), kit::Timer::Mode::Repeating);
        timer.setMode(kit::Timer::Mode::Off);
    }
}

TEST_F(TimerModel, RepeatingFiresEveryPeriodUntilSwitchedOff)
{
    // Armed at 0 and switched off at 3500, the timer fires at 1000, 2000 and 3000, and not
    // afterwards.
    timer.setMode(kit::Timer::Mode::Repeating);
    engine.advance(3500);
    timer.setMode(kit::Timer::Mode::Off);
    engine.advance(5000);
    EXPECT_EQ(fired, (std::vector<qint64>{1000, 2000, 3000}));
}

// ------------------------------------------------------------ launch

TEST(BreakTimers, SettingsGiveTheTimersTheirPeriodsAtLaunch)
{
    struct Case
    {
        int between, postpone;
    };
    for (const Case c : {Case{45, 5}, Case{30, 10}, Case{2, 1}, Case{120, 30}}) {
        SCOPED_TRACE(c.between);
        TestApp t;
        launchWithSettings(t, c.between, c.postpone);
        vellary::ControlPanel &w = t.panel();
        EXPECT_EQ(w.minutesBetweenBreaks->text(), QString::number(c.between));
        EXPECT_EQ(w.minutesToPostpone->text(), QString::number(c.postpone));
        EXPECT_EQ(t.clock().breakReminder().period(), c.between * Minute);
        EXPECT_EQ(t.clock().postponedBreakReminder().period(), c.postpone * Minute);
        // The notice hider, clock tick and blink have fixed periods whatever the settings say.
        // Only the two break reminders follow the settings.
        EXPECT_EQ(t.clock().noticeHider().period(), 1000);
        EXPECT_EQ(t.clock().clockTick().period(), 6000);
        EXPECT_EQ(t.clock().blink().period(), 500);
    }
}

TEST(BreakTimers, AClockFoundRunningAtLaunchBringsItsReminderAfterTheFullPeriod)
{
    // The log window arms the break reminder while the control panel is
    // still being made: the period must already be the setting's.
    for (int between : {45, 30, 10, 2}) {
        SCOPED_TRACE(between);
        TestApp t;
        // The log's last row leaves the clock running. The reminder still waits the whole period
        // counted from launch, not from that row's start time.
        launchWithSettings(t, between, 1, "0\n1/5/13  8:00 AM\t\t\t\n");
        t.platform.advance(between * Minute - 1);
        EXPECT_TRUE(t.platform.soundPlays.empty());
        EXPECT_FALSE(reminderShows(t));
        t.platform.advance(1);
        EXPECT_EQ(t.platform.soundPlays, std::vector<qint64>{between * Minute});
        EXPECT_TRUE(reminderShows(t));
    }
}

// ------------------------------------------------------------ the arrows

enum class Arrow { BetweenUp, BetweenDown, PostponeUp, PostponeDown };

// This maps each enum value to the matching arrow control on the control panel and clicks it as a
// user would.
void click(TestApp &t, Arrow arrow)
{
    vellary::ControlPanel &w = t.panel();
    switch (arrow) {
    case Arrow::BetweenUp:
        w.minutesBetweenBreaksArrows->userUp();
        break;
    case Arrow::BetweenDown:
        w.minutesBetweenBreaksArrows->userDown();
        break;
    case Arrow::PostponeUp:
        w.minutesToPostponeArrows->userUp();
        break;
    case Arrow::PostponeDown:
        w.minutesToPostponeArrows->userDown();
        break;
    }
}

// The settings, the two fields and the two periods tell the same story.
void expectSettings(TestApp &t, int between, int postpone, std::int32_t betweenPeriod, std::int32_t postponePeriod)
{
    EXPECT_EQ(t.prefs().minutesBetweenBreaks(), between);
    EXPECT_EQ(t.prefs().minutesToPostpone(), postpone);
    EXPECT_EQ(t.panel().minutesBetweenBreaks->text(), QString::number(between));
    EXPECT_EQ(t.panel().minutesToPostpone->text(), QString::number(postpone));
    EXPECT_EQ(t.clock().breakReminder().period(), betweenPeriod);
    EXPECT_EQ(t.clock().postponedBreakReminder().period(), postponePeriod);
}

TEST(BreakArrows, EachClickMovesOneStepWithinTheLimitsOrIsRefused)
{
    struct Case
    {
        const char *name;
        int between, postpone;
        Arrow arrow;
        int wantBetween, wantPostpone;
    };
    using A = Arrow;
    // The rows show these rules: the break count stays within 2 to 120, the postpone within 1 to
    // 30, and a click cannot bring the postpone to or above the break count. A stored value
    // outside the range can still step back toward it. For example, 200 goes down to 199 but not
    // up, and 0 goes up to 1 but not down. Raising the break count from 0 to 1 is allowed even
    // with a postpone of 5.
    const std::vector<Case> cases{
        {"44 up", 44, 5, A::BetweenUp, 45, 5},
        {"119 up", 119, 5, A::BetweenUp, 120, 5},
        {"120 up refused", 120, 5, A::BetweenUp, 120, 5},
        {"3/1 down", 3, 1, A::BetweenDown, 2, 1},
        {"2/1 down refused", 2, 1, A::BetweenDown, 2, 1},
        {"7/5 down", 7, 5, A::BetweenDown, 6, 5},
        {"6/5 down refused", 6, 5, A::BetweenDown, 6, 5},
        {"postpone 29 up", 45, 29, A::PostponeUp, 45, 30},
        {"postpone 30 up refused", 45, 30, A::PostponeUp, 45, 30},
        {"postpone 5 up under 7", 7, 5, A::PostponeUp, 7, 6},
        {"postpone 5 up under 6 refused", 6, 5, A::PostponeUp, 6, 5},
        {"postpone 2 down", 45, 2, A::PostponeDown, 45, 1},
        {"postpone 1 down refused", 45, 1, A::PostponeDown, 45, 1},
        {"stored 200 down", 200, 5, A::BetweenDown, 199, 5},
        {"stored 200 up refused", 200, 5, A::BetweenUp, 200, 5},
        {"stored 0 up", 0, 5, A::BetweenUp, 1, 5},
        {"stored 0 down refused", 0, 5, A::BetweenDown, 0, 5},
        {"stored postpone 0 up under 0 refused", 0, 0, A::PostponeUp, 0, 0},
        {"stored postpone 40 down", 45, 40, A::PostponeDown, 45, 39},
        {"stored postpone 40 up refused", 45, 40, A::PostponeUp, 45, 40},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestApp t;
        launchWithSettings(t, c.between, c.postpone);
        click(t, c.arrow);
        // The expected periods are minutes × 60000 converted to int32. All the values in this
        // table fit.
        expectSettings(t, c.wantBetween, c.wantPostpone, std::int32_t(c.wantBetween * Minute),
                       std::int32_t(c.wantPostpone * Minute));
    }
}

TEST(BreakArrows, AClickOnAHugeStoredSettingKeepsThePeriodAtTheLargestCount)
{
    constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
    TestApp t;
    // 39999 × 60000 = 2,399,940,000 and 38999 × 60000 = 2,339,940,000 both exceed 2,147,483,647,
    // so both periods stay at the int32 maximum after the click.
    launchWithSettings(t, 40000, 39000);
    click(t, Arrow::BetweenDown);
    click(t, Arrow::PostponeDown);
    expectSettings(t, 39999, 38999, Max, Max);
}

TEST(BreakArrows, SixAndFiveAreBlockedBothWaysUntilTheBreaksMoveApart)
{
    TestApp t;
    // At 6 and 5, lowering the break count to 5 would equal the postpone, and raising the postpone
    // to 6 would equal the break count. Raising the break count to 7 frees the postpone arrow.
    launchWithSettings(t, 6, 5);
    click(t, Arrow::BetweenDown);
    click(t, Arrow::PostponeUp);
    expectSettings(t, 6, 5, 6 * Minute, 5 * Minute);
    click(t, Arrow::BetweenUp);
    expectSettings(t, 7, 5, 7 * Minute, 5 * Minute);
    click(t, Arrow::PostponeUp);
    expectSettings(t, 7, 6, 7 * Minute, 6 * Minute);
}

TEST(BreakArrows, NoRunOfClicksLeavesTheLimitsOrBringsThePostponeUpToTheBreak)
{
    TestApp t;
    launchWithSettings(t, 45, 5);
    // A fixed seed with a linear congruential step gives the same 2000 clicks on every run. Bits
    // 16 and up of the seed choose one of the four arrows.
    quint32 seed = 12345;
    for (int i = 0; i < 2000; ++i) {
        seed = seed * 1103515245u + 12345u;
        const auto arrow = Arrow((seed >> 16) % 4);
        click(t, arrow);
        const int between = t.prefs().minutesBetweenBreaks(), postpone = t.prefs().minutesToPostpone();
        ASSERT_GE(between, 2);
        ASSERT_LE(between, 120);
        ASSERT_GE(postpone, 1);
        ASSERT_LE(postpone, 30);
        ASSERT_LT(postpone, between) << "after click " << i;
        // Both periods are checked after every click, so no step may leave them out of step with
        // the settings.
        ASSERT_EQ(t.clock().breakReminder().period(), between * Minute);
        ASSERT_EQ(t.clock().postponedBreakReminder().period(), postpone * Minute);
    }
}

// The reminder was armed at 0 with 45 minutes, and the click at minute 10 (to 46) does not move
// it, so it sounds at 45. After the stop at 45 and the start at 50, the new period applies, and
// the reminder sounds at 50 + 46 = 96.
TEST(BreakArrows, ANewPeriodDoesNotMoveAReminderAlreadyCountingDown)
{
    TestApp t;
    launchWithSettings(t, 45, 5);
    t.pick(Start);
    t.platform.advanceMinutes(10);
    click(t, Arrow::BetweenUp);
    t.platform.advanceMinutes(35);
    EXPECT_EQ(t.platform.soundPlays, std::vector<qint64>{45 * Minute});
    t.pick(Stop);
    t.platform.advanceMinutes(5);
    t.pick(Start);
    t.platform.advanceMinutes(46);
    EXPECT_EQ(t.platform.soundPlays, (std::vector<qint64>{45 * Minute, (50 + 46) * Minute}));
}

// With breaks off, each of the four arrows leaves the settings and periods unchanged.
TEST(BreakArrows, ArrowsAreDeadWhileBreaksAreOff)
{
    TestApp t;
    launchWithSettings(t, 45, 5, "0\n", "False");
    for (Arrow a : {Arrow::BetweenUp, Arrow::BetweenDown, Arrow::PostponeUp, Arrow::PostponeDown})
        click(t, a);
    expectSettings(t, 45, 5, 45 * Minute, 5 * Minute);
}

// ------------------------------------------------------------ the reminder

TEST(BreakReminder, ComesOnceAfterTheBreakPeriodAndOnceMoreAfterEachPostpone)
{
    TestApp t;
    launchWithSettings(t, 45, 5);
    // The launch's own timeline lines are dropped, so the expected list starts with Start.
    t.platform.timeline.clear();
    t.pick(Start);
    t.platform.advanceMinutes(46);
    t.pick(Postpone);
    t.platform.advanceMinutes(120);
    // The reminder stays until it is dismissed; the postponed one comes to
    // the millisecond five minutes after Postpone, and nothing more.
    EXPECT_EQ(t.platform.timeline.lines(), (QStringList{
                                               QStringLiteral("0:00 shown 'Starting Time Clock'"),
                                               QStringLiteral("0:01 hidden"),
                                               QStringLiteral("45:00 shown 'Time for a Break!'"),
                                               QStringLiteral("45:00 sound"),
                                               QStringLiteral("46:00 shown 'Postponing Break'"),
                                               QStringLiteral("46:00 sound"),
                                               QStringLiteral("46:01 hidden"),
                                               QStringLiteral("51:00 shown 'Time for a Break!'"),
                                               QStringLiteral("51:00 sound"),
                                           }));
    EXPECT_TRUE(reminderShows(t));
}

TEST(BreakReminder, UntickingBreakHidesTheReminderAndKeepsItsMessage)
{
    TestApp t;
    launchWithSettings(t, 45, 5);
    t.pick(Start);
    t.platform.advanceMinutes(45);
    // Unticking hides the veil but keeps the message, disables the six break controls and switches
    // the reminder timer off.
    t.panel().breaksBox->userClick();
    EXPECT_FALSE(t.panel().breaksBox->value());
    EXPECT_EQ(t.prefs().breaksOnText(), QStringLiteral("False"));
    EXPECT_FALSE(t.platform.veil->isShown());
    EXPECT_EQ(t.app.core().overlay().message(), BreakText);
    vellary::ControlPanel &w = t.panel();
    for (const kit::Control *c : std::initializer_list<const kit::Control *>{
             w.minutesBetweenBreaksTitle, w.minutesToPostponeTitle, w.minutesBetweenBreaks, w.minutesToPostpone,
             w.minutesBetweenBreaksArrows, w.minutesToPostponeArrows})
        EXPECT_FALSE(c->enabled()) << c->name().toStdString();
    EXPECT_EQ(t.clock().breakReminder().mode(), kit::Timer::Mode::Off);

    // Ticked again, Postpone acts on the hidden reminder.
    w.breaksBox->userClick();
    EXPECT_EQ(t.prefs().breaksOnText(), QStringLiteral("True"));
    for (const kit::Control *c : std::initializer_list<const kit::Control *>{
             w.minutesBetweenBreaksTitle, w.minutesToPostponeTitle, w.minutesBetweenBreaks, w.minutesToPostpone,
             w.minutesBetweenBreaksArrows, w.minutesToPostponeArrows})
        EXPECT_TRUE(c->enabled()) << c->name().toStdString();
    // Although it is hidden, the reminder can still be postponed. The message becomes the postpone
    // notice, and the postponed timer is armed for the full five minutes.
    t.pick(Postpone);
    EXPECT_EQ(t.app.core().overlay().message(), QStringLiteral("Postponing Break"));
    EXPECT_EQ(remaining(t, t.clock().postponedBreakReminder()), 5 * Minute);
}

TEST(BreakReminder, TickingBreakWhileTheClockRunsArmsTheReminderFromTheClick)
{
    struct Case
    {
        const char *name;
        int untickAt, tickAt;
    };
    // Each tick re-arms a full 45 minutes counted from the tick itself. That gives 10 + 45 = 55 in
    // the first case and 30 + 45 = 75 in the second.
    for (const Case c : {Case{"after being off a while", 5, 10}, Case{"at once", 30, 30}}) {
        SCOPED_TRACE(c.name);
        TestApp t;
        launchWithSettings(t, 45, 5);
        t.pick(Start);
        t.platform.advanceMinutes(c.untickAt);
        t.panel().breaksBox->userClick();
        EXPECT_EQ(remaining(t, t.clock().breakReminder()), -1) << "unticking stops the countdown";
        t.platform.advanceMinutes(c.tickAt - c.untickAt);
        t.panel().breaksBox->userClick();
        t.platform.advanceMinutes(200);
        EXPECT_EQ(t.platform.soundPlays, std::vector<qint64>{(c.tickAt + 45) * Minute});
    }
}

TEST(BreakReminder, TickingBreakWhileStoppedArmsNothingUntilTheClockStarts)
{
    TestApp t;
    launchWithSettings(t, 45, 5);
    // Unticking and then ticking again while the clock is stopped leaves the reminder off. The
    // only sound comes 45 minutes after the Start at minute 120, at 165.
    t.panel().breaksBox->userClick();
    t.panel().breaksBox->userClick();
    EXPECT_EQ(t.clock().breakReminder().mode(), kit::Timer::Mode::Off);
    EXPECT_EQ(remaining(t, t.clock().breakReminder()), -1);
    t.platform.advanceMinutes(120);
    EXPECT_TRUE(t.platform.soundPlays.empty());
    t.pick(Start);
    t.platform.advanceMinutes(45);
    EXPECT_EQ(t.platform.soundPlays, std::vector<qint64>{165 * Minute});
}

// A clock started at 9:00 whose reminder at 9:45 was postponed at 9:46; the
// time is now 9:47.
void postponeTheFirstReminder(TestApp &t)
{
    launchWithSettings(t, 45, 5);
    t.pick(Start);
    t.platform.advanceMinutes(46);
    t.pick(Postpone);
    t.platform.advanceMinutes(1);
}

TEST(BreakReminder, UntickingAfterPostponeLeavesThePostponedReminderArmed)
{
    TestApp t;
    postponeTheFirstReminder(t);
    // Unticking breaks does not cancel the postponed timer, which still fires at minute 51.
    t.panel().breaksBox->userClick();
    t.platform.advanceMinutes(4);
    EXPECT_TRUE(reminderShows(t)) << "it comes although reminders are off";
    EXPECT_EQ(t.platform.soundPlays, (std::vector<qint64>{45 * Minute, 46 * Minute, 51 * Minute}));
    EXPECT_EQ(t.prefs().breaksOnText(), QStringLiteral("False"));
    // With reminders off, it cannot be postponed again.
    t.pick(Postpone);
    EXPECT_EQ(t.app.core().overlay().message(), BreakText);
}

TEST(BreakReminder, StoppingTheClockCancelsAPostponedReminder)
{
    TestApp t;
    postponeTheFirstReminder(t);
    t.pick(Stop);
    t.platform.advanceMinutes(60);
    EXPECT_EQ(t.platform.soundPlays, (std::vector<qint64>{45 * Minute, 46 * Minute}));
    EXPECT_FALSE(t.platform.veil->isShown());
}

TEST(BreakReminder, OnlyTheBreakReminderItselfAsksWhetherBreaksAreOn)
{
    struct Case
    {
        const char *breaksOn;
        bool reminderShows, postponedShows;
    };
    // This calls the timer handlers directly. The plain reminder shows only when the stored text
    // is "True", and an empty text counts as off. The postponed reminder shows whatever the
    // setting is, and a sound plays exactly when the reminder shows.
    for (const Case c : {Case{"True", true, true}, Case{"False", false, true}, Case{"", false, true}}) {
        SCOPED_TRACE(c.breaksOn);
        for (bool postponed : {false, true}) {
            TestApp t;
            launchWithSettings(t, 45, 5, "0\n", c.breaksOn);
            if (postponed)
                t.clock().onPostponedBreakTimer();
            else
                t.clock().onBreakTimer();
            const bool want = postponed ? c.postponedShows : c.reminderShows;
            EXPECT_EQ(reminderShows(t), want) << (postponed ? "postponed" : "reminder");
            EXPECT_EQ(t.platform.soundPlays.size(), want ? 1u : 0u);
        }
    }
}

TEST(BreakReminder, BreaksOffAtLaunchMeansNoReminderForARunningClock)
{
    TestApp t;
    // The clock is found running at launch, but with breaks off its reminder is never armed, so
    // three hours pass without a sound.
    launchWithSettings(t, 45, 5, "0\n1/5/13  8:00 AM\t\t\t\n", "False");
    EXPECT_EQ(t.clock().breakReminder().mode(), kit::Timer::Mode::Off);
    t.platform.advanceMinutes(180);
    EXPECT_TRUE(t.platform.soundPlays.empty());
}

// ------------------------------------------------------------ notices

TEST(Notices, VanishOneSecondAfterTheLatestNotice)
{
    struct Case
    {
        const char *name;
        const char *text;
        std::function<void(TestApp &)> notice;
    };
    const std::vector<Case> cases{
        {"start", "Starting Time Clock", [](TestApp &t) { t.pick(Start); }},
        {"stop", "Stopping Time Clock",
         [](TestApp &t) {
             t.pick(Start);
             t.platform.advanceSeconds(30);
             t.pick(Stop);
         }},
        {"postpone", "Postponing Break",
         [](TestApp &t) {
             t.pick(Start);
             t.platform.advanceMinutes(45);
             t.pick(Postpone);
         }},
    };
    // Each notice shows for 999 ms and is gone at 1000 ms, and the overlay's message is cleared
    // when the veil is hidden.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestApp t;
        launchWithSettings(t, 45, 5);
        c.notice(t);
        EXPECT_EQ(t.app.core().overlay().message(), QString::fromLatin1(c.text));
        t.platform.advance(999);
        EXPECT_TRUE(t.platform.veil->isShown());
        t.platform.advance(1);
        EXPECT_FALSE(t.platform.veil->isShown());
        EXPECT_TRUE(t.app.core().overlay().message().isEmpty());
    }
}

TEST(Notices, ASecondNoticeWithinASecondStaysAFullSecond)
{
    TestApp t;
    launchWithSettings(t, 45, 5);
    // A Stop at 600 ms restarts the one-second hider, so the veil stays up until 1600 ms rather
    // than 1000 ms.
    t.pick(Start);
    t.platform.advance(600);
    t.pick(Stop);
    t.platform.advance(999);
    EXPECT_TRUE(t.platform.veil->isShown());
    EXPECT_EQ(t.app.core().overlay().message(), QStringLiteral("Stopping Time Clock"));
    t.platform.advance(1);
    EXPECT_FALSE(t.platform.veil->isShown());
}

TEST(Notices, TheHiderAlsoTakesAwayAReminderThatReplacedTheNotice)
{
    // A reminder of zero minutes comes at once, within the start notice's
    // second, and is hidden with it.
    TestApp t;
    // With zero minutes, the reminder fires 1 ms after Start, as a once-timer with no period does.
    // The hider armed by the start notice still hides it at 1000 ms and clears its message.
    launchWithSettings(t, 0, 5);
    t.pick(Start);
    t.platform.advance(1);
    EXPECT_TRUE(reminderShows(t));
    t.platform.advance(999);
    EXPECT_FALSE(t.platform.veil->isShown());
    EXPECT_TRUE(t.app.core().overlay().message().isEmpty());
}

// ------------------------------------------------------------ the blink

// Whether the red label was visible at each half second of the next n.
std::vector<bool> blinkPattern(TestApp &t, int n)
{
    // Each sample is taken after a 500 ms step, once per blink period.
    std::vector<bool> seen;
    for (int i = 0; i < n; ++i) {
        t.platform.advance(500);
        seen.push_back(t.panel().runningLabel->visible());
    }
    return seen;
}

TEST(Blink, TheLabelBlinksOnlyWhileTheClockRuns)
{
    TestApp t;
    launchWithSettings(t, 45, 5);
    EXPECT_EQ(t.clock().blink().mode(), kit::Timer::Mode::Repeating) << "the blink timer runs from launch";
    EXPECT_EQ(blinkPattern(t, 4), (std::vector<bool>{true, true, true, true}));

    // Before Start, the label stays visible through every sample. The 200 ms step keeps the later
    // samples clear of the moments the blink timer fires.
    t.platform.advance(200);
    t.pick(Start);
    EXPECT_EQ(blinkPattern(t, 4), (std::vector<bool>{false, true, false, true}));
    t.platform.advance(500);
    ASSERT_FALSE(t.panel().runningLabel->visible());
    // Stop clears the label's text and leaves its visibility as it was at the stop, so all four
    // following samples are false.
    t.pick(Stop);
    EXPECT_EQ(t.panel().runningLabel->text(), QString());
    EXPECT_EQ(blinkPattern(t, 4), (std::vector<bool>{false, false, false, false})) << "left as it was at the stop";

    t.pick(Start);
    EXPECT_EQ(t.panel().runningLabel->text(), QStringLiteral("Running"));
    EXPECT_EQ(blinkPattern(t, 2), (std::vector<bool>{true, false})) << "shown again within half a second";
}

TEST(Blink, AClockFoundRunningAtLaunchBlinks)
{
    TestApp t;
    // A clock found running at launch sets the label to "Running" and blinks without any Start.
    launchWithSettings(t, 45, 5, "0\n1/5/13  8:00 AM\t\t\t\n");
    EXPECT_EQ(t.panel().runningLabel->text(), QStringLiteral("Running"));
    EXPECT_EQ(blinkPattern(t, 3), (std::vector<bool>{false, true, false}));
}

// ------------------------------------------------------------ stored settings far out of range

TEST(OutOfRangeSettings, PeriodsStayInsideTheInt32Range)
{
    struct Case
    {
        int between, postpone;
        std::int32_t betweenMs, postponeMs;
    };
    constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
    // The periods are minutes × 60000, clamped to int32. For example, 35791 × 60000 =
    // 2,147,460,000 fits, while 35792 × 60000 = 2,147,520,000 gives the maximum. -40000 × 60000 =
    // -2,400,000,000 gives the minimum, and -5 gives -300000 unchanged.
    const std::vector<Case> cases{
        {0, 0, 0, 0},
        {-5, -3, -300000, -180000},
        {35791, 30, 2147460000, 1800000},
        {35792, 35792, Max, Max},
        {40000, 40000, Max, Max},
        {-40000, 1, std::numeric_limits<std::int32_t>::min(), 60000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.between);
        TestApp t;
        launchWithSettings(t, c.between, c.postpone);
        expectSettings(t, c.between, c.postpone, c.betweenMs, c.postponeMs);
    }
}

TEST(OutOfRangeSettings, ZeroOrNegativeMinutesGiveOneReminderAtOnceAndNoBusyLoop)
{
    for (int minutes : {0, -5}) {
        SCOPED_TRACE(minutes);
        TestApp t;
        launchWithSettings(t, minutes, minutes);
        t.pick(Start);
        // The reminder fires at 1 ms. Postpone at 2 ms sounds with its notice, and the postponed
        // reminder, which has no period, fires at 3 ms.
        t.platform.advance(2);
        EXPECT_EQ(t.platform.soundPlays, std::vector<qint64>{1});
        t.pick(Postpone);
        t.platform.advanceMinutes(24 * 60);
        EXPECT_EQ(t.platform.soundPlays, (std::vector<qint64>{1, 2, 3}))
            << "one reminder, the postpone, one postponed reminder; nothing repeats";
        // Both once-timers end switched off. With no period they could never run as repeating
        // timers in any case.
        EXPECT_EQ(t.clock().breakReminder().mode(), kit::Timer::Mode::Off);
        EXPECT_EQ(t.clock().postponedBreakReminder().mode(), kit::Timer::Mode::Off);
        EXPECT_EQ(t.clock().clockTick().mode(), kit::Timer::Mode::Repeating) << "the clock runs on";
    }
}

TEST(OutOfRangeSettings, FortyThousandMinutesWaitsTheLongestPeriodWithoutOverflow)
{
    TestApp t;
    launchWithSettings(t, 40000, 40000);
    t.pick(Start);
    // The clamped period counts down like any other. After eight hours, the time remaining has
    // dropped by exactly eight hours' worth of milliseconds.
    EXPECT_EQ(remaining(t, t.clock().breakReminder()), std::numeric_limits<std::int32_t>::max());
    t.platform.advanceMinutes(8 * 60);
    EXPECT_TRUE(t.platform.soundPlays.empty());
    EXPECT_EQ(remaining(t, t.clock().breakReminder()), std::numeric_limits<std::int32_t>::max() - 8 * 60 * Minute);
}

} // namespace
