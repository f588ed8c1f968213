// The help window: its frame and layout, the guide and its styled passages,
// its menu bar, opening it from the control panel, and printing the guide
// from either menu.

#include "help_window.h"
#include "test_app.h"
#include "timestamp.h"

namespace {

using headless::TestApp;

// Black is what every run that is not bold must have.
constexpr kit::Rgb Black{0, 0, 0}, Blue{0, 0, 255}, Red{255, 0, 0};

QStringList helpLines() { return vellary::HelpWindow::guideText().split(QLatin1Char('\n')); }

// Launches with the project "Report" and a log of "0\n", with no help window open yet.
struct Launched : TestApp
{
    Launched() { launchWith("0\n"); }
};

TEST(GuideText, HasTwentyEightLinesWithItsEmptyLinesAndSigns)
{
    const QString text = vellary::HelpWindow::guideText();
    const QStringList lines = helpLines();
    ASSERT_EQ(lines.size(), 28);
    for (int n = 1; n <= 28; ++n) {
        // One-based numbers of the guide's empty lines.
        const bool empty = QList<int>{2, 4, 7, 9, 11, 14, 17, 19, 21, 24, 27}.contains(n);
        EXPECT_EQ(lines[n - 1].isEmpty(), empty) << "line " << n;
    }
    // Lines that are section headings end in a colon.
    for (int n : {5, 12, 15, 22, 25})
        EXPECT_TRUE(lines[n - 1].endsWith(QLatin1Char(':'))) << "heading on line " << n;
    EXPECT_FALSE(text.endsWith(QLatin1Char('\n')));
    EXPECT_FALSE(text.contains(QLatin1Char('\r')));
    // Checks the sign characters by their code points on the third and sixth lines.
    EXPECT_TRUE(lines[2].contains(QChar(0x25C9)));
    EXPECT_TRUE(lines[5].contains(QChar(0x25B6)));
}

TEST(HelpWindow, IsLaidOutAndShowsAtOnce)
{
    Launched t;
    vellary::HelpWindow &h = t.app.helpWindow();
    EXPECT_TRUE(h.isShown());
    EXPECT_EQ(h.title(), QStringLiteral("Vellary Help"));
    EXPECT_EQ(h.width(), 350);
    EXPECT_EQ(h.height(), 348);
    EXPECT_TRUE(h.frame().closeButton);
    EXPECT_FALSE(h.frame().minimizeButton);
    EXPECT_FALSE(h.frame().maximizeButton);
    EXPECT_FALSE(h.frame().resizable);

    const kit::TextArea &area = *h.guide;
    // Centred in the 350×348 window: 20 left and right (20 + 310 = 330), 19 on top and 20 below
    // (19 + 309 = 328).
    EXPECT_EQ(QRect(area.left(), area.top(), area.width(), area.height()), QRect(20, 19, 310, 309));
    EXPECT_TRUE(area.readOnly());
    EXPECT_TRUE(area.multiline());
    EXPECT_EQ(area.text(), vellary::HelpWindow::guideText());
    EXPECT_EQ(area.tabIndex(), 0);
    EXPECT_EQ(h.controls().size(), 1u) << "the guide is the window's only control";
}

TEST(HelpWindow, NinePassagesAreBoldInBlueOrRedAndNothingElse)
{
    Launched t;
    const kit::TextArea &area = *t.app.helpWindow().guide;
    const QStringList lines = helpLines();
    const QString &line16 = lines[15];
    const QString &line23 = lines[22];

    struct Expected
    {
        QString text;
        kit::Rgb color;
    };
    // The red warning runs from this sentence up to the one that starts the next.
    const int warning = int(line16.indexOf(QStringLiteral("Start and stop times")));
    const int warningEnd = int(line16.indexOf(QStringLiteral("The log of each project")));
    ASSERT_GT(warning, 0);
    ASSERT_GT(warningEnd, warning);
    // Skips the period and its two blanks, so the passage starts at the first letter of the last
    // sentence.
    const int advice = int(line23.lastIndexOf(QStringLiteral(".  "))) + 3;
    const std::vector<Expected> expected = {
        {lines[0], Blue},
        {QStringLiteral("Vellary Control Panel:"), Blue},
        {QStringLiteral("(DO NOT USE THE VELLARY / HIDE VELLARY)"), Red},
        {QStringLiteral("Vellary Menu Item:"), Blue},
        {QStringLiteral("Vellary Log:"), Blue},
        // Four sentences, with the blanks between them; the blanks before
        // the sentence that follows are not styled.
        {line16.mid(warning, warningEnd - warning).trimmed(), Red},
        {QStringLiteral("Break Alert:"), Blue},
        // The line's last sentence.
        {line23.mid(advice), Red},
        {QStringLiteral("Misc:"), Blue},
    };
    // Three ".  " separators inside the warning mean four sentences.
    EXPECT_EQ(expected[5].text.count(QStringLiteral(".  ")), 3) << "four sentences";

    std::vector<Expected> bold;
    // Collects the bold runs in document order; a run that is not bold must be black.
    for (const kit::StyledText::Run &run : area.styledText().runs()) {
        if (run.style.bold)
            bold.push_back({area.text().mid(run.start, run.length), run.style.color});
        else
            EXPECT_EQ(run.style.color, Black) << "plain text at " << run.start;
    }
    // Same count and same order as the expected list, so no passage is extra or missing.
    ASSERT_EQ(bold.size(), expected.size());
    for (size_t i = 0; i < bold.size(); ++i) {
        EXPECT_EQ(bold[i].text, expected[i].text) << "passage " << i + 1;
        EXPECT_EQ(bold[i].color, expected[i].color) << "passage " << i + 1;
    }
    // The selection is left at the start, with nothing selected.
    EXPECT_EQ(area.selStart(), 0);
    EXPECT_EQ(area.selLength(), 0);
}

TEST(HelpWindow, MenuBarHasFileAndEditOnlyAndIsShared)
{
    Launched t;
    vellary::HelpWindow &first = t.app.helpWindow();
    kit::MenuBar *bar = first.menuBar();
    ASSERT_NE(bar, nullptr);
    const auto &menus = bar->root().children();
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_EQ(menus[0]->name(), QStringLiteral("fileMenu"));
    EXPECT_EQ(menus[0]->text(), QStringLiteral("File"));
    ASSERT_EQ(menus[0]->children().size(), 1u);
    const kit::MenuItem &print = *menus[0]->children()[0];
    EXPECT_EQ(print.name(), QStringLiteral("printHelp"));
    EXPECT_EQ(print.text(), QStringLiteral("Print Help"));
    EXPECT_EQ(print.shortcut(), QStringLiteral("Ctrl+P"));
    EXPECT_EQ(menus[1]->name(), QStringLiteral("editMenu"));
    EXPECT_EQ(menus[1]->children().size(), 8u);
    EXPECT_TRUE(first.hasMenuHandler(QStringLiteral("printHelp")));

    first.userClose();
    // A help window asked for after the close gets the same menu bar object as the first.
    EXPECT_EQ(t.app.helpWindow().menuBar(), bar);
}

TEST(ShowHelp, OpensOneHelpWindowAndANewOneAfterItCloses)
{
    Launched t;
    EXPECT_FALSE(t.app.hasHelpWindow());
    // With no help window open, this menu command opens one.
    t.panel().userPickMenu(QStringLiteral("showHelp"));
    ASSERT_TRUE(t.app.hasHelpWindow());
    vellary::HelpWindow *first = &t.app.helpWindow();
    EXPECT_TRUE(first->isShown());

    first->guide->userSelect(3, 4);
    t.panel().userPickMenu(QStringLiteral("showHelp"));
    EXPECT_EQ(&t.app.helpWindow(), first);
    // The selection made before survives, which shows the same window was reused.
    EXPECT_EQ(first->guide->selStart(), 3) << "the same window, brought forward";

    first->userClose();
    EXPECT_FALSE(t.app.hasHelpWindow());
    t.panel().userPickMenu(QStringLiteral("showHelp"));
    ASSERT_TRUE(t.app.hasHelpWindow());
    vellary::HelpWindow &second = t.app.helpWindow();
    EXPECT_TRUE(second.isShown());
    // A window opened after a close starts with no selection.
    EXPECT_EQ(second.guide->selStart(), 0);
    EXPECT_EQ(second.guide->styledText().runs(), t.app.helpWindow().guide->styledText().runs());
}

// Where Print Help is chosen, and whether the dialog is confirmed.
struct PrintHelpCase
{
    const char *name;
    bool fromHelpWindow;
    bool helpOpenBefore;
    bool confirm;
};

class PrintHelp : public ::testing::TestWithParam<PrintHelpCase>
{};

TEST_P(PrintHelp, PrintsOrNotAndTheHelpWindowIsGone)
{
    const PrintHelpCase &p = GetParam();
    Launched t;
    t.platform.printer.confirm = p.confirm;
    // helpWindow() opens the window here, before printing, when the case asks for one.
    kit::Window *before = p.helpOpenBefore ? &t.app.helpWindow() : nullptr;
    bool shownDuringDialog = false;
    // Runs while the print dialog is open, so it sees whether the help window is up at that
    // moment.
    t.platform.onPrintDialog = [&] { shownDuringDialog = t.app.hasHelpWindow() && t.app.helpWindow().isShown(); };

    if (p.fromHelpWindow)
        t.app.helpWindow().userPickMenu(QStringLiteral("printHelp"));
    else
        EXPECT_TRUE(t.panel().printHelp());

    // In every case the help window is on screen while the dialog shows, even when printing starts
    // from the control panel with none open.
    EXPECT_TRUE(shownDuringDialog);
    ASSERT_EQ(t.platform.printer.dialogs.size(), 1u);
    EXPECT_FALSE(t.platform.printer.dialogs[0].landscape);
    // A job is recorded only when the dialog is confirmed.
    EXPECT_EQ(t.platform.printer.jobs.size(), p.confirm ? 1u : 0u);
    EXPECT_FALSE(t.app.hasHelpWindow());
    if (before) {
        EXPECT_TRUE(before->isClosed());
    }
    // Every help window made was attached once and is closed now.
    for (kit::Window *w : t.platform.windows) {
        if (w->title() == QStringLiteral("Vellary Help")) {
            EXPECT_TRUE(w->isClosed());
        }
    }
}

// Each case's name field becomes its test name.
INSTANTIATE_TEST_SUITE_P(Cases, PrintHelp,
                         ::testing::Values(PrintHelpCase{"ControlPanelNoHelpWindow", false, false, true},
                                           PrintHelpCase{"ControlPanelNoHelpWindowCancelled", false, false, false},
                                           PrintHelpCase{"ControlPanelHelpWindowOpen", false, true, true},
                                           PrintHelpCase{"ControlPanelHelpWindowOpenCancelled", false, true, false},
                                           PrintHelpCase{"HelpWindow", true, true, true},
                                           PrintHelpCase{"HelpWindowCancelled", true, true, false}),
                         [](const auto &c) { return std::string(c.param.name); });

// Where printing cannot be had at all, Print Help from either window says
// so and why, prints nothing, and the help window goes as after a cancel.
TEST(PrintHelp, NotAvailableSaysWhyAndTheHelpWindowCloses)
{
    const QString why =
        QStringLiteral("\"/opt/lib/vellary/vellary-print.so\" is damaged: a segment reaches past its end");
    // The reason sits between a fixed prefix and a fixed suffix.
    const QString message =
        QStringLiteral("Vellary cannot print: ") + why + QStringLiteral(". Reinstall Vellary to print.");
    for (const bool fromHelpWindow : {false, true}) {
        SCOPED_TRACE(fromHelpWindow ? "from the help window" : "from the control panel");
        Launched t;
        t.platform.printer.unavailable = why;
        if (fromHelpWindow)
            t.app.helpWindow().userPickMenu(QStringLiteral("printHelp"));
        else
            t.panel().userPickMenu(QStringLiteral("printHelp"));
        // Exactly one message, and it is this one.
        EXPECT_EQ(t.platform.messages, QStringList{message});
        EXPECT_TRUE(t.platform.printer.jobs.empty());
        EXPECT_FALSE(t.app.hasHelpWindow());
    }
}

// Picking the control panel's menu item with no help window open still prints one job and leaves
// no help window.
TEST(PrintHelp, ControlPanelMenuItemPrintsThroughANewHelpWindow)
{
    Launched t;
    t.panel().userPickMenu(QStringLiteral("printHelp"));
    EXPECT_EQ(t.platform.printer.jobs.size(), 1u);
    EXPECT_FALSE(t.app.hasHelpWindow());
}

// How tall a line of the guide is, and so how many pages it takes.
struct HelpPagesCase
{
    double lineHeight;
};

class HelpPages : public ::testing::TestWithParam<HelpPagesCase>
{};

TEST_P(HelpPages, EachPageHasOneBodyBlockItsNumberAndTheSameStamp)
{
    // The command is given at 1:07 PM; the dialog stays open ten minutes.
    TestApp t(QDateTime(QDate(2013, 1, 5), QTime(13, 7, 0)));
    t.launchWith("0\n");
    t.platform.printer.styledLineHeight = GetParam().lineHeight;
    // The clock moves ten minutes while the dialog is open; the stamp below still reads 1:07 PM,
    // so it is taken when the command is given.
    t.platform.onPrintDialog = [&] { t.platform.advanceMinutes(10); };

    EXPECT_TRUE(t.app.helpWindow().printHelp());

    // The guide wrapped as the recording printer does it: block width 492 at the default 6 per
    // character gives 82 characters a line.
    const QStringList lines = headless::wrapLines(vellary::HelpWindow::guideText(), 492 / 6);
    // Lines per page from the block height 672: lineHeight 100 gives 6, 336 gives 2, 672 gives 1
    // and 1 gives 672.
    const int perPage = std::max(1, int(672 / GetParam().lineHeight));
    // Rounds up, so a part-filled last page counts; e.g. 40 lines at 6 a page gives (40 + 5) / 6 =
    // 7 pages.
    const size_t pages = size_t((lines.size() + perPage - 1) / perPage);
    ASSERT_EQ(t.platform.printer.jobs.size(), 1u);
    const headless::PrintJob &job = t.platform.printer.jobs[0];
    EXPECT_FALSE(job.landscape);
    EXPECT_TRUE(job.finished);
    ASSERT_EQ(job.pages.size(), pages);
    QStringList printed;
    for (size_t k = 0; k < pages; ++k) {
        SCOPED_TRACE(testing::Message() << "page " << k + 1);
        const headless::PrintedPage &page = job.pages[k];
        ASSERT_EQ(page.blocks.size(), 1u);
        const headless::DrawnBlock &block = page.blocks[0];
        // The block ends at 36 + 672 = 708, above the footer strings at 720.
        EXPECT_EQ(QRectF(block.left, block.top, 492, block.height), QRectF(36, 36, 492, 672));
        EXPECT_EQ(block.font, kit::PrintFont::HelpText);
        EXPECT_EQ(block.size, 10);
        EXPECT_TRUE(block.bold);
        printed += block.lines;

        // The page number comes first, then the stamp.
        ASSERT_EQ(page.strings.size(), 2u);
        const headless::DrawnString &number = page.strings[0];
        const headless::DrawnString &stamp = page.strings[1];
        EXPECT_EQ(number.text, QStringLiteral("page %1").arg(k + 1));
        EXPECT_EQ(QPointF(number.x, number.y), QPointF(40, 720));
        EXPECT_EQ(stamp.text, QStringLiteral("1:07 PM, 1/5/13"));
        EXPECT_EQ(QPointF(stamp.x, stamp.y), QPointF(100, 720));
        for (const headless::DrawnString &s : page.strings) {
            EXPECT_EQ(s.font, kit::PrintFont::Footer);
            EXPECT_EQ(s.size, 10);
            EXPECT_FALSE(s.bold);
            EXPECT_EQ(s.color, Black);
        }
    }
    // Joining every page's lines must give back the whole wrapped guide.
    EXPECT_EQ(printed, lines) << "the whole guide, once, in order";
}

INSTANTIATE_TEST_SUITE_P(Cases, HelpPages,
                         ::testing::Values(
                             // All on one page.
                             HelpPagesCase{1},
                             // A page a line, and two lines a page.
                             HelpPagesCase{672}, HelpPagesCase{336}, HelpPagesCase{100}));

TEST(PrintStamp, IsTheShortTimeAndTheShortDate)
{
    const struct
    {
        QTime time;
        const char *stamp;
    } cases[] = {{QTime(0, 5), "12:05 AM, 12/31/99"},
                 {QTime(9, 0), "9:00 AM, 12/31/99"},
                 {QTime(12, 30), "12:30 PM, 12/31/99"},
                 {QTime(23, 59), "11:59 PM, 12/31/99"}};
    // Each time gets a fresh app launched at that moment.
    for (const auto &c : cases) {
        TestApp t(QDateTime(QDate(1999, 12, 31), c.time));
        t.launchWith("0\n");
        t.panel().printHelp();
        // The last page's second string is the stamp; the first is its page number.
        const auto &strings = t.platform.printer.jobs.at(0).pages.back().strings;
        ASSERT_EQ(strings.size(), 2u);
        // The hour has no leading zero, midnight and noon read 12, and the year has two digits.
        EXPECT_EQ(strings[1].text, QString::fromLatin1(c.stamp));
    }
}

} // namespace
