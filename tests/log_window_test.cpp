// The log window: one window made once inside the control panel's making, its
// 21 controls, the log list's columns, its menu bar, and parking.

#include "test_app.h"

namespace {

using headless::TestApp;
using kit::Align;
using kit::Control;
using kit::Font;

// Log text used by most tests below: a total line, then tab-separated rows of start, stop, minutes
// and note. The second row starts with '#', which marks it as entered by hand, and has no stop.
// The third row's minutes read "< 1". The header says 120, but the totals shown are built from the
// rows: 75 + 30 + nothing for "< 1" = 105, which reads 1 : 45.
constexpr char ThreeRows[] = "120\n"
                             "1/4/13  9:00 AM\t1/4/13  10:15 AM\t75\tdrafts\n"
                             "#1/3/13\t\t30\tby hand\n"
                             "1/4/13  2:00 PM\t1/4/13  2:00 PM\t< 1\t\n";

TEST(LogWindowMaking, OneLogWindowMadeOnceTheControlPanelIsWhole)
{
    TestApp t;
    // Starts true so the test also fails if onMessage never runs: launch must reach the
    // first-project message for the check below to mean anything.
    bool logBeforePanelOpen = true;
    size_t windowsThen = 0;
    // The control panel's open() asks for a first project when the list is
    // empty: the log window comes after it.
    t.platform.onMessage = [&](const QString &) {
        logBeforePanelOpen = t.app.hasLogWindow();
        windowsThen = t.platform.windows.size();
    };
    t.app.launch();

    EXPECT_FALSE(logBeforePanelOpen);
    // When the message is shown, only the control panel exists.
    EXPECT_EQ(windowsThen, 1u);
    // After launch there are exactly two windows, in the order they were made: the panel first,
    // then the log window.
    ASSERT_EQ(t.platform.windows.size(), 2u);
    EXPECT_EQ(t.platform.windows[0], &t.panel());
    EXPECT_EQ(t.platform.windows[1], &t.logWindow());
    // Every later use hands out the same window.
    EXPECT_EQ(&t.logWindow(), &t.app.logWindow());
    // Asking for the log window again made no third window.
    EXPECT_EQ(t.platform.windows.size(), 2u);
}

TEST(LogWindowMaking, OpenSeesTheBreakPeriodAlreadySet)
{
    // A clock left running re-arms the break reminder while the log window
    // opens: it must count the minutes between breaks, not the design second.
    TestApp t;
    // A row with a start but no stop leaves the clock running when the log loads. The leading "0"
    // is the total line.
    t.launchWith("0\n1/5/13  8:30 AM\t\t\t\n");
    EXPECT_EQ(t.clock().breakReminder().mode(), kit::Timer::Mode::Once);
    // 45 minutes in milliseconds, taken from the virtual timer after the log window has opened.
    EXPECT_EQ(t.platform.virtualTimers().remaining(t.clock().breakReminder()), 45 * 60 * 1000);
    EXPECT_EQ(t.platform.windows.size(), 2u);
}

// The log window is made without a control panel: it shows the log and the
// clock that core set up, and Hide Log asks for the control panel to be
// shown. A control panel made afterwards shows the clock that runs.
TEST(LogWindowMaking, NeedsNoControlPanelAndOneMadeLaterShowsTheRunningClock)
{
    TestApp t;
    t.givenReportPrefs();
    t.givenProjects("Report\n");
    t.givenLog(QStringLiteral("Report"), "0\n1/5/13  8:30 AM\t\t\t\n");
    // Core is launched alone, without app.launch(), so no control panel is made.
    vellary::Core &core = t.app.core();
    core.launch();

    int panelShown = 0;
    // The first callback counts requests to show the control panel. The second one does nothing
    // here.
    vellary::LogWindow log(core, t.app.logWindowMenuBar(), {[&] { ++panelShown; }, [] {}});
    // The object is only built by the line above; construct() makes the actual window, which
    // becomes the platform's only window.
    log.construct();
    EXPECT_FALSE(t.app.hasControlPanel());
    EXPECT_EQ(t.platform.windows.size(), 1u);
    // The title is the current project's name followed by " Vellary Log".
    EXPECT_EQ(log.title(), QStringLiteral("Report Vellary Log"));
    EXPECT_EQ(log.logList->listCount(), 1);
    EXPECT_TRUE(t.clock().running());
    log.hideLogButton->userClick();
    EXPECT_EQ(panelShown, 1);

    // The panel receives a provider that returns the existing log rather than making another one,
    // plus help and about providers and three callbacks that do nothing.
    vellary::ControlPanel panel(
        core, t.app.controlPanelMenuBar(),
        {[&]() -> vellary::LogWindow & { return log; }, [&]() -> vellary::HelpWindow & { return t.app.helpWindow(); },
         [&]() -> vellary::AboutBox & { return t.app.aboutBox(); }, [] { return false; }, [] {}, [](int) {}});
    panel.construct();
    // The new panel reads the clock that core already started and shows it as running.
    EXPECT_EQ(panel.runningLabel->text(), QStringLiteral("Running"));
    EXPECT_TRUE(t.clock().running());
    // Building the panel did not call the log's show-panel callback again.
    EXPECT_EQ(panelShown, 1);
}

TEST(LogWindowMaking, DesignValuesAndPlaceAfterLaunch)
{
    TestApp t;
    t.launchWith(ThreeRows);
    vellary::LogWindow &log = t.logWindow();
    EXPECT_EQ(log.width(), 700);
    EXPECT_EQ(log.height(), 520);
    EXPECT_FALSE(log.frame().closeButton);
    EXPECT_FALSE(log.frame().minimizeButton);
    EXPECT_FALSE(log.frame().maximizeButton);
    EXPECT_FALSE(log.frame().resizable);
    EXPECT_EQ(log.title(), QStringLiteral("Report Vellary Log"));
    // Launch parks the window at top -1000, out of sight, and it still counts as shown.
    EXPECT_EQ(log.top(), -1000);
    EXPECT_EQ(log.left(), 70);
    EXPECT_TRUE(log.isShown());
    // The three rows of ThreeRows, one list row each.
    EXPECT_EQ(log.logList->listCount(), 3);
}

// The expected state of one control, one entry per control in the order controls() returns them.
struct ControlDesign
{
    const char *name;
    Control::Kind kind;
    int left, top, width, height;
    const char *text;
    Font font;
    bool bold;
    Align align;
};

// Gives a label's or a text field's text, or a push button's caption. Any other kind, such as the
// list box, gives an empty string.
QString textOf(const Control &c)
{
    if (auto *label = qobject_cast<const kit::Label *>(&c))
        return label->text();
    if (auto *field = qobject_cast<const kit::TextField *>(&c))
        return field->text();
    if (auto *button = qobject_cast<const kit::PushButton *>(&c))
        return button->caption();
    return {};
}

TEST(LogWindowControls, TwentyOneControlsInCreationOrder)
{
    using K = Control::Kind;
    // Titles and text fields use the Form font; buttons, the separator and the list use the Body
    // font.
    const Font hn = Font::Form;
    const Font sys = Font::Body;
    // Entries follow creation order, not screen order. For example, clearLogButton comes third,
    // between the column titles, and hideLogButton comes last.
    const std::vector<ControlDesign> design{
        {"logList", K::ListBox, 20, 45, 660, 371, "", sys, false, Align::Left},
        {"startTitle", K::Label, 23, 23, 131, 20, "Start (M/D/YY)", hn, true, Align::Center},
        {"clearLogButton", K::PushButton, 337, 429, 100, 20, "Clear Log", sys, true, Align::Center},
        {"stopTitle", K::Label, 162, 23, 130, 20, "Stop (M/D/YY)", hn, true, Align::Center},
        {"minutesTitle", K::Label, 287, 23, 63, 20, "Minutes", hn, true, Align::Center},
        {"notesTitle", K::Label, 365, 23, 306, 20, "Notes (no Tabs allowed)", hn, true, Align::Center},
        {"runningHours", K::TextField, 127, 428, 42, 22, "1", hn, true, Align::Center},
        {"runningMinutes", K::TextField, 181, 428, 33, 22, "45", hn, true, Align::Center},
        {"timeSeparator", K::Label, 169, 428, 13, 20, ":", sys, true, Align::Center},
        {"timeTitle", K::Label, 20, 429, 103, 20, "Time (Hr : Min):", hn, true, Align::Right},
        {"entryDate", K::TextField, 20, 478, 73, 22, "", hn, false, Align::Center},
        {"entryHours", K::TextField, 107, 478, 60, 22, "", hn, false, Align::Center},
        {"entryMinutes", K::TextField, 182, 478, 60, 22, "", hn, false, Align::Center},
        {"addRowButton", K::PushButton, 600, 479, 80, 20, "Add", sys, true, Align::Center},
        {"entryDateTitle", K::Label, 20, 456, 73, 20, "(M/D/YY)", hn, true, Align::Center},
        {"entryMinutesTitle", K::Label, 182, 456, 60, 20, "Minutes", hn, true, Align::Center},
        {"entryNoteTitle", K::Label, 254, 456, 328, 20, "Note (no Tabs allowed)", hn, true, Align::Center},
        {"deleteRowButton", K::PushButton, 580, 428, 100, 20, "Delete Row", sys, true, Align::Center},
        {"entryHoursTitle", K::Label, 107, 456, 58, 20, "Hours", hn, true, Align::Center},
        {"entryNote", K::TextField, 259, 478, 323, 22, "", hn, false, Align::Left},
        {"hideLogButton", K::PushButton, 459, 429, 100, 20, "Hide Log", sys, true, Align::Center},
    };
    TestApp t;
    t.launchWith(ThreeRows); // 75 + 30 + "< 1": the totals read 1 : 45
    const std::vector<Control *> controls = t.logWindow().controls();
    // Checked before the loop so that a shorter list cannot be indexed past its end.
    ASSERT_EQ(controls.size(), design.size());
    for (size_t i = 0; i < design.size(); ++i) {
        const ControlDesign &d = design[i];
        const Control &c = *controls[i];
        SCOPED_TRACE(d.name);
        EXPECT_EQ(c.name(), QString::fromLatin1(d.name));
        EXPECT_EQ(c.kind(), d.kind);
        EXPECT_EQ(c.left(), d.left);
        EXPECT_EQ(c.top(), d.top);
        EXPECT_EQ(c.width(), d.width);
        EXPECT_EQ(c.height(), d.height);
        EXPECT_TRUE(c.enabled());
        EXPECT_TRUE(c.visible());
        // The list box has no text, so textOf gives nothing for it, and its style is not checked.
        if (d.kind == K::ListBox)
            continue;
        EXPECT_EQ(textOf(c), QString::fromUtf8(d.text));
        EXPECT_EQ(c.style().font, d.font);
        EXPECT_EQ(c.style().bold, d.bold);
        EXPECT_EQ(c.style().align, d.align);
    }
}

TEST(LogWindowControls, EntryAndTotalFields)
{
    TestApp t;
    // A log holding only its total line and no rows.
    t.launchWith("0\n");
    vellary::LogWindow &log = t.logWindow();
    struct FieldRule
    {
        kit::TextField *field;
        bool readOnly, digitsOnly;
        int maxLength;
    };
    // The two total fields are read-only and the date field takes any text. Hours and minutes take
    // digits only, up to 3, and the note is capped at 57 characters.
    const std::vector<FieldRule> rules{
        {log.runningHours, true, false, 0}, {log.runningMinutes, true, false, 0}, {log.entryDate, false, false, 0},
        {log.entryHours, false, true, 3},   {log.entryMinutes, false, true, 3},   {log.entryNote, false, false, 57},
    };
    for (const FieldRule &r : rules) {
        SCOPED_TRACE(r.field->name().toStdString());
        EXPECT_EQ(r.field->readOnly(), r.readOnly);
        EXPECT_EQ(r.field->digitsOnly(), r.digitsOnly);
        EXPECT_EQ(r.field->maxLength(), r.maxLength);
    }
    // The entry fields are visited date, hours, minutes, note.
    EXPECT_LT(log.entryDate->tabIndex(), log.entryHours->tabIndex());
    EXPECT_LT(log.entryHours->tabIndex(), log.entryMinutes->tabIndex());
    EXPECT_LT(log.entryMinutes->tabIndex(), log.entryNote->tabIndex());
    // The window has no default button.
    EXPECT_EQ(log.defaultButton(), nullptr);
}

class LogListColumns : public ::testing::Test
{
protected:
    // Every test in this fixture starts from the three rows of ThreeRows.
    void SetUp() override { t.launchWith(ThreeRows); }
    kit::ListBox &list() { return *t.logWindow().logList; }
    TestApp t;
};

TEST_F(LogListColumns, WidthsAlignmentAndEditableColumns)
{
    // The percentages add up to 100: 21 + 21 + 10 + 48.
    EXPECT_EQ(list().columnWidths, QStringLiteral("21%, 21%, 10%, 48%"));
    ASSERT_EQ(list().model().columnCount(), 4);
    const std::array<Align, 4> align{Align::Left, Align::Left, Align::Center, Align::Left};
    const std::array<bool, 4> editable{false, false, true, true};
    // Row 0 serves as the probe for each column, because flags and alignment are asked per cell.
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        // The list shows the log's model: it says how each column shows and
        // which the user edits.
        QAbstractItemModel &model = list().model();
        const QModelIndex cell = model.index(0, c);
        EXPECT_EQ(bool(model.flags(cell) & Qt::ItemIsEditable), editable[size_t(c)]);
        const auto shown = model.data(cell, Qt::TextAlignmentRole).value<Qt::Alignment>();
        // Center must set AlignHCenter. Left must set neither AlignRight nor AlignHCenter, which
        // the next check covers together with Center.
        EXPECT_EQ(bool(shown & Qt::AlignHCenter), align[size_t(c)] == Align::Center);
        EXPECT_EQ(bool(shown & (Qt::AlignRight | Qt::AlignHCenter)), align[size_t(c)] != Align::Left);
    }
}

