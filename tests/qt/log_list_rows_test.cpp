// The log window's list on the Qt platform, made as the application makes
// it: as many rows as the list shows fit whole without a scroll bar, one
// more gets the scroll bar and ends on the last row, the "Minutes" title
// moves with its column, and a log that fits shows its first row however far
// the log before it was scrolled. At the desktop's default font the list
// shows the 23 rows of its layout; at a larger font it shows fewer, and a
// log scrolls to its end from one row more than those.

#include "app.h"
#include "log_window.h"
#include "qt_listview.h"
#include "qt_platform.h"
#include "qt_window.h"
#include "status_item.h"
#include "control_panel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>

namespace {

using kit::qt::ListView;

struct LogListRows : ::testing::TestWithParam<int>
{
    QTemporaryDir home;
    QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    QFont savedFont = QApplication::font();
    std::unique_ptr<kit::qt::QtPlatform> platform;
    std::unique_ptr<vellary::App> app;
    // How far the "Minutes" title's middle lies from its column's middle in
    // a list without a scroll bar, as rowsThatFit() measured it.
    double titleOffsetWithoutScrollBar = 0;

    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
        // The desktop's font: its default size (0), or a larger one.
        if (GetParam() > 0) {
            QFont font = savedFont;
            font.setPointSize(GetParam());
            QApplication::setFont(font);
        }
    }
    void TearDown() override
    {
        quit();
        QApplication::setFont(savedFont);
        qputenv("XDG_CONFIG_HOME", savedConfig);
    }
    // Launches with the projects Report (current) and Other, with logs of
    // these many rows.
    void launch(int reportRows, int otherRows)
    {
        quit();
        const QDir data(home.filePath(QStringLiteral("vellary")));
        ASSERT_TRUE(data.mkpath(QStringLiteral(".")));
        write(data.filePath(QStringLiteral("vellary.txt")),
              "#Window1Position 150,150\n#TimeBetweenBreaks 45\n#HoldOffTime 5\n#MyMinutes 0\n"
              "#ShrinkWindow False\n#MyProject Report\n#UseBreak True\n");
        write(data.filePath(QStringLiteral("vellaryprojects.txt")), "Report\nOther\n");
        write(data.filePath(QStringLiteral("vellarylog-Report.txt")), log(reportRows));
        write(data.filePath(QStringLiteral("vellarylog-Other.txt")), log(otherRows));
        platform = std::make_unique<kit::qt::QtPlatform>();
        app = std::make_unique<vellary::App>(*platform);
        app->launch();
        settle();
    }
    void quit()
    {
        app.reset();
        platform.reset();
    }
    static QByteArray log(int rows)
    {
        QByteArray text = QByteArray::number(rows * 75) + "\n";
        for (int i = 1; i <= rows; ++i)
            text += "1/5/13  9:05 AM\t1/5/13  10:20 AM\t75\tRow " + QByteArray::number(i) + " gjpqy\n";
        return text;
    }
    static void write(const QString &path, const QByteArray &text)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    static void settle()
    {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QTest::qWait(5);
        }
    }
    kit::ListBox &list() const { return *app->logWindow().logList; }
    // The rows the list shows at once, as the application measures them
    // when it launches with an empty log: the 23 of its layout at the
    // default font, fewer at a larger one. The empty log is then shown, to
    // see where the "Minutes" title stands over its column.
    int rowsThatFit()
    {
        launch(0, 0);
        const int fit = list().rowsInView();
        if (GetParam() == 0) {
            EXPECT_EQ(fit, 23) << "the list's 371 pixels show 23 rows at the default font";
        } else {
            EXPECT_LT(fit, 23);
        }
        showLog();
        if (view()) {
            const auto [offset, width] = titleOffset();
            EXPECT_LT(std::abs(offset), width / 2.0) << "the title's middle lies over its column";
            titleOffsetWithoutScrollBar = offset;
        } else {
            ADD_FAILURE() << "no view of the list";
        }
        return fit;
    }
    void showLog()
    {
        vellary::statusCommands::showLog(*app);
        settle();
    }
    void useOther()
    {
        app->controlPanel().projectChooser->userType(QStringLiteral("Other"));
        app->controlPanel().useProjectButton->userClick();
        settle();
    }
    ListView *view() const
    {
        kit::qt::WindowView *window = platform->viewOf(app->logWindow());
        return window ? dynamic_cast<ListView *>(window->widgetOf(&list())) : nullptr;
    }
    bool wholeInView(int row) const
    {
        const ListView *v = view();
        return v->viewport()->rect().contains(v->visualRect(list().model().index(row, 0)));
    }
    // A list of these many rows, of which `fit` show at once: the scroll bar
    // only when they do not all fit, the newest row whole in view, the first
    // at the top when they fit, and the "Minutes" title where it stands over
    // its column without a scroll bar: it moves with its column when the
    // scroll bar narrows the columns.
    void expectShownWhole(int rows, int fit) const
    {
        const bool scrolls = rows > fit;
        EXPECT_EQ(view()->verticalScrollBar()->isVisible(), scrolls);
        EXPECT_TRUE(wholeInView(rows - 1)) << "the newest row is in view";
        if (!scrolls) {
            EXPECT_EQ(view()->rowAt(0), 0) << "no row is left above the view";
        }
        EXPECT_NEAR(titleOffset().first, titleOffsetWithoutScrollBar, 1.0) << "the title stays over its column";
    }
    // How far the "Minutes" title's middle lies from its column's middle,
    // in pixels, and the column's width.
    std::pair<double, int> titleOffset() const
    {
        const ListView *v = view();
        const QWidget *title = platform->viewOf(app->logWindow())->widgetOf(app->logWindow().minutesTitle);
        const int columnLeft = v->viewport()->mapTo(title->parentWidget(), QPoint(v->columnViewportPosition(2), 0)).x();
        const double columnMiddle = columnLeft + v->columnWidth(2) / 2.0;
        const double titleMiddle = title->x() + title->width() / 2.0;
        return {titleMiddle - columnMiddle, v->columnWidth(2)};
    }
};

