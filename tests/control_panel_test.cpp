// The control panel: its 28 controls as designed, the two controls never
// seen, its menu bar, the collapse triangle, the state it opens in, and
// closing it.

#include "prefs_text.h"
#include "test_app.h"
#include "text.h"

#include <QDir>
#include <QFile>

#include <optional>
#include <ostream>

namespace {

using headless::TestApp;
using Kind = kit::Control::Kind;
using Align = kit::Align;
using kit::Font;
using Mode = kit::Timer::Mode;
constexpr Mode Off = Mode::Off, Repeating = Mode::Repeating;

// A platform that hands the control panel to the test when its view is made:
// after all its controls exist and before their onOpen handlers run.
class DesignPlatform : public headless::Platform
{
public:
    // Calls the base platform first so the window is attached as usual, then passes the first
    // window attached while a hook is set to that hook, once; windows attached later go through
    // untouched.
    void attachWindow(kit::Window &window) override
    {
        headless::Platform::attachWindow(window);
        // The flag is set only when a hook exists, so a window attached before any hook is set
        // does not use up the one call.
        if (!controlPanelSeen && onControlPanel) {
            controlPanelSeen = true;
            onControlPanel(window);
        }
    }
    // Set by a test before launch(); it runs inside launch() and usually captures the test's
    // locals by reference.
    std::function<void(kit::Window &)> onControlPanel;
    bool controlPanelSeen = false;
};

// The data files are written in the constructor body, after the App member is built but before any
// test calls launch(), which is when the tests expect them to be read. The preferences text varies
// per test; the project list holds the one project Report with a log of "0\n".
struct DesignLaunch
{
    explicit DesignLaunch(const QByteArray &prefs)
    {
        platform.writeFile(QStringLiteral("vellary.txt"), prefs);
        platform.writeFile(QStringLiteral("vellaryprojects.txt"), "Report\n");
        platform.writeFile(vellary::ProjectList::logFileName(QStringLiteral("Report")), "0\n");
    }
    DesignPlatform platform;
    // Declared after platform, so the platform is built first and destroyed last; the App is
    // handed a platform that already exists and outlives it.
    vellary::App app{platform};
};

// Stock preference text; tests that vary one setting copy it and edit one line, as the shrink test
// does with "#ShrinkWindow False".
const QByteArray DefaultPrefs = headless::PrefsText();

// The text a control shows: a label's or a field's text, a button's or a
// check box's caption, a combo box's text.
QString shownText(const kit::Control &c)
{
    // Kinds not listed here, such as arrows, the line and the triangle, return an empty string,
    // which equals the "" given for them in the design table, so the text check passes for them.
    switch (c.kind()) {
    case Kind::Label:
        return static_cast<const kit::Label &>(c).text();
    case Kind::TextField:
        return static_cast<const kit::TextField &>(c).text();
    case Kind::PushButton:
        return static_cast<const kit::PushButton &>(c).caption();
    case Kind::CheckBox:
        return static_cast<const kit::CheckBox &>(c).caption();
    case Kind::ComboBox:
        return static_cast<const kit::ComboBox &>(c).text();
    default:
        return {};
    }
}

struct ControlDesign
{
    const char *name;
    Kind kind;
    // Window coordinates in pixels; focusTaker's left of -2 and top of 276 are deliberate and
    // tested below as lying outside the 293 by 240 window.
    int left, top, width, height;
    const char *text;
    // Rows with no font also skip the bold and alignment checks, so their bold and align values
    // are placeholders.
    std::optional<Font> font; // none where the control shows no text
    bool bold;
    Align align;
    // The divider has -1 because it takes no tab stop; focusTaker (26) and breaksBox (27) follow
    // deleteProjectButton (18) with a gap.
    int tab;
};

// The controls in creation order.
const std::vector<ControlDesign> &designTable()
{
    // Built once on first call and returned by reference. Row order is the expected creation
    // order, and the first test compares the window's control names against it in order.
    static const std::vector<ControlDesign> table{
        {"minutesBetweenBreaksTitle", Kind::Label, 31, 118, 169, 20, "Minutes Between Breaks:", Font::Form, true,
         Align::Right, 0},
        {"minutesBetweenBreaks", Kind::TextField, 206, 118, 35, 22, "10", Font::Form, true, Align::Center, 1},
        {"minutesBetweenBreaksArrows", Kind::UpDownArrows, 248, 118, 13, 23, "", std::nullopt, false, Align::Left, 2},
        {"minutesToPostponeTitle", Kind::Label, 13, 153, 187, 20, "Minutes to Postpone Break:", Font::Form, true,
         Align::Right, 3},
        {"minutesToPostpone", Kind::TextField, 206, 152, 35, 22, "5", Font::Form, true, Align::Center, 4},
        {"minutesToPostponeArrows", Kind::UpDownArrows, 248, 150, 13, 23, "", std::nullopt, false, Align::Left, 5},
        {"divider", Kind::Line, 19, 80, 254, 2, "", std::nullopt, false, Align::Left, -1},
        {"runningHours", Kind::TextField, 192, 3, 42, 22, "0", Font::Form, true, Align::Center, 6},
        {"runningMinutes", Kind::TextField, 246, 3, 33, 22, "0", Font::Form, true, Align::Center, 7},
        {"timeSeparator", Kind::Label, 234, 3, 13, 20, ":", Font::Body, true, Align::Center, 8},
        {"timeTitle", Kind::Label, 85, 4, 103, 20, "Time (Hr : Min):", Font::Form, true, Align::Right, 9},
        {"settingsTriangle", Kind::DisclosureTriangle, 2, 61, 18, 18, "", std::nullopt, false, Align::Left, 10},
        {"runningLabel", Kind::Label, 24, 4, 61, 20, "", Font::Body, true, Align::Left, 11},
        {"newProjectName", Kind::TextField, 33, 198, 155, 22, "", Font::Form, false, Align::Left, 12},
        {"newProjectTitle", Kind::Label, 29, 177, 159, 20, "New Project Name", Font::Form, true, Align::Center, 13},
        {"addProjectButton", Kind::PushButton, 200, 198, 61, 20, "Add", Font::Body, true, Align::Center, 14},
        {"projectChooser", Kind::ComboBox, 31, 49, 157, 20, "", Font::Form, false, Align::Left, 15},
        {"useProjectButton", Kind::PushButton, 200, 50, 61, 20, "Use", Font::Body, true, Align::Center, 16},
        {"chooseProjectTitle", Kind::Label, 31, 28, 153, 20, "Choose Project", Font::Form, true, Align::Center, 17},
        {"deleteProjectButton", Kind::PushButton, 19, 86, 191, 20, "Delete Selected Project", Font::Body, true,
         Align::Center, 18},
        {"focusTaker", Kind::ComboBox, -2, 276, 80, 20, "", Font::Body, false, Align::Left, 26},
        {"breaksBox", Kind::CheckBox, 221, 86, 58, 20, "Break", Font::Form, true, Align::Left, 27},
    };
    return table;
}

// Everything is sampled inside the attachWindow hook, so it records design-time values before any
// onOpen handler has changed them, and the assertions run after launch() returns.
TEST(ControlPanelDesign, EveryControlExistsAsDesignedBeforeTheFirstOpenHandlerRuns)
{
    DesignLaunch l(DefaultPrefs);
    std::vector<QString> names;
    // The clock's five timers, as they are when the control panel is made:
    // the break periods are the settings', given by core before any window.
    std::vector<std::tuple<QString, kit::Timer::Mode, std::int32_t>> timers;
    // Every mismatch is collected, so one run reports each broken control and property, such as
    // "runningLabel position", instead of stopping at the first.
    QStringList problems;
    // Each flag starts at the opposite of its expected result, so a hook that never runs fails
    // those expectations instead of passing by default.
    bool triangleOpen = false, breakTicked = true, comboEmpty = false;
    QString title;
    int width = 0, height = 0;
    bool shownAtDesign = true;
    kit::WindowFrame frame;
    l.platform.onControlPanel = [&](kit::Window &w) {
        title = w.title();
        width = w.width();
        height = w.height();
        frame = w.frame();
        shownAtDesign = w.isShown();
        for (const kit::Control *c : w.controls())
            names.push_back(c->name());
        // Timers are read from the clock at the same moment; their periods already hold the
        // settings' break lengths even though the design text of the minutes field is still "10".
        const vellary::Clock &clock = l.app.clock();
        for (const kit::Timer *t : {&clock.breakReminder(), &clock.postponedBreakReminder(), &clock.noticeHider(),
                                    &clock.clockTick(), &clock.blink()})
            timers.emplace_back(t->name(), t->mode(), t->period());
        // A missing control adds one "missing" problem and skips its other checks, so it is
        // reported once, not once per property.
        for (const ControlDesign &d : designTable()) {
            const kit::Control *c = w.control(QString::fromLatin1(d.name));
            if (!c) {
                problems << QString::fromLatin1(d.name) + QStringLiteral(" missing");
                continue;
            }
            auto check = [&](bool ok, const char *what) {
                if (!ok)
                    problems << QString::fromLatin1(d.name) + QLatin1Char(' ') + QString::fromLatin1(what);
            };
            check(c->kind() == d.kind, "kind");
            check(c->left() == d.left && c->top() == d.top, "position");
            check(c->width() == d.width && c->height() == d.height, "size");
            // Uses shownText, so each kind is compared through the property that actually shows
            // its text.
            check(shownText(*c) == QString::fromUtf8(d.text), "text");
            check(c->tabIndex() == d.tab, "tab order");
            // Every designed control must be enabled and visible at design time, including the six
            // break controls that opening may later disable.
            check(c->enabled() && c->visible(), "enabled and visible");
            if (d.font) {
                check(c->style().font == *d.font, "font");
                check(c->style().bold == d.bold, "bold");
                check(c->style().align == d.align, "alignment");
            }
        }
        // find gives null for a missing control, and the && keeps that from being dereferenced; a
        // missing control is still reported through the problems list.
        auto *triangle = w.find<kit::DisclosureTriangle>(QStringLiteral("settingsTriangle"));
        triangleOpen = triangle && triangle->value();
        auto *box = w.find<kit::CheckBox>(QStringLiteral("breaksBox"));
        breakTicked = box && box->value();
        auto *combo = w.find<kit::ComboBox>(QStringLiteral("projectChooser"));
        // The chooser must have no rows yet, although the project list file already holds Report.
        comboEmpty = combo && combo->rowCount() == 0;
    };
    // launch() builds the control panel, which attaches its window and runs the hook above.
    l.app.launch();

    EXPECT_TRUE(problems.isEmpty()) << problems.join(QStringLiteral("; ")).toStdString();
    std::vector<QString> wantNames;
    for (const ControlDesign &d : designTable())
        wantNames.push_back(QString::fromLatin1(d.name));
    // An ordered comparison of the full name list proves both creation order and that the window
    // has no extra or missing controls.
    EXPECT_EQ(names, wantNames) << "creation order";
    // Periods are in milliseconds: 45 * 60000 = 2,700,000 for the break and 5 * 60000 = 300,000
    // for the postponement. Only blink is already repeating; the other four are off.
    EXPECT_EQ(timers, (std::vector<std::tuple<QString, kit::Timer::Mode, std::int32_t>>{
                          {"breakReminder", Off, 45 * 60000},
                          {"postponedBreakReminder", Off, 5 * 60000},
                          {"noticeHider", Off, 1000},
                          {"clockTick", Off, 6000},
                          {"blink", Repeating, 500}}));
    EXPECT_TRUE(triangleOpen);
    EXPECT_FALSE(breakTicked);
    EXPECT_TRUE(comboEmpty);
    EXPECT_EQ(title, QStringLiteral("Vellary"));
    EXPECT_EQ(width, 293);
    EXPECT_EQ(height, 240);
    // The window is designed hidden; it is shown only later in the launch.
    EXPECT_FALSE(shownAtDesign);
    // A fixed-size window with close and minimize buttons but no maximize button.
    EXPECT_TRUE(frame.closeButton);
    EXPECT_TRUE(frame.minimizeButton);
    EXPECT_FALSE(frame.maximizeButton);
    EXPECT_FALSE(frame.resizable);
}

TEST(ControlPanelDesign, DesignDetailsOfTheFieldsTheLineAndTheLabel)
{
    TestApp t;
    t.launchWith("0\n");
    vellary::ControlPanel &w = t.panel();
    // The four numeric fields are read-only; the tests below change their values through the up
    // and down arrows.
    for (const kit::TextField *f : {w.minutesBetweenBreaks, w.minutesToPostpone, w.runningHours, w.runningMinutes})
        EXPECT_TRUE(f->readOnly()) << f->name().toStdString();
    EXPECT_FALSE(w.newProjectName->readOnly());
    EXPECT_EQ(w.newProjectName->maxLength(), 0);
    // Uppercased so the colour matches whichever case the hex digits are stored in.
    EXPECT_EQ(w.runningLabel->style().color.toUpper(), QStringLiteral("#FF120C"));
    const kit::Line &divider = *w.find<kit::Line>(QStringLiteral("divider"));
    // The line's box is left 19, top 80, width 254, height 2, and it runs from (19,81) to
    // (272,80): 19 + 254 - 1 = 272 and 80 + 2 - 1 = 81.
    EXPECT_EQ((std::vector<int>{divider.x1, divider.y1, divider.x2, divider.y2}), (std::vector<int>{19, 81, 272, 80}));
    EXPECT_FALSE(w.addProjectButton->isDefault());
    EXPECT_FALSE(w.useProjectButton->isDefault());
}

TEST(ControlPanelDesign, TheFocusSinkLiesOutsideTheWindow)
{
    TestApp t;
    t.launchWith("0\n");
    vellary::ControlPanel &w = t.panel();
    // focusTaker's top of 276 is at or below the window height of 240, so it can hold focus
    // without being seen.
    EXPECT_GE(w.focusTaker->top(), w.height()) << "below the window";
}

// A control counts only if its whole box fits in 293 by 80. projectChooser (top 49, height 20)
// ends at 69 and counts; the divider (top 80, height 2) ends at 82 and does not;
// deleteProjectButton starts at 86.
TEST(ControlPanelDesign, CollapsedWindowShowsExactlyTheControlsOfItsTopEightyPixels)
{
    TestApp t;
    t.launchWith("0\n");
    QStringList within;
    for (const kit::Control *c : t.panel().controls())
        if (c->top() >= 0 && c->top() + c->height() <= 80 && c->left() >= 0 && c->left() + c->width() <= 293)
            within << c->name();
    EXPECT_EQ(within, (QStringList{"runningHours", "runningMinutes", "timeSeparator", "timeTitle", "settingsTriangle",
                                   "runningLabel", "projectChooser", "useProjectButton", "chooseProjectTitle"}));
    // The divider's right end sits on y = 80, the first row below a window collapsed to 80 high.
    EXPECT_EQ(t.panel().find<kit::Line>(QStringLiteral("divider"))->y2, 80)
        << "the line lies just below the collapsed window's edge";
}

// ------------------------------------------------------------ menu bar

struct MenuDesign
{
    // One expected menu item and its children, nested to any depth; separators have the text "-".
    const char *name;
    const char *text;
    const char *shortcut;
    std::vector<MenuDesign> items;
};

// Recurses through the item tree. SCOPED_TRACE stacks each level's name so a failure shows its
// path. An ASSERT on the child count returns only from this call, so sibling menus are still
// checked.
void expectMenu(const kit::MenuItem &got, const MenuDesign &want)
{
    SCOPED_TRACE(want.name);
    EXPECT_EQ(got.name(), QString::fromLatin1(want.name));
    EXPECT_EQ(got.text(), QString::fromLatin1(want.text));
    EXPECT_EQ(got.shortcut(), QString::fromLatin1(want.shortcut));
    ASSERT_EQ(got.children().size(), want.items.size());
    for (size_t i = 0; i < want.items.size(); ++i)
        expectMenu(*got.children()[i], want.items[i]);
}

TEST(ControlPanelMenus, MenuBarHasItsFourMenusItemForItem)
{
    TestApp t;
    t.launchWith("0\n");
    const kit::MenuBar *bar = t.panel().menuBar();
    ASSERT_NE(bar, nullptr);
    // The panel's bar is the same object the application owns, not a copy of it.
    EXPECT_EQ(bar, &t.app.controlPanelMenuBar()) << "the one shared menu bar";
    const std::vector<MenuDesign> menus{
        {"fileMenu", "File", "", {{"printHelp", "Print Help", "Ctrl+P", {}}}},
        {"editMenu",
         "&Edit",
         "",
         {{"undo", "&Undo", "Ctrl+Z", {}},
          {"separatorAfterUndo", "-", "", {}},
          {"cut", "Cu&t", "Ctrl+X", {}},
          {"copy", "&Copy", "Ctrl+C", {}},
          {"paste", "&Paste", "Ctrl+V", {}},
          {"deleteSelection", "&Delete", "", {}},
          {"separatorAfterDelete", "-", "", {}},
          {"selectAll", "Select &All", "Ctrl+A", {}}}},
        {"checkForUpdateMenu", "Check for Update", "", {{"checkForUpdates", "Check Now", "", {}}}},
        {"helpMenu", "Help ", "", {{"showHelp", "Show Help", "", {}}, {"about", "About...", "", {}}}},
    };
    // The four top menus are the children of the bar's invisible root, in display order.
    const auto &got = bar->root().children();
    ASSERT_EQ(got.size(), menus.size());
    for (size_t i = 0; i < menus.size(); ++i)
        expectMenu(*got[i], menus[i]);

    int separators = 0;
    // Index 1 is the Edit menu. Counting isSeparator() proves its two "-" rows are real
    // separators, not just items whose text is a dash.
    for (const auto &item : bar->root().children()[1]->children())
        separators += item->isSeparator() ? 1 : 0;
    EXPECT_EQ(separators, 2);
}

TEST(ControlPanelMenus, HandlersAreBoundByItemNameAndCheckNowGoesToTheApplication)
{
    TestApp t;
    t.launchWith("0\n");
    vellary::ControlPanel &w = t.panel();
    for (const char *name : {"showHelp", "about", "printHelp"})
        EXPECT_TRUE(w.hasMenuHandler(QString::fromLatin1(name))) << name;
    // The panel binds no handler of its own to Check Now; the test name says that item goes to the
    // application's handler, which is set.
    EXPECT_FALSE(w.hasMenuHandler(QStringLiteral("checkForUpdates")));
    EXPECT_TRUE(bool(w.applicationMenuHandler));
    EXPECT_FALSE(w.applicationMenuHandler(QStringLiteral("checkForUpdates")));
}

TEST(ControlPanelMenus, PreparingTheMenusEnablesPrintShowHelpAndAbout)
{
    TestApp t;
    t.launchWith("0\n");
    kit::MenuBar &bar = *t.panel().menuBar();
    const QStringList names{QStringLiteral("printHelp"), QStringLiteral("showHelp"), QStringLiteral("about")};
    // The items are disabled first, so the check proves onEnableMenuItems turns them on rather
    // than their staying on from launch.
    for (const QString &n : names)
        bar.find(n)->setEnabled(false);
    t.panel().onEnableMenuItems();
    for (const QString &n : names)
        EXPECT_TRUE(bar.find(n)->enabled()) << n.toStdString();
}

// ------------------------------------------------------------ collapse

TEST(ControlPanelTriangle, EachClickSwitchesBetweenTwoHundredFortyAndEightyHigh)
{
    TestApp t;
    // The stored place is top 120, left 340. The window starts expanded, so the first click
    // collapses it.
    t.givenPrefs(headless::PrefsText().controlPanelPosition(120, 340).without("MyMinutes"));
    t.givenProjects("Report\n");
    t.app.launch();
    vellary::ControlPanel &w = t.panel();
    struct Step
    {
        int height;
        bool open;
        const char *shrink;
    };
    // Three clicks go collapsed, expanded, collapsed. The folded setting is stored as "True" or
    // "False" at each click, not only at quit.
    for (const Step want : {Step{80, false, "True"}, Step{240, true, "False"}, Step{80, false, "True"}}) {
        w.settingsTriangle->userClick();
        EXPECT_EQ(w.height(), want.height);
        EXPECT_EQ(w.settingsTriangle->value(), want.open);
        EXPECT_EQ(t.prefs().settingsFoldedText(), QString::fromLatin1(want.shrink));
        // Only the height changes; top, left and width stay where they were at each step.
        EXPECT_EQ(w.top(), 120);
        EXPECT_EQ(w.left(), 340);
        EXPECT_EQ(w.width(), 293);
    }
    // breaksBox (top 86) lies below the 80-pixel edge yet stays visible: collapsing only shrinks
    // the window.
    EXPECT_TRUE(w.breaksBox->visible()) << "collapsing hides no control";
}

TEST(ControlPanelTriangle, TheStoredShrinkFlagDecidesTheFirstShownHeight)
{
    struct Case
    {
        const char *shrink;
        int height;
    };
    // "True" and "TRUE" open collapsed at 80; "False", "yes" and an empty value open expanded at
    // 240.
    for (const Case c : {Case{"True", 80}, Case{"TRUE", 80}, Case{"False", 240}, Case{"yes", 240}, Case{"", 240}}) {
        SCOPED_TRACE(c.shrink);
        QByteArray prefs = DefaultPrefs;
        // Rewrites the default line; the empty case leaves "#ShrinkWindow " with no value.
        prefs.replace("#ShrinkWindow False", QByteArray("#ShrinkWindow ") + c.shrink);
        DesignLaunch l(prefs);
        std::vector<int> shownHeights;
        // Connecting in the design hook catches every show request from the first one on,
        // recording the height at each.
        l.platform.onControlPanel = [&](kit::Window &w) {
            QObject::connect(&w, &kit::Window::showRequested,
                             [&shownHeights, &w] { shownHeights.push_back(w.height()); });
        };
        l.app.launch();
        ASSERT_FALSE(shownHeights.empty());
        // The first shown height must already be right, not just the height once launch() has
        // finished.
        EXPECT_EQ(shownHeights.front(), c.height) << "the height when first shown";
        EXPECT_EQ(l.app.controlPanel().height(), c.height);
        EXPECT_EQ(l.app.controlPanel().settingsTriangle->value(), c.height == 240);
        // The launch leaves the folded setting as it read it, compared with kit::sameText.
        EXPECT_TRUE(kit::sameText(l.app.preferences().settingsFoldedText(), QString::fromLatin1(c.shrink)))
            << "the same setting after the launch";
        l.app.controlPanel().settingsTriangle->userClick();
        // One click from either starting height gives the other one.
        EXPECT_EQ(l.app.controlPanel().height(), c.height == 80 ? 240 : 80);
    }
}

// ------------------------------------------------------------ opening state

TEST(ControlPanelOpen, TheBreakBoxAndItsSixControlsFollowTheStoredSetting)
{
    struct Case
    {
        const char *breaksOn;
        bool on;
    };
    // "True" and "true" turn breaks on; "False" and "no" turn them off.
    for (const Case c : {Case{"True", true}, Case{"true", true}, Case{"False", false}, Case{"no", false}}) {
        SCOPED_TRACE(c.breaksOn);
        TestApp t;
        t.launchWith("0\n", c.breaksOn);
        vellary::ControlPanel &w = t.panel();
        EXPECT_EQ(w.breaksBox->value(), c.on);
        // The two titles, two fields and two arrow pairs follow the check box; the box itself
        // stays enabled in every case, so breaks can be turned on again.
        for (const kit::Control *ctl : std::initializer_list<const kit::Control *>{
                 w.minutesBetweenBreaksTitle, w.minutesToPostponeTitle, w.minutesBetweenBreaks, w.minutesToPostpone,
                 w.minutesBetweenBreaksArrows, w.minutesToPostponeArrows})
            EXPECT_EQ(ctl->enabled(), c.on) << ctl->name().toStdString();
        EXPECT_TRUE(w.breaksBox->enabled());
        // The stored text is not rewritten at launch; "true" stays "true".
        EXPECT_EQ(t.prefs().breaksOnText(), QString::fromLatin1(c.breaksOn))
            << "the launch leaves the setting as stored";
    }
}

TEST(ControlPanelOpen, TitleIsTheProjectFollowedByTheProductName)
{
    TestApp t;
    t.launchWith("0\n");
    // The title is the project name, a space and "Vellary"; with no current project it keeps the
    // leading space: " Vellary".
    EXPECT_EQ(t.panel().title(), QStringLiteral("Report Vellary"));

    TestApp none;
    none.givenPrefs(headless::PrefsText()
                        .currentProject("")
                        .without("Window1Position")
                        .without("MyMinutes")
                        .without("ShrinkWindow"));
    none.givenProjects("Report\n");
    none.app.launch();
    EXPECT_EQ(none.panel().title(), QStringLiteral(" Vellary"));
}

// Worked case on the 1440 by 900 laptop: an expanded window is moved to top 900 - 240 = 660 and
// left 1440 - 293 = 1147. Collapsed at top 800, it ends at 880 and is kept; expanded, it would end
// at 1040, so it moves up to 660. A top below 22 becomes 22 so the 22-pixel frame above the
// content stays on the screen.
TEST(ControlPanelOpen, AStoredPlaceOffTheScreensIsMovedOntoOneAndSavedSo)
{
    // The control panel is 293 wide and 240 high (80 collapsed); its menu
    // bar adds 22 above the content. The preferences saved at quit hold the
    // place the window was shown at.
    const QRect laptop(0, 0, 1440, 900);
    // QRect takes x, y, width, height: this screen spans x from 1440 to 3359. The window at left
    // 2000 ends at 2293 and at top 900 ends at 1140, inside its 1200 height.
    const QRect rightScreen(1440, 0, 1920, 1200);
    struct Case
    {
        const char *why;
        QByteArray stored; // top,left
        const char *shrink;
        std::vector<QRect> screens;
        int top, left;
    };
    const std::vector<Case> cases{
        {"seen whole: kept exactly", "120,340", "False", {laptop}, 120, 340},
        {"off to the right and below", "5000,5000", "False", {laptop}, 900 - 240, 1440 - 293},
        {"collapsed, off to the right and below", "5000,5000", "True", {laptop}, 900 - 80, 1440 - 293},
        {"collapsed near the bottom: seen whole at its height", "800,300", "True", {laptop}, 800, 300},
        {"expanded near the bottom: moved up", "800,300", "False", {laptop}, 660, 300},
        {"above and left of the screen", "-500,-9000", "False", {laptop}, 22, 0},
        {"the menu bar above the top edge", "10,300", "False", {laptop}, 22, 300},
        {"on a second screen: kept", "900,2000", "False", {laptop, rightScreen}, 900, 2000},
        {"on a second screen that is gone", "900,2000", "False", {laptop}, 660, 1147},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        TestApp t;
        t.platform.screens = c.screens;
        // QMargins(left, top, right, bottom): the frame adds 22 pixels above the content only.
        t.platform.frame = QMargins(0, 22, 0, 0);
        t.givenPrefs(
            headless::PrefsText().controlPanelPosition(c.stored).settingsFolded(c.shrink).without("MyMinutes"));
        t.givenProjects("Report\n");
        t.app.launch();
        EXPECT_EQ(t.panel().top(), c.top);
        EXPECT_EQ(t.panel().left(), c.left);
        EXPECT_TRUE(t.panel().isShown());
        // Closing saves the preferences; their first line must hold the corrected place, so the
        // next launch starts where this one showed the window.
        t.panel().userClose();
        EXPECT_TRUE(
            t.platform.readFile(QStringLiteral("vellary.txt"))
                .startsWith("#Window1Position " + QByteArray::number(c.top) + "," + QByteArray::number(c.left) + "\n"));
    }
}

// ------------------------------------------------------------ closing

TEST(ControlPanelClose, SavesThePreferencesAndQuitsWithZero)
{
    TestApp t;
    t.givenPrefs(headless::PrefsText().controlPanelPosition(120, 340));
    t.givenProjects("Report\n");
    // The log's first line, 75, equals its two entries, 30 + 45; the saved #MyMinutes is 75 too.
    t.givenLog(QStringLiteral("Report"),
               "75\n1/4/13  8:00 AM\t1/4/13  8:30 AM\t30\t\n1/4/13  10:00 AM\t1/4/13  10:45 AM\t45\t\n");
    t.app.launch();
    vellary::ControlPanel &w = t.panel();
    // The arrows move the break time from 45 to 46 and the postponement from 5 to 4; the triangle
    // click collapses the window and the box click turns breaks off.
    w.minutesBetweenBreaksArrows->userUp();
    w.minutesToPostponeArrows->userDown();
    w.settingsTriangle->userClick();
    w.breaksBox->userClick();
    // Nothing quits before the user closes the panel.
    EXPECT_TRUE(t.platform.quitCodes.empty());

    w.userClose();
    // The whole file is compared, which fixes the order of the seven keys and leaves no room for
    // others.
    EXPECT_EQ(t.platform.readFile(QStringLiteral("vellary.txt")),
              "#Window1Position 120,340\n#TimeBetweenBreaks 46\n#HoldOffTime 4\n#MyMinutes 75\n#ShrinkWindow True\n"
              "#MyProject Report\n#UseBreak False\n");
    EXPECT_EQ(t.platform.quitCodes, std::vector<int>{0});
}

// No preferences file is written. The inner scope destroys the first App before the second is
// built on the same platform, so the second reads only what the first saved.
TEST(ControlPanelClose, TheNextLaunchOpensAsTheLastOneClosed)
{
    headless::Platform platform;
    platform.writeFile(QStringLiteral("vellaryprojects.txt"), "Report\n");
    platform.writeFile(vellary::ProjectList::logFileName(QStringLiteral("Report")), "0\n");
    {
        vellary::App first(platform);
        first.launch();
        first.controlPanel().projectChooser->userType(QStringLiteral("Report"));
        // One step down from the 45-minute start gives 44.
        first.controlPanel().minutesBetweenBreaksArrows->userDown();
        first.controlPanel().settingsTriangle->userClick();
        first.controlPanel().userClose();
    }
    vellary::App second(platform);
    second.launch();
    EXPECT_EQ(second.controlPanel().minutesBetweenBreaks->text(), QStringLiteral("44"));
    // The saved value reaches the clock too: 44 * 60000 = 2,640,000 ms.
    EXPECT_EQ(second.clock().breakReminder().period(), 44 * 60000);
    EXPECT_EQ(second.controlPanel().height(), 80);
    EXPECT_EQ(second.controlPanel().title(), QStringLiteral("Report Vellary"));
    // Only the first App quit; the second is never closed.
    EXPECT_EQ(platform.quitCodes, std::vector<int>{0});
}

// ------------------------------------------------------------ the end of the session

// A launch with one project whose settings file can or cannot be written.
struct SessionEnd
{
    // The preferences set 30 minutes between breaks, so a save can be recognised by
    // "#TimeBetweenBreaks 30".
    explicit SessionEnd(bool settingsWritable)
    {
        t.givenProjects("Report\n");
        t.givenLog(QStringLiteral("Report"), "0\n");
        t.givenPrefs(headless::PrefsText()
                         .minutesBetweenBreaks(30)
                         .without("Window1Position")
                         .without("MyMinutes")
                         .without("ShrinkWindow"));
        t.app.launch();
        // The settings folder goes away while the program runs, and a file
        // in its place keeps it from being made again.
        if (!settingsWritable) {
            // The folder is removed after launch and a plain file is put at its path, so later
            // writes of the settings fail.
            EXPECT_TRUE(QDir(t.platform.folder()).removeRecursively());
            QFile inItsPlace(t.platform.folder());
            EXPECT_TRUE(inItsPlace.open(QIODevice::WriteOnly));
        }
    }
    // Removes the file left where the folder was.
    ~SessionEnd() { QFile::remove(t.platform.folder()); }
    // Not copyable: the fixture owns its TestApp and the folder it changes.
    SessionEnd(const SessionEnd &) = delete;
    SessionEnd &operator=(const SessionEnd &) = delete;
    TestApp t;
};

TEST(SessionEnd, SavesTheSettingsAsClosingTheControlPanelDoes)
{
    SessionEnd s(true);
    s.t.app.endSession();
    EXPECT_TRUE(s.t.platform.readFile(QStringLiteral("vellary.txt")).contains("#TimeBetweenBreaks 30\n"));
    EXPECT_TRUE(s.t.panel().isClosed());
    EXPECT_EQ(s.t.platform.quitCodes, std::vector<int>{0});
    // A successful save shows no message box.
    EXPECT_TRUE(s.t.platform.messages.isEmpty());
}

TEST(SessionEnd, ASettingsFileThatCannotBeSavedGoesToTheDebugLogAndTheStatusIsOne)
{
    SessionEnd s(false);
    s.t.app.endSession();
    // With no message box, the failure goes to the debug log as one line, and the exit status is
    // 1.
    EXPECT_TRUE(s.t.platform.messages.isEmpty()) << "nobody is there to answer a box";
    ASSERT_EQ(s.t.platform.debugLines.size(), 1);
    EXPECT_TRUE(s.t.platform.debugLines[0].startsWith(QStringLiteral("Vellary could not save \"vellary.txt\": ")))
        << s.t.platform.debugLines[0].toStdString();
    EXPECT_EQ(s.t.platform.quitCodes, std::vector<int>{1});
}

TEST(SessionEnd, AskedAgainOnceItHasEndedItDoesNothingMore)
{
    for (const bool writable : {true, false}) {
        SCOPED_TRACE(writable ? "saved" : "not saved");
        SessionEnd s(writable);
        s.t.app.endSession();
        if (writable)
            s.t.platform.writeFile(QStringLiteral("vellary.txt"), "marker\n");
        // Any message box during a repeated end fails the test.
        s.t.platform.onMessage = [](const QString &text) { ADD_FAILURE() << "a box: " << text.toStdString(); };
        const QStringList logged = s.t.platform.debugLines;
        s.t.app.endSession();
        s.t.app.endSession();
        // Repeated ends add no debug lines and no further quit codes.
        EXPECT_EQ(s.t.platform.debugLines, logged);
        if (writable) {
            EXPECT_EQ(s.t.platform.readFile(QStringLiteral("vellary.txt")), "marker\n") << "no second save";
        }
        EXPECT_EQ(s.t.platform.quitCodes, std::vector<int>{writable ? 0 : 1});
    }
}

// The user closed the control panel and is being told that the settings
// could not be saved; then the session ends. Nobody may answer that box now:
// the program ends at once, without a second save or a second box.
TEST(SessionEnd, WhileTheUsersCloseWaitsInItsMessageItEndsAtOnceWithOne)
{
    SessionEnd s(false);
    int boxes = 0;
    // Runs while the close is showing its save failure. Ending the session there must quit with 1
    // at once; the second call checks that a repeat adds nothing.
    s.t.platform.onMessage = [&](const QString &text) {
        ++boxes;
        EXPECT_TRUE(text.startsWith(QStringLiteral("Vellary could not save \"vellary.txt\": "))) << text.toStdString();
        EXPECT_TRUE(s.t.panel().isClosing());
        s.t.app.endSession();
        s.t.app.endSession();
        EXPECT_EQ(s.t.platform.quitCodes, std::vector<int>{1}) << "it ends while the box is up";
    };
    s.t.panel().userClose();
    EXPECT_EQ(boxes, 1);
    // The failure was shown in the box, so nothing went to the debug log.
    EXPECT_TRUE(s.t.platform.debugLines.isEmpty());
    EXPECT_EQ(s.t.platform.quitCodes, std::vector<int>{1});
    // Once the box returns, the panel finishes closing.
    EXPECT_TRUE(s.t.panel().isClosed());
}

// The session ends while the launch shows its message that the settings
// folder cannot be used: the control panel does not exist yet, and the
// settings have only been read, so nothing is saved and the status is 0.
TEST(SessionEnd, BeforeTheControlPanelIsMadeThereIsNothingToSave)
{
    TestApp t;
    // An empty folder together with an error text makes the launch show its settings-folder
    // message.
    t.platform.setFolder(QString());
    t.platform.folderError = QStringLiteral("permission denied");
    t.platform.onMessage = [&](const QString &text) {
        // Other messages are ignored; only the settings-folder message ends the session.
        if (!text.startsWith(QStringLiteral("Vellary cannot use its settings folder")))
            return;
        t.app.endSession();
        EXPECT_FALSE(t.app.hasControlPanel()) << "ending makes no control panel";
    };
    t.app.launch();
    // Nothing was saved, so the status is 0.
    EXPECT_EQ(t.platform.quitCodes, std::vector<int>{0});
}

} // namespace
