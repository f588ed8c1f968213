// The launch: the order in which the preferences, the overlay, the status item,
// the control panel and the log window come to life, the first run, the status
// title, the overlay's scale, a failed overlay and the alert sound.

#include "break_overlay.h"
#include "special_files.h"
#include "prefs_text.h"
#include "test_app.h"

#include <ostream>

namespace {

using headless::TestApp;

// The hint a first run must show. FirstRun expects the platform's message list to hold exactly
// this one entry, so a change to the shown wording breaks that test.
const QString FirstRunMessage =
    QStringLiteral("Enter the name of a project into the New Project Name field and click on the Add button.");

// A platform that lets a test look at the application at the moment each
// window's view is made: after the window's controls exist and before their
// onOpen handlers run.
class WatchedPlatform : public headless::Platform
{
public:
    // The base platform attaches the window first and the hook runs after it. With no hook set,
    // the window is attached as the plain headless platform would attach it.
    void attachWindow(kit::Window &window) override
    {
        headless::Platform::attachWindow(window);
        if (onAttach)
            onAttach(window);
    }
    // Set by a test before launch. The lambdas capture locals by reference, so those locals must
    // outlive the launch call.
    std::function<void(kit::Window &)> onAttach;
};

// Members are built in declaration order, so the platform exists before the app is constructed
// with a reference to it.
struct WatchedLaunch
{
    WatchedPlatform platform;
    vellary::App app{platform};
};

// What the application looked like when a window's view was made.
struct AttachSnapshot
{
    QString designTitle;
    bool prefsLoaded = false;
    bool statusItemMade = false;
    QString statusTitle;
    bool statusItemInBar = false;
    bool overlayMadeAndHidden = false;
    bool controlPanelMade = false;
    QString controlPanelTitle;
    // Both periods stay zero unless the control panel already existed at that attach, since only
    // then are they read.
    std::int32_t breakPeriodMs = 0;
    std::int32_t postponePeriodMs = 0;
};

// A snapshot is recorded at each window attach. The first shows what the core set up before any
// window; the second shows what the control panel finished before the log window was made.
TEST(LaunchOrder, CoreIsSetUpBeforeAnyWindowAndTheLogWindowComesAfterTheControlPanel)
{
    WatchedLaunch l;
    // Thirty and seven differ from the defaults of 45 and 5, so a true prefsLoaded shows that the
    // file was read.
    l.platform.writeFile(
        QStringLiteral("vellary.txt"),
        headless::PrefsText().controlPanelPosition(120, 340).minutesBetweenBreaks(30).minutesToPostpone(7));
    l.platform.writeFile(QStringLiteral("vellaryprojects.txt"), "Report\n");
    l.platform.writeFile(vellary::ProjectList::logFileName(QStringLiteral("Report")), "0\n1/5/13  8:00 AM\t\t\t\n");

    std::vector<AttachSnapshot> seen;
    l.platform.onAttach = [&](kit::Window &window) {
        AttachSnapshot s;
        s.designTitle = window.title();
        s.prefsLoaded =
            l.app.preferences().minutesBetweenBreaks() == 30 && l.app.preferences().minutesToPostpone() == 7;
        s.statusItemMade = l.platform.statusItem != nullptr && l.app.statusItem() != nullptr;
        s.statusTitle = l.platform.statusItem ? l.platform.statusItem->title() : QString();
        s.statusItemInBar = l.platform.statusItem && l.platform.statusItem->inStatusBar();
        s.overlayMadeAndHidden = l.platform.veil != nullptr && !l.app.core().overlay().isShown();
        s.controlPanelMade = l.app.hasControlPanel();
        if (s.controlPanelMade) {
            vellary::ControlPanel &w = l.app.controlPanel();
            s.controlPanelTitle = w.title();
            s.breakPeriodMs = l.app.clock().breakReminder().period();
            s.postponePeriodMs = l.app.clock().postponedBreakReminder().period();
        }
        seen.push_back(s);
    };
    l.app.launch();

    // An ASSERT rather than an EXPECT, because the indexing below would read past the vector if
    // fewer than two windows were attached.
    ASSERT_EQ(seen.size(), 2u) << "one control panel and one log window, each made once";
    const AttachSnapshot &panel = seen[0];
    EXPECT_EQ(panel.designTitle, QStringLiteral("Vellary"));
    EXPECT_TRUE(panel.prefsLoaded);
    EXPECT_TRUE(panel.statusItemMade);
    // The clock was restored from the log before any window was made.
    EXPECT_EQ(panel.statusTitle, QStringLiteral("\u25C9Running"));
    EXPECT_TRUE(panel.overlayMadeAndHidden);

    // The log window is made once the control panel is whole: its title is
    // set and the status menu is up; the settings gave both timers their
    // periods.
    const AttachSnapshot &log = seen[1];
    EXPECT_EQ(log.designTitle, QStringLiteral("Vellary Log"));
    EXPECT_TRUE(log.controlPanelMade);
    EXPECT_EQ(log.controlPanelTitle, QStringLiteral("Report Vellary"));
    EXPECT_TRUE(log.statusItemInBar);
    // Timer periods are in milliseconds, so 30 minutes gives 30 × 60000 = 1,800,000.
    EXPECT_EQ(log.breakPeriodMs, 30 * 60000);
    EXPECT_EQ(log.postponePeriodMs, 7 * 60000);

    EXPECT_EQ(l.platform.windows.size(), 2u);
    EXPECT_TRUE(l.platform.statusItem->inStatusBar());
    EXPECT_EQ(l.platform.statusItem->title(), QStringLiteral("\u25C9Running"));
    EXPECT_EQ(l.app.controlPanel().title(), QStringLiteral("Report Vellary"));
    // No hint is shown, because the project list written above is not empty.
    EXPECT_TRUE(l.platform.messages.isEmpty());
}

// The log "0\n" has a total of zero and no rows.
TEST(LaunchOrder, LogWindowIsParkedOffScreenAndShown)
{
    TestApp t;
    t.launchWith("0\n");
    // The window counts as shown yet sits at top -1000, off screen. Left 70 is where it will
    // appear.
    EXPECT_EQ(t.logWindow().top(), -1000);
    EXPECT_EQ(t.logWindow().left(), 70);
    EXPECT_TRUE(t.logWindow().isShown());
    EXPECT_EQ(t.logWindow().title(), QStringLiteral("Report Vellary Log"));
    EXPECT_TRUE(t.panel().isShown());
    // With a project loaded, the panel's focus rests on the control named focusTaker.
    EXPECT_EQ(t.panel().focus(), t.panel().focusTaker) << "with a project, no visible field holds the caret";
}

// No files are written, so the launch finds no projects and no preferences.
TEST(FirstRun, EmptyFolderShowsTheHintOnceWithTheCaretInTheNewProjectField)
{
    WatchedLaunch l;
    // What happens to the control panel, in order, and the hint among it.
    QStringList journal;
    l.platform.onAttach = [&](kit::Window &window) {
        // Once a log window exists the hook returns, so only the control panel's show and focus
        // requests are journaled.
        if (l.app.hasLogWindow())
            return;
        QObject::connect(&window, &kit::Window::showRequested, [&journal] { journal << QStringLiteral("show"); });
        QObject::connect(&window, &kit::Window::focusRequested, [&journal](kit::Control *c) {
            journal << QStringLiteral("focus ") + (c ? c->name() : QString());
        });
    };
    bool statusMenuBuilt = false;
    int logLeftAtHint = 0;
    // Runs whenever the app shows a message. It marks the hint's place in the journal and records
    // the status menu and log window state at that moment.
    l.platform.onMessage = [&](const QString &) {
        journal << QStringLiteral("hint");
        // Six entries is the size of the finished status menu.
        statusMenuBuilt = l.platform.statusItem && l.platform.statusItem->menu().size() == 6;
        // -1 stands for no log window yet; both it and any placement other than 70 satisfy the
        // check below.
        logLeftAtHint = l.app.hasLogWindow() ? l.app.logWindow().left() : -1;
    };
    l.app.launch();

    ASSERT_EQ(l.platform.messages, QStringList{FirstRunMessage});
    EXPECT_EQ(journal,
              (QStringList{"focus focusTaker", "show", "hint", "show", "focus newProjectName", "show", "show"}))
        << "shown, the hint, shown again with the caret in the new name; then the launch brings it to the front";
    EXPECT_TRUE(statusMenuBuilt) << "the status menu is built before the hint";
    EXPECT_NE(logLeftAtHint, 70) << "the log window is placed only after the hint";

    vellary::ControlPanel &w = l.app.controlPanel();
    EXPECT_EQ(w.focus(), w.newProjectName);
    EXPECT_TRUE(w.isShown());
    // The title is the project name, a space and "Vellary". With no project the name is empty,
    // which leaves the leading space; compare "Report Vellary".
    EXPECT_EQ(w.title(), QStringLiteral(" Vellary"));
    EXPECT_EQ(l.platform.statusItem->title(), QStringLiteral("\u25C9Stopped"));
    EXPECT_EQ(l.app.logWindow().top(), -1000);
    EXPECT_EQ(l.app.logWindow().left(), 70);
    EXPECT_TRUE(l.platform.fileExists(QStringLiteral("vellaryprojects.txt")));
    // The projects file is created, and it is empty rather than missing.
    EXPECT_EQ(l.platform.readFile(QStringLiteral("vellaryprojects.txt")), QByteArray());
    // The defaults are in force.
    EXPECT_EQ(w.minutesBetweenBreaks->text(), QStringLiteral("45"));
    EXPECT_EQ(w.minutesToPostpone->text(), QStringLiteral("5"));
    EXPECT_TRUE(w.breaksBox->value());
}

// Only the last row of the current log sets the title: an empty end column gives Running and a
// filled one gives Stopped. The fourth case has an open first row but a closed last row, so it is
// Stopped.
TEST(StatusTitle, FollowsTheLastRowOfTheCurrentLog)
{
    struct Case
    {
        const char *log;
        const char *title;
    };
    const std::vector<Case> cases{
        {"0\n", "\u25C9Stopped"},
        {"30\n1/4/13  8:00 AM\t1/4/13  8:30 AM\t30\t\n", "\u25C9Stopped"},
        {"0\n1/5/13  8:00 AM\t\t\t\n", "\u25C9Running"},
        {"30\n1/5/13  8:00 AM\t\t\t\n1/4/13  8:00 AM\t1/4/13  8:30 AM\t30\t\n", "\u25C9Stopped"},
    };
    for (const Case &c : cases) {
        TestApp t;
        t.launchWith(c.log);
        EXPECT_EQ(t.platform.statusItem->title(), QString::fromUtf8(c.title)) << c.log;
        EXPECT_EQ(t.app.core().statusTitle().text(), QString::fromUtf8(c.title)) << c.log;
    }
}

TEST(UnreadableLog, IsToldOnceAtLaunchAndTheLaunchNeverWaitsOnIt)
{
    // The log is loaded twice at launch: the log window's list loads it, and
    // the project combo box loads it again.
    for (const headless::Unreadable &kind : headless::unreadableKinds()) {
        SCOPED_TRACE(kind.what);
        TestApp t;
        // Makes the unreadable file at the very path the app reads for Report's log.
        headless::UnreadableFile log(kind,
                                     t.platform.filePath(vellary::ProjectList::logFileName(QStringLiteral("Report"))));
        ASSERT_TRUE(log.made());
        t.givenReportPrefs();
        t.givenProjects("Report\n");
        t.app.launch();
        // Exactly one message, although the log is read twice at launch.
        ASSERT_EQ(t.platform.messages.size(), 1) << t.platform.messages.join(" | ").toStdString();
        EXPECT_TRUE(t.platform.messages.first().startsWith(QStringLiteral("Vellary could not read ")));
        EXPECT_EQ(t.app.core().statusTitle().state(), QStringLiteral("Stopped"));
        // A true rescued() means the helper had to free a read that blocked the launch, as the
        // failure text says.
        EXPECT_FALSE(log.rescued()) << "the launch waited on a FIFO";
        // The failed reads leave the file itself as it was made.
        EXPECT_TRUE(log.intact());
    }
}

// Scale is the integer quotient width / 340. For example 1440 / 340 = 4, 1920 / 340 = 5, 340 gives
// 1 and 339 gives 0.
TEST(Screen, ScaleIsTheWidthOverThreeHundredFortyAndTheOverlayCoversTheScreen)
{
    struct Case
    {
        int width, height, scale;
    };
    const std::vector<Case> cases{{1440, 900, 4}, {1680, 1050, 4}, {1920, 1080, 5}, {340, 200, 1}, {339, 200, 0}};
    for (const Case &c : cases) {
        TestApp t;
        t.platform.screen = QSize(c.width, c.height);
        t.launchWith("0\n");
        EXPECT_EQ(t.app.core().overlay().scale(), c.scale) << c.width;
        EXPECT_EQ(t.app.core().overlay().screenWidth(), c.width);
        EXPECT_EQ(t.app.core().overlay().screenHeight(), c.height);
        // The overlay's area starts at y 20 and is 20 pixels taller than the screen.
        EXPECT_EQ(t.platform.veil->area(), QRect(0, 20, c.width, c.height + 20));
        EXPECT_EQ(t.app.core().overlay().size(), QSize(c.width, c.height + 20));
        EXPECT_FALSE(t.platform.veil->isShown()) << "the overlay is hidden after launch";
    }
}

TEST(FailedOverlay, SaysSoAndEverythingThatShowsDrawsOrHidesItStaysHarmless)
{
    TestApp t;
    // Makes creating the overlay window fail during launch.
    t.platform.veilCreatable = false;
    t.launchWith("0\n");
    EXPECT_EQ(t.platform.messages, QStringList{QStringLiteral("Can't create overlay window!")});
    EXPECT_EQ(t.panel().title(), QStringLiteral("Report Vellary")) << "the launch goes on";

    // The overlay keeps its message even though its window never shows.
    t.pick(QStringLiteral("    Start Clock"));
    EXPECT_EQ(t.app.core().overlay().message(), QStringLiteral("Starting Time Clock"));
    EXPECT_FALSE(t.platform.veil->isShown());
    // Forty-five minutes is the default time between breaks.
    t.platform.advanceMinutes(45);
    EXPECT_EQ(t.app.core().overlay().message(), QStringLiteral("Time for a Break!"));
    EXPECT_EQ(t.platform.soundPlays.size(), 1u) << "the reminder still sounds";
    t.pick(QStringLiteral("    Postpone Break"));
    t.pick(QStringLiteral("Thank You"));
    t.pick(QStringLiteral("    Stop Clock"));
    t.platform.advanceSeconds(1);
    // Both sounds carry the same 45:00 stamp: the reminder, then Postpone Break picked at that
    // simulated moment.
    EXPECT_EQ(t.platform.timeline.lines(), (QStringList{QStringLiteral("45:00 sound"), QStringLiteral("45:00 sound")}))
        << "nothing shows on a window that does not exist; the reminder and Postpone Break still sound";
    EXPECT_EQ(t.platform.statusItem->title(), QStringLiteral("\u25C9Stopped"));
    // Still one message: none of the later commands report the missing overlay again.
    EXPECT_EQ(t.platform.messages.size(), 1);
}

TEST(AlertSound, IsLoadedOnceHoweverOftenItIsAskedFor)
{
    TestApp t;
    t.launchWith("0\n");
    kit::Sound *first = t.app.alertSound();
    EXPECT_NE(first, nullptr);
    // Each later call returns the same pointer, and soundLoads below confirms a single load.
    EXPECT_EQ(t.app.alertSound(), first);
    EXPECT_EQ(t.app.alertSound(), first);
    EXPECT_EQ(t.platform.soundLoads, 1);
}

TEST(AlertSound, AFailedLoadIsNotRetriedAndTheReminderStillShows)
{
    TestApp t;
    // Makes loading the sound fail, so alertSound returns null.
    t.platform.soundAvailable = false;
    // The open row at 9:00 starts the clock at launch, so a reminder falls due 45 minutes later.
    t.launchWith("0\n1/5/13  9:00 AM\t\t\t\n");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(t.app.alertSound(), nullptr);
    EXPECT_EQ(t.platform.soundLoads, 1);
    t.platform.advanceMinutes(45);
    EXPECT_TRUE(t.platform.veil->isShown());
    EXPECT_EQ(t.app.core().overlay().message(), QStringLiteral("Time for a Break!"));
    t.pick(QStringLiteral("    Postpone Break"));
    EXPECT_EQ(t.app.core().overlay().message(), QStringLiteral("Postponing Break"));
    EXPECT_EQ(t.platform.soundLoads, 1);
}

// Three plays in total: the reminder at 45 minutes, the postponing itself, and the postponed
// reminder after the default 5 minutes more.
TEST(AlertSound, ReminderPostponeAndPostponedReminderPlayTheOneLoadedSound)
{
    TestApp t;
    t.launchWith("0\n1/5/13  9:00 AM\t\t\t\n");
    t.platform.advanceMinutes(45);
    t.pick(QStringLiteral("    Postpone Break"));
    t.platform.advanceMinutes(5);
    EXPECT_EQ(t.platform.soundPlays.size(), 3u);
    EXPECT_EQ(t.platform.soundLoads, 1);
}

} // namespace
