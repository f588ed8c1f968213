// Printing the log: the landscape pages, the header on every page, the rows
// per page for a text height, the page that follows a full last page, the
// cancelled dialog, and printing that is not available.

#include "test_app.h"

namespace {

using headless::DrawnString;
using headless::PrintedPage;
using headless::TestApp;

// A log of n closed rows of 30 minutes, row k noting "row k".
QByteArray logOf(int n)
{
    // The first line holds the log total, the sum of the row minutes: n = 3 gives "90".
    QByteArray text = QByteArray::number(30 * n) + "\n";
    // Every row has the same tab-separated start, stop and minutes, so only the notes cell tells
    // the rows apart.
    for (int k = 0; k < n; ++k)
        text += "1/5/13  9:00 AM\t1/5/13  9:30 AM\t30\trow " + QByteArray::number(k) + "\n";
    return text;
}

// The strings of a page drawn at a given y.
std::vector<DrawnString> at(const PrintedPage &page, double y)
{
    std::vector<DrawnString> out;
    // The y is compared exactly, so callers must pass the very value the printer recorded.
    for (const DrawnString &s : page.strings)
        if (s.y == y)
            out.push_back(s);
    return out;
}

// Checks the two header lines of every page: the title line at y 40, whose two bold strings sit at
// x 25 and 295, and the underlined column titles at y 60.
void expectHeader(const PrintedPage &page, const QString &left, const QString &right)
{
    const std::vector<DrawnString> header = at(page, 40);
    ASSERT_EQ(header.size(), 2u);
    EXPECT_EQ(header[0].text, left);
    EXPECT_EQ(header[0].x, 25);
    EXPECT_EQ(header[1].text, right);
    EXPECT_EQ(header[1].x, 295);
    for (const DrawnString &s : header) {
        EXPECT_TRUE(s.bold);
        EXPECT_FALSE(s.underline);
    }
    const std::vector<DrawnString> titles = at(page, 60);
    ASSERT_EQ(titles.size(), 4u);
    const QString texts[] = {QStringLiteral("Start (M/D/Y)"), QStringLiteral("Stop (M/D/Y)"), QStringLiteral("Minutes"),
                             QStringLiteral("Notes") + QString(129, QLatin1Char(' '))};
    const double xs[] = {25, 135, 245, 295};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(titles[i].text, texts[i]);
        EXPECT_EQ(titles[i].x, xs[i]);
        EXPECT_TRUE(titles[i].underline);
        EXPECT_FALSE(titles[i].bold);
    }
    // "Notes" is 5 characters, and the 129 blanks that pad it make 134.
    EXPECT_EQ(titles[3].text.size(), 134);
}

// One paging case: the number of rows in the log, the text height the fake printer reports, and
// the rows expected on each page in order.
struct PagingCase
{
    int rows;
    int textHeight;
    std::vector<int> rowsPerPage;
};

class LogPaging : public ::testing::TestWithParam<PagingCase>
{};