TEST_P(LogListRows, TheRowsThatFitShowWholeAndOneMoreEndsOnTheLastRow)
{
    const int fit = rowsThatFit();
    ASSERT_GT(fit, 0);
    for (const int rows : {fit, fit + 1}) {
        SCOPED_TRACE(rows);
        launch(rows, 0);
        showLog();
        ASSERT_NE(view(), nullptr);
        EXPECT_EQ(list().rowsInView(), fit) << "the view shows as many rows as measured before it was made";
        expectShownWhole(rows, fit);
    }
}

TEST_P(LogListRows, ALogUsedAfterAnotherShowsItsFirstRowWhenItFitsAndItsLastWhenNot)
{
    const int fit = rowsThatFit();
    ASSERT_GT(fit, 0);
    struct Case
    {
        int before, after;
    };
    for (const Case c : {Case{30, fit}, Case{30, fit + 1}, Case{3, fit + 1}, Case{3, 30}}) {
        SCOPED_TRACE(std::to_string(c.before) + " rows, then " + std::to_string(c.after));
        launch(c.before, c.after);
        showLog();
        ASSERT_NE(view(), nullptr);
        ASSERT_TRUE(wholeInView(c.before - 1));
        useOther();
        ASSERT_EQ(list().listCount(), c.after);
        expectShownWhole(c.after, fit);
    }
}

TEST_P(LogListRows, ARowAddedByHandBeyondWhatFitsIsInView)
{
    const int fit = rowsThatFit();
    ASSERT_GT(fit, 0);
    for (const int rows : {fit - 1, fit, fit + 5}) {
        SCOPED_TRACE(rows);
        launch(rows, 0);
        showLog();
        ASSERT_NE(view(), nullptr);
        vellary::LogWindow &log = app->logWindow();
        log.entryDate->userType(QStringLiteral("5/7/13"));
        log.entryHours->userType(QStringLiteral("1"));
        log.entryMinutes->userType(QStringLiteral("30"));
        log.entryNote->userType(QStringLiteral("by hand"));
        log.addRowButton->userClick();
        settle();
        ASSERT_EQ(list().listCount(), rows + 1);
        expectShownWhole(rows + 1, fit);
    }
}

// The desktop's default font, and a larger one.
INSTANTIATE_TEST_SUITE_P(DesktopFont, LogListRows, ::testing::Values(0, 13),
                         [](const ::testing::TestParamInfo<int> &font) {
                             return font.param == 0 ? std::string("Default") : "Points" + std::to_string(font.param);
                         });

} // namespace