TEST_F(LogListColumns, RowsInFileOrderAndTheManualMarkNeverShown)
{
    // The expected display text of each cell. The manual row's leading '#' is gone from its start.
    const std::vector<std::array<const char *, 4>> rows{
        {"1/4/13  9:00 AM", "1/4/13  10:15 AM", "75", "drafts"},
        {"1/3/13", "", "30", "by hand"},
        {"1/4/13  2:00 PM", "1/4/13  2:00 PM", "< 1", ""},
    };
    QAbstractItemModel &model = list().model();
    ASSERT_EQ(model.rowCount(), int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(model.data(model.index(r, c), Qt::DisplayRole).toString(),
                      QString::fromLatin1(rows[size_t(r)][size_t(c)]))
                << r << "," << c;
    // Whether a row was entered by hand is kept on the project log, in row 1 here, and not in the
    // cell text.
    EXPECT_TRUE(t.projectLog().manual(1));
    EXPECT_FALSE(t.projectLog().manual(0));
    // The '#' is absent from every role a view might ask for, not only the displayed text.
    for (int role : {Qt::DisplayRole, Qt::EditRole, Qt::ToolTipRole, Qt::StatusTipRole})
        EXPECT_FALSE(model.data(model.index(1, 0), role).toString().contains(QLatin1Char('#'))) << role;
}

TEST_F(LogListColumns, StartAndStopCannotBeEditedInPlace)
{
    const QByteArray before = t.logFile(QStringLiteral("Report"));
    // Edits to the start and stop columns are refused: the cells keep their text and the file
    // bytes stay the same, so no save took place.
    list().userEditCell(0, 0, QStringLiteral("2/2/13  1:00 PM"));
    list().userEditCell(0, 1, QStringLiteral("x"));
    EXPECT_EQ(list().cell(0, 0), QStringLiteral("1/4/13  9:00 AM"));
    EXPECT_EQ(list().cell(0, 1), QStringLiteral("1/4/13  10:15 AM"));
    EXPECT_EQ(t.logFile(QStringLiteral("Report")), before);
}

TEST_F(LogListColumns, DraggedRowReachesTheFileWithTheNextSave)
{
    // Moves the third row to the top of the list.
    list().userMoveRow(2, 0);
    EXPECT_EQ(list().cell(0, 2), QStringLiteral("< 1"));
    // A move alone does not write the file; it keeps the bytes of ThreeRows.
    EXPECT_EQ(t.logFile(QStringLiteral("Report")), QByteArray(ThreeRows));
    // Editing a note saves. The file is then written in the new row order, with the total rebuilt
    // as 75 + 30 = 105 instead of the old 120, and the manual row keeps its '#'.
    list().userEditCell(1, 3, QStringLiteral("drafted"));
    EXPECT_EQ(t.logFile(QStringLiteral("Report")), QByteArray("105\n"
                                                              "1/4/13  2:00 PM\t1/4/13  2:00 PM\t< 1\t\n"
                                                              "1/4/13  9:00 AM\t1/4/13  10:15 AM\t75\tdrafted\n"
                                                              "#1/3/13\t\t30\tby hand\n"));
}

TEST(LogWindowMenuBar, FileMenuPrintLogAndTheSharedEditMenu)
{
    TestApp t;
    t.launchWith("0\n");
    kit::MenuBar *bar = t.logWindow().menuBar();
    ASSERT_NE(bar, nullptr);
    // The log window uses the app's own log menu bar object.
    EXPECT_EQ(bar, &t.app.logWindowMenuBar());
    const auto &menus = bar->root().children();
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_EQ(menus[0]->name(), QStringLiteral("fileMenu"));
    EXPECT_EQ(menus[0]->text(), QStringLiteral("&File"));
    EXPECT_TRUE(menus[0]->shortcut().isEmpty());
    // The File menu holds a single item, Print Log, and the window has a handler for it.
    ASSERT_EQ(menus[0]->children().size(), 1u);
    const kit::MenuItem &print = *menus[0]->children()[0];
    EXPECT_EQ(print.name(), QStringLiteral("printLog"));
    EXPECT_EQ(print.text(), QStringLiteral("Print Log"));
    EXPECT_EQ(print.shortcut(), QStringLiteral("Ctrl+P"));
    EXPECT_TRUE(t.logWindow().hasMenuHandler(QStringLiteral("printLog")));

    // The Edit menu is the control panel's, item for item.
    const kit::MenuItem *panelEdit = t.app.controlPanelMenuBar().find(QStringLiteral("editMenu"));
    ASSERT_NE(panelEdit, nullptr);
    const kit::MenuItem &edit = *menus[1];
    EXPECT_EQ(edit.name(), QStringLiteral("editMenu"));
    EXPECT_EQ(edit.text(), panelEdit->text());
    EXPECT_EQ(edit.shortcut(), panelEdit->shortcut());
    ASSERT_EQ(edit.children().size(), panelEdit->children().size());
    // Items are compared in order, by name, text and shortcut.
    for (size_t i = 0; i < edit.children().size(); ++i) {
        const kit::MenuItem &mine = *edit.children()[i];
        const kit::MenuItem &theirs = *panelEdit->children()[i];
        EXPECT_EQ(mine.name(), theirs.name());
        EXPECT_EQ(mine.text(), theirs.text());
        EXPECT_EQ(mine.shortcut(), theirs.shortcut());
    }
    // Delete Selection has no shortcut in this Edit menu, and by the loop above none in the
    // panel's either.
    EXPECT_TRUE(edit.child(QStringLiteral("deleteSelection"))->shortcut().isEmpty());
}

TEST(LogWindowPlace, ShowLogBringsBackTheParkedWindowWithTheSameRows)
{
    TestApp t;
    t.launchWith(ThreeRows);
    vellary::LogWindow &log = t.logWindow();
    ASSERT_EQ(log.top(), -1000);
    // Text typed into the parked window must survive the window being brought back.
    log.entryNote->userType(QStringLiteral("half typed"));

    t.pick(QStringLiteral("Show Log"));
    // Show Log moves the window from -1000 to top 70 and keeps its left.
    EXPECT_EQ(log.top(), 70);
    EXPECT_EQ(log.left(), 70);
    EXPECT_TRUE(log.isShown());
    EXPECT_EQ(log.logList->listCount(), 3);
    EXPECT_EQ(log.logList->cell(1, 3), QStringLiteral("by hand"));
    EXPECT_EQ(log.entryNote->text(), QStringLiteral("half typed"));
    // The totals still read 1 : 45 from ThreeRows.
    EXPECT_EQ(log.runningHours->text(), QStringLiteral("1"));
    EXPECT_EQ(log.runningMinutes->text(), QStringLiteral("45"));
    // Showing the window puts the focus in the entry date field.
    EXPECT_TRUE(log.entryDate->hasFocus());
    EXPECT_EQ(t.platform.windows.size(), 2u);
}

TEST(LogWindowPlace, ShowLogPutsTheWindowWhereItIsSeenWhole)
{
    // The log window is 700 x 520 and shown at top 70; its left is where the
    // user last put it. Its menu bar adds 22 above the content.
    struct Case
    {
        const char *why;
        QSize screen;
        int movedLeft;
        int top, left;
    };
    // The expected places follow from the window's 700 x 520 size. On a 1440-wide screen the
    // largest left is 1440 - 700 = 740, so 5000 becomes 740 and -5000 becomes 0. On a 560-high
    // screen, 70 + 520 = 590 overflows, so the top is 560 - 520 = 40. On a 480-high screen, 480 -
    // 520 = -40 is raised to 22, the top of the frame margin, and the left is 0.
    const std::vector<Case> cases{
        {"seen whole at top 70: kept", {1440, 900}, 70, 70, 70},
        {"moved by the user to the right edge: kept", {1440, 900}, 740, 70, 740},
        {"a left beyond the screen's right edge", {1440, 900}, 5000, 70, 740},
        {"a left beyond the screen's left edge", {1440, 900}, -5000, 70, 0},
        {"a screen too low for top 70: moved up just enough", {1024, 560}, 70, 40, 70},
        {"a screen smaller than the window", {640, 480}, 70, 22, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        TestApp t;
        t.platform.screen = c.screen;
        // A top frame margin of 22 stands for the menu bar above the content.
        t.platform.frame = QMargins(0, 22, 0, 0);
        t.launchWith(ThreeRows);
        ASSERT_EQ(t.logWindow().top(), -1000) << "parked out of sight at launch, as always";
        // Stands in for the user dragging the window sideways while it is parked.
        t.logWindow().setLeft(c.movedLeft);
        t.pick(QStringLiteral("Show Log"));
        EXPECT_EQ(t.logWindow().top(), c.top);
        EXPECT_EQ(t.logWindow().left(), c.left);
        EXPECT_TRUE(t.logWindow().isShown());
    }
}

TEST(LogWindowPlace, ShowLogWithoutProjectRefusesAndLeavesTheWindowParked)
{
    TestApp t;
    // With no preferences file there is no current project, so Show Log has nothing to show.
    t.app.launch(); // no preferences: no current project
    // Messages raised during launch are dropped, so only Show Log's message is counted.
    t.platform.messages.clear();
    t.pick(QStringLiteral("Show Log"));
    EXPECT_EQ(t.platform.messages, QStringList{QStringLiteral("First, choose a project!")});
    // The refusal leaves the window parked.
    EXPECT_EQ(t.logWindow().top(), -1000);
}

} // namespace