// With c = 450 / textHeight in whole numbers, a page takes c + 1 rows under the header.
TEST_P(LogPaging, RowsFillPagesOfCPlusOneRowsUnderTheHeader)
{
    const PagingCase &p = GetParam();
    TestApp t;
    t.launchWith(logOf(p.rows));
    // The height is set before printing because each row is drawn at 80 + j * textHeight.
    t.platform.printer.textHeight = p.textHeight;

    // False means a job was printed, since the cancelled and unavailable cases below return true.
    EXPECT_FALSE(t.logWindow().printLog());

    ASSERT_EQ(t.platform.printer.jobs.size(), 1u);
    const headless::PrintJob &job = t.platform.printer.jobs[0];
    EXPECT_TRUE(job.landscape);
    EXPECT_TRUE(job.finished);
    // The page count includes any trailing page that holds only the header.
    ASSERT_EQ(job.pages.size(), p.rowsPerPage.size());
    int row = 0;
    for (size_t n = 0; n < job.pages.size(); ++n) {
        SCOPED_TRACE(testing::Message() << "page " << n + 1);
        const PrintedPage &page = job.pages[n];
        // The running time is rows * 30 minutes split into hours and minutes: 39 rows give 1170
        // minutes, "19 : 30".
        expectHeader(
            page, QStringLiteral("Report Vellary Log"),
            QStringLiteral("Running Time (Hours : Minutes) %1 : %2").arg(p.rows * 30 / 60).arg(p.rows * 30 % 60));
        // Each page has 6 header strings (2 title strings and 4 column titles) plus 4 cells per
        // row: 38 rows give 158.
        ASSERT_EQ(page.strings.size(), 6u + 4u * size_t(p.rowsPerPage[n]));
        for (int j = 0; j < p.rowsPerPage[n]; ++j, ++row) {
            // With height 12, the last of 38 rows on a page (j = 37) is drawn at 80 + 444 = 524.
            const std::vector<DrawnString> cells = at(page, 80 + j * p.textHeight);
            ASSERT_EQ(cells.size(), 4u) << "row " << j;
            const QString texts[] = {QStringLiteral("1/5/13  9:00 AM"), QStringLiteral("1/5/13  9:30 AM"),
                                     QStringLiteral("30"), QStringLiteral("row %1").arg(row)};
            // The minutes cells sit at x 255, while their column title sits at 245.
            const double xs[] = {25, 135, 255, 295};
            for (size_t c = 0; c < 4; ++c) {
                EXPECT_EQ(cells[c].text, texts[c]);
                EXPECT_EQ(cells[c].x, xs[c]);
                EXPECT_FALSE(cells[c].bold);
                EXPECT_FALSE(cells[c].underline);
            }
        }
        for (const DrawnString &s : page.strings) {
            EXPECT_EQ(s.font, kit::PrintFont::Log);
            EXPECT_EQ(s.size, 10);
            EXPECT_EQ(s.color, (kit::Rgb{0, 0, 0}));
        }
    }
    // Row numbering carries across pages, so the notes check that no row is skipped or repeated at
    // a page break.
    EXPECT_EQ(row, p.rows);
}

// With height 13 a page takes 35 rows, so 36 rows leave 1 for the second page; with height 451, c
// is 0 and each page takes one row.
INSTANTIATE_TEST_SUITE_P(Cases, LogPaging,
                         ::testing::Values(
                             // An empty log: one page with only the header.
                             PagingCase{0, 12, {0}}, PagingCase{5, 12, {5}},
                             // 450 / 12 gives 37: 38 rows fill a page, and a
                             // full last page is followed by a bare header.
                             PagingCase{37, 12, {37}}, PagingCase{38, 12, {38, 0}}, PagingCase{39, 12, {38, 1}},
                             PagingCase{76, 12, {38, 38, 0}},
                             // 450 / 13 gives 34, fraction dropped.
                             PagingCase{36, 13, {35, 1}},
                             // A line taller than 450 points: one row a page.
                             PagingCase{2, 451, {1, 1, 0}}));

TEST(LogPrinting, CancelledDialogPrintsNothingAndReturnsTrue)
{
    TestApp t;
    t.launchWith(logOf(3));
    // The fake print dialog is dismissed instead of confirmed.
    t.platform.printer.confirm = false;

    EXPECT_TRUE(t.logWindow().printLog());

    ASSERT_EQ(t.platform.printer.dialogs.size(), 1u);
    EXPECT_TRUE(t.platform.printer.dialogs[0].landscape);
    EXPECT_TRUE(t.platform.printer.jobs.empty());
    // A cancelled print leaves the log list as it was.
    EXPECT_EQ(t.logWindow().logList->listCount(), 3);
}

