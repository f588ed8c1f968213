// The status item on the desktop: here, with no tray, the small window that
// stands in for it.

#include "qt_status.h"
#include "statusitem.h"

#include <QApplication>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <array>
#include <gtest/gtest.h>

namespace {

using kit::qt::StatusView;

// A status item that counts the clicks on it and the picks of its three
// commands.
struct StatusViewTest : ::testing::Test
{
    kit::StatusItem item;
    int clicks = 0, doubleClicks = 0;
    std::array<int, 3> picks{};
    std::vector<kit::StatusMenuItem> commands{
        {QStringLiteral("Thank You"), [this] { ++picks[0]; }},
        {QStringLiteral("    Start Clock"), [this] { ++picks[1]; }},
        {QStringLiteral("    Stop Clock"), [this] { ++picks[2]; }},
    };
    std::unique_ptr<StatusView> view;

    void SetUp() override
    {
        item.onClick = [this] { ++clicks; };
        item.onDoubleClick = [this] { ++doubleClicks; };
        item.setTitle(QStringLiteral("\u25C9Stopped"));
        view = std::make_unique<StatusView>(item);
    }
    void putInStatusArea()
    {
        item.createMenu();
        item.setMenu(commands);
        QCoreApplication::processEvents();
    }
};

TEST_F(StatusViewTest, NothingShowsBeforeTheItemIsPutInPlace)
{
    EXPECT_EQ(view->tray(), nullptr);
    EXPECT_EQ(view->window(), nullptr);
}

// The item's first appearance comes after what the same turn of the event
// loop shows (the launch's control panel, shown on the turn after the launch
// asks for it), and shows the item as it is by then.
TEST_F(StatusViewTest, TheFirstAppearanceComesAfterTheWindowsOfTheSameTurn)
{
    item.createMenu();
    item.setMenu(commands);
    bool shownBeforeTheWindow = true;
    QTimer::singleShot(0, [&] { shownBeforeTheWindow = view->window() != nullptr; });
    item.setTitle(QStringLiteral("\u25C9Running"));
    EXPECT_EQ(view->window(), nullptr);
    QCoreApplication::processEvents();
    EXPECT_FALSE(shownBeforeTheWindow);
    ASSERT_NE(view->window(), nullptr);
    EXPECT_EQ(view->window()->text(), QStringLiteral("\u25C9Running"));
    EXPECT_EQ(view->menu()->actions().size(), 3);
}

TEST_F(StatusViewTest, WithoutATrayAWindowShowsTheExactTitle)
{
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable()) << "the offscreen platform has no tray";
    putInStatusArea();
    kit::qt::StatusWindow *w = view->window();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->text(), QStringLiteral("\u25C9Stopped"));
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // At the top right of the screen.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(w->geometry().right(), screen.right());
    EXPECT_GT(w->geometry().left(), screen.center().x());
    EXPECT_LT(w->geometry().top(), screen.top() + 40);

    item.setTitle(QStringLiteral("\u25C9Running"));
    EXPECT_EQ(w->text(), QStringLiteral("\u25C9Running"));
    EXPECT_LE(w->geometry().right(), screen.right());
}

// Counts what a widget is told to redraw.
struct Redraws : QObject
{
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        count += event->type() == QEvent::ToolTipChange || event->type() == QEvent::UpdateRequest ? 1 : 0;
        return false;
    }
};

// A change of the item that leaves its title as it is (a menu entry enabled
// or not, the same title again) redraws nothing.
TEST_F(StatusViewTest, ChangesThatKeepTheTitleRedrawNothing)
{
    putInStatusArea();
    kit::qt::StatusWindow *w = view->window();
    ASSERT_NE(w, nullptr);
    QCoreApplication::processEvents();
    Redraws redraws;
    w->installEventFilter(&redraws);
    commands[2].enabled = false;
    item.setMenu(commands);
    item.setTitle(QStringLiteral("\u25C9Stopped"));
    QCoreApplication::processEvents();
    EXPECT_EQ(redraws.count, 0);
    EXPECT_FALSE(view->menu()->actions().at(2)->isEnabled()) << "the menu follows";
    item.setTitle(QStringLiteral("\u25C9Running"));
    EXPECT_EQ(w->text(), QStringLiteral("\u25C9Running"));
    EXPECT_GT(redraws.count, 0);
}