// Where printing cannot be had at all, a message says so and why; nothing
// is printed and the log is as it was.
TEST(LogPrinting, NotAvailableSaysWhyAndPrintsNothing)
{
    TestApp t;
    t.launchWith(logOf(3));
    // The reason text is set between "Vellary cannot print: " and ". Reinstall Vellary to print."
    // in the message.
    t.platform.printer.unavailable = QStringLiteral("\"/opt/lib/vellary/vellary-print.so\" is missing");

    t.logWindow().userPickMenu(QStringLiteral("printLog"));

    EXPECT_EQ(t.platform.messages,
              QStringList{QStringLiteral("Vellary cannot print: \"/opt/lib/vellary/vellary-print.so\" "
                                         "is missing. Reinstall Vellary to print.")});
    EXPECT_TRUE(t.platform.printer.jobs.empty());
    EXPECT_TRUE(t.logWindow().printLog()) << "nothing printed";
    EXPECT_EQ(t.logWindow().logList->listCount(), 3);
}

TEST(LogPrinting, PrintLogMenuItemPrints)
{
    TestApp t;
    t.launchWith(logOf(2));
    t.logWindow().userPickMenu(QStringLiteral("printLog"));
    ASSERT_EQ(t.platform.printer.jobs.size(), 1u);
    // Two rows give 6 header strings plus 2 × 4 cells.
    EXPECT_EQ(t.platform.printer.jobs[0].pages[0].strings.size(), 6u + 8u);
}

TEST(LogPrinting, RunningClockPrintsTheShownTimeAndAnOpenRow)
{
    TestApp t;
    // The clock starts at the test platform's time of 1/5/13 9:00 AM, after the one closed row.
    t.launchWith("90\n1/5/13  7:00 AM\t1/5/13  8:30 AM\t90\tearlier\n");
    t.pick(QStringLiteral("    Start Clock"));
    t.platform.advanceMinutes(35);

    EXPECT_FALSE(t.logWindow().printLog());

    const PrintedPage &page = t.platform.printer.jobs.at(0).pages.at(0);
    expectHeader(page, QStringLiteral("Report Vellary Log"),
                 QStringLiteral("Running Time (Hours : Minutes) %1 : %2")
                     .arg(t.logWindow().runningHours->text(), t.logWindow().runningMinutes->text()));
    // 90 logged minutes plus the 35 running give 125 minutes, printed as "2 : 5" with no zero
    // padding.
    EXPECT_EQ(at(page, 40)[1].text, QStringLiteral("Running Time (Hours : Minutes) 2 : 5"));
    // The open row is the second row, at 80 + 12, and its stop and minutes cells print empty.
    const std::vector<DrawnString> open = at(page, 92);
    ASSERT_EQ(open.size(), 4u);
    EXPECT_EQ(open[0].text, QStringLiteral("1/5/13  9:00 AM"));
    EXPECT_EQ(open[1].text, QString());
    EXPECT_EQ(open[2].text, QString());
}

TEST(LogPrinting, NoCurrentProjectKeepsTheLeadingBlank)
{
    TestApp t;
    t.app.launch();
    EXPECT_FALSE(t.logWindow().printLog());
    // With no current project the empty name still leaves its blank before "Vellary Log".
    expectHeader(t.platform.printer.jobs.at(0).pages.at(0), QStringLiteral(" Vellary Log"),
                 QStringLiteral("Running Time (Hours : Minutes) 0 : 0"));
}

TEST(LogPrinting, ManualRowPrintsWithoutItsMark)
{
    TestApp t;
    // A "#" at the start of a row marks a manual entry that has a date but no times and no stop.
    t.launchWith("45\n#1/4/13\t\t45\tby hand\n");
    EXPECT_FALSE(t.logWindow().printLog());
    const std::vector<DrawnString> row = at(t.platform.printer.jobs.at(0).pages.at(0), 80);
    ASSERT_EQ(row.size(), 4u);
    // The date prints without its "#" mark.
    EXPECT_EQ(row[0].text, QStringLiteral("1/4/13"));
    EXPECT_EQ(row[2].text, QStringLiteral("45"));
    EXPECT_EQ(row[3].text, QStringLiteral("by hand"));
}

} // namespace