TEST_F(StatusViewTest, MenuHoldsTheItemsExactlyAndPickingRunsThem)
{
    commands[2].enabled = false;
    putInStatusArea();
    const QList<QAction *> actions = view->menu()->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Thank You"));
    EXPECT_EQ(actions[1]->text(), QStringLiteral("    Start Clock"));
    EXPECT_FALSE(actions[2]->isEnabled());

    actions[1]->trigger();
    EXPECT_EQ(picks, (std::array<int, 3>{0, 1, 0}));
    // A title change keeps the same menu.
    item.setTitle(QStringLiteral("\u25C9Running"));
    EXPECT_EQ(view->menu()->actions().at(1), actions[1]);
}

TEST_F(StatusViewTest, ClickOpensTheMenuAndDoubleClickIsReported)
{
    putInStatusArea();
    QTest::mouseClick(view->window(), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(view->menu()->isVisible());
    view->menu()->hide();
    QTest::mouseDClick(view->window(), Qt::LeftButton);
    EXPECT_EQ(doubleClicks, 1);
    view->menu()->hide();
}

// The sign is drawn at a size only when that size is asked for, and looks
// exactly as an icon holding all six drawn sizes would, in every mode and at
// sizes between, below and above them.
TEST(StatusIcon, DrawnWhenAskedForAsAnIconOfAllItsSizes)
{
    for (const bool running : {false, true}) {
        const QIcon shown = StatusView::iconFor(running);
        QIcon all;
        for (const int size : {16, 22, 24, 32, 48, 64})
            all.addPixmap(StatusView::sign(size, running));
        EXPECT_EQ(shown.availableSizes(), all.availableSizes());
        for (const QSize size : {QSize(8, 8), QSize(16, 16), QSize(20, 20), QSize(22, 22), QSize(30, 30), QSize(48, 48),
                                 QSize(64, 64), QSize(100, 100), QSize(16, 32)}) {
            EXPECT_EQ(shown.actualSize(size), all.actualSize(size)) << size.width() << "x" << size.height();
            for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected})
                EXPECT_EQ(shown.pixmap(size, mode).toImage(), all.pixmap(size, mode).toImage())
                    << size.width() << "x" << size.height() << " mode " << mode;
            QImage a(size, QImage::Format_ARGB32_Premultiplied), b = a;
            a.fill(Qt::white);
            b.fill(Qt::white);
            QPainter pa(&a), pb(&b);
            shown.paint(&pa, QRect(QPoint(), size));
            all.paint(&pb, QRect(QPoint(), size));
            pa.end();
            pb.end();
            EXPECT_EQ(a, b) << "painted at " << size.width() << "x" << size.height();
        }
    }
}

TEST(StatusIcon, RunningAndStoppedDifferAtAGlance)
{
    auto redPixels = [](bool running) {
        const QImage image = StatusView::iconFor(running).pixmap(22, 22).toImage();
        int red = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                red += c.alpha() > 200 && c.red() > 200 && c.green() < 80 ? 1 : 0;
            }
        return red;
    };
    EXPECT_GT(redPixels(true), 30);
    EXPECT_EQ(redPixels(false), 0);
}

TEST(StatusIcon, TheItemSaysWhetherTheClockRunsWhateverItsTitle)
{
    kit::StatusItem item;
    int changes = 0;
    QObject::connect(&item, &kit::StatusItem::changed, [&changes] { ++changes; });
    item.setTitle(QStringLiteral("\u25C9Running"));
    EXPECT_FALSE(item.running()) << "the title is only shown";
    item.setRunning(true);
    item.setRunning(true);
    EXPECT_TRUE(item.running());
    EXPECT_EQ(changes, 2) << "the title, then the one real change of the flag";
}

} // namespace
