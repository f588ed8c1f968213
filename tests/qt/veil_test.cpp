// The veil's window: above all others and letting clicks through, shown on
// the next turn of the event loop, painted from its message at its size, and
// blended with the screen beneath where no compositing manager does it.

#include "qt_veil.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using kit::qt::QtVeilWindow;
using kit::qt::VeilDesktop;

constexpr int W = 1440;
constexpr int H = 920;
const QString BreakText = QStringLiteral("Time for a Break!");

// The window as it reaches the screen.
QImage rendered(const QtVeilWindow &veil) { return veil.widget()->grab().toImage(); }

bool isBlackInk(const QColor &c) { return c.alpha() == 255 && c.red() < 60 && c.green() < 60 && c.blue() < 60; }

bool onScreen(const QtVeilWindow &veil) { return veil.widget()->isVisible(); }
bool waitOnScreen(const QtVeilWindow &veil)
{
    return QTest::qWaitFor([&veil] { return onScreen(veil); }, 2000);
}

struct VeilTest : ::testing::Test
{
    QtVeilWindow veil;
    void SetUp() override { ASSERT_TRUE(veil.create(QRect(0, 20, W, H))); }
};

TEST_F(VeilTest, WindowFloatsAboveAllAndLetsClicksThrough)
{
    QWidget *w = veil.widget();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->geometry(), QRect(0, 20, W, H));
    EXPECT_EQ(veil.size(), QSize(W, H));
    for (Qt::WindowType flag : {Qt::FramelessWindowHint, Qt::WindowStaysOnTopHint, Qt::WindowTransparentForInput,
                                Qt::X11BypassWindowManagerHint, Qt::WindowDoesNotAcceptFocus})
        EXPECT_TRUE(w->windowFlags().testFlag(flag)) << flag;
    EXPECT_TRUE(w->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(w->testAttribute(Qt::WA_ShowWithoutActivating));

    veil.show();
    EXPECT_TRUE(veil.isShown());
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->isVisible());
    veil.hide();
    EXPECT_FALSE(veil.isShown());
    QCoreApplication::processEvents();
    EXPECT_FALSE(w->isVisible());
}

struct ShowCounter : QObject
{
    int shows = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        shows += event->type() == QEvent::Show ? 1 : 0;
        return false;
    }
};

TEST_F(VeilTest, ShownAndHiddenInOneGoNeverAppears)
{
    // As at launch: made, shown, and hidden again at once.
    ShowCounter counter;
    veil.widget()->installEventFilter(&counter);
    veil.show();
    veil.hide();
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.shows, 0);
    EXPECT_FALSE(veil.isShown());
}

TEST_F(VeilTest, VeilIsPaleYellowAtFortyPercentWithTheMessageInBlack)
{
    veil.setMessage(BreakText, 80);
    veil.show();
    ASSERT_TRUE(waitOnScreen(veil));
    const QImage window = rendered(veil);
    ASSERT_EQ(window.size(), QSize(W, H));
    for (const QPoint at : {QPoint(0, 0), QPoint(W - 1, H - 1), QPoint(5, H / 2)}) {
        const QColor c = window.pixelColor(at).toRgb();
        EXPECT_NEAR(c.red(), 247, 1) << at.x() << "," << at.y();
        EXPECT_NEAR(c.green(), 230, 1);
        EXPECT_NEAR(c.blue(), 84, 1);
        EXPECT_EQ(c.alpha(), 102);
    }
    // How many black pixels a band of rows holds.
    auto inkIn = [&window](int fromY, int toY) {
        int count = 0;
        for (int y = fromY; y < toY; ++y)
            for (int x = 0; x < W; x += 2)
                count += isBlackInk(window.pixelColor(x, y)) ? 1 : 0;
        return count;
    };
    EXPECT_GT(inkIn(H / 2 - 60, H / 2 + 60), 500) << "the message sits in the middle band";
    EXPECT_EQ(inkIn(0, H / 4), 0);
    EXPECT_EQ(inkIn(3 * H / 4, H), 0);
}

TEST_F(VeilTest, ANewMessageRepaintsTheVeilAsIfItWereTheFirst)
{
    // Another veil that never showed anything but the notice.
    QtVeilWindow fresh;
    ASSERT_TRUE(fresh.create(QRect(0, 20, W, H)));
    fresh.setMessage(QStringLiteral("Stopping Time Clock"), 80);

    veil.setMessage(BreakText, 80);
    veil.show();
    ASSERT_TRUE(waitOnScreen(veil));
    const QImage reminder = rendered(veil);
    veil.setMessage(QStringLiteral("Stopping Time Clock"), 80);
    QCoreApplication::processEvents();
    const QImage notice = rendered(veil);
    EXPECT_NE(notice, reminder);
    EXPECT_EQ(notice, rendered(fresh)) << "no trace of the old message, and one coat of veil";
}

TEST_F(VeilTest, AResizedVeilIsPaintedAfreshAtItsNewSize)
{
    QtVeilWindow fresh;
    ASSERT_TRUE(fresh.create(QRect(0, 20, 1000, 700)));
    fresh.setMessage(BreakText, 80);

    veil.setMessage(BreakText, 80);
    veil.show();
    ASSERT_TRUE(waitOnScreen(veil));
    veil.widget()->setGeometry(0, 20, 1000, 700);
    QCoreApplication::processEvents();
    EXPECT_EQ(veil.size(), QSize(1000, 700));
    EXPECT_EQ(rendered(veil), rendered(fresh)) << "the message centred on the new size";
}

TEST(QtVeilFailure, FailedCreationLeavesHarmlessNoOps)
{
    QtVeilWindow veil;
    EXPECT_FALSE(veil.create(QRect(0, 20, 0, 0)));
    veil.show();
    veil.setMessage(BreakText, 80);
    veil.hide();
    EXPECT_FALSE(veil.isShown());
    EXPECT_EQ(veil.size(), QSize());
    EXPECT_EQ(veil.widget(), nullptr);
}

TEST_F(VeilTest, AHiddenVeilHoldsNoPictureOfTheScreen)
{
    // The picture of the whole screen exists only from the first painting to
    // the next hiding, so that the idle application does not hold it.
    EXPECT_TRUE(veil.picture().isNull()) << "made before anything was painted";
    veil.setMessage(BreakText, 80);
    veil.show();
    ASSERT_TRUE(waitOnScreen(veil));
    const QImage first = rendered(veil);
    EXPECT_EQ(veil.picture().size(), QSize(W, H));
    veil.hide();
    QCoreApplication::processEvents();
    EXPECT_TRUE(veil.picture().isNull());
    veil.show();
    ASSERT_TRUE(waitOnScreen(veil));
    EXPECT_EQ(rendered(veil), first);
}

// A desktop with or without a compositing manager, whose screen is one
// colour, and that records when a picture of it is taken.
struct FakeDesktop
{
    bool compositing = false;
    bool givesPictures = true;
    QColor screen{40, 120, 200};
    std::vector<QRect> grabs;
    std::vector<bool> veilVisibleAtGrab;
    QtVeilWindow *veil = nullptr;

    VeilDesktop desktop()
    {
        VeilDesktop d;
        d.composites = [this] { return compositing; };
        d.grab = [this](const QRect &rect) {
            grabs.push_back(rect);
            veilVisibleAtGrab.push_back(veil->widget()->isVisible());
            if (!givesPictures)
                return QImage();
            QImage picture(rect.size(), QImage::Format_RGB32);
            picture.fill(screen);
            return picture;
        };
        return d;
    }
};

struct DesktopBeneathTest : ::testing::Test
{
    FakeDesktop fake;
    QtVeilWindow veil{fake.desktop()};

    void SetUp() override
    {
        fake.veil = &veil;
        ASSERT_TRUE(veil.create(QRect(0, 20, W, H)));
    }
    void showMessage()
    {
        veil.setMessage(BreakText, 80);
        veil.show();
    }
    bool onScreen() const { return veil.widget()->isVisible(); }
    bool waitOnScreen() const { return ::waitOnScreen(veil); }
};

TEST_F(DesktopBeneathTest, VeilIsBlendedWithTheScreenBeneathWhereNothingElseBlendsIt)
{
    struct Case
    {
        const char *what;
        bool compositing, givesPictures;
        QColor expected; // the window's pixel where no letter is
    };
    const QColor veilColour(247, 230, 84);
    auto blend = [&](int own, int v) { return qRound(0.6 * own + 0.4 * v); };
    const QColor overScreen(blend(fake.screen.red(), veilColour.red()), blend(fake.screen.green(), veilColour.green()),
                            blend(fake.screen.blue(), veilColour.blue()));
    const Case cases[] = {
        {"no compositing manager: the veil over the picture, opaque", false, true, overScreen},
        {"a compositing manager blends it: translucent as painted", true, true, QColor(247, 230, 84, 102)},
        {"no picture to be had: translucent as painted", false, false, QColor(247, 230, 84, 102)},
    };
    for (const Case &c : cases) {
        fake.compositing = c.compositing;
        fake.givesPictures = c.givesPictures;
        showMessage();
        ASSERT_TRUE(waitOnScreen()) << c.what;
        const QImage window = rendered(veil);
        ASSERT_EQ(window.size(), QSize(W, H)) << c.what;
        const QColor p = window.pixelColor(5, H / 2).toRgb();
        EXPECT_NEAR(p.red(), c.expected.red(), 1) << c.what;
        EXPECT_NEAR(p.green(), c.expected.green(), 1) << c.what;
        EXPECT_NEAR(p.blue(), c.expected.blue(), 1) << c.what;
        EXPECT_EQ(p.alpha(), c.expected.alpha()) << c.what;

        // The letters stay black and where they were painted.
        int ink = 0;
        int inkKept = 0;
        for (int y = H / 2 - 40; y < H / 2 + 40; ++y)
            for (int x = 0; x < W; ++x) {
                if (veil.picture().pixelColor(x, y).toRgb() != QColor(Qt::black))
                    continue;
                ++ink;
                inkKept += window.pixelColor(x, y).toRgb() == QColor(Qt::black) ? 1 : 0;
            }
        EXPECT_GT(ink, 50) << c.what;
        EXPECT_EQ(inkKept, ink) << c.what;

        veil.hide();
        QCoreApplication::processEvents();
    }
}

TEST_F(DesktopBeneathTest, PictureIsTakenAtEachShowingWhileTheVeilIsHidden)
{
    // No compositing manager: the picture is taken before the veil comes on
    // screen, once the windows a closing menu covered are redrawn.
    showMessage();
    QCoreApplication::processEvents();
    EXPECT_TRUE(fake.grabs.empty()) << "taken at once, before the screen beneath was redrawn";
    EXPECT_FALSE(onScreen());
    ASSERT_TRUE(waitOnScreen());
    ASSERT_EQ(fake.grabs.size(), 1u);
    EXPECT_EQ(fake.grabs[0], QRect(0, 20, W, H));
    EXPECT_FALSE(fake.veilVisibleAtGrab[0]) << "the picture would hold the veil itself";
    EXPECT_EQ(veil.background().size(), QSize(W, H));

    // A new message on the veil that shows: the screen beneath is covered,
    // the picture stays.
    showMessage();
    QTest::qWait(300);
    EXPECT_EQ(fake.grabs.size(), 1u);

    // Hidden, it holds no picture of the screen.
    veil.hide();
    QCoreApplication::processEvents();
    EXPECT_FALSE(onScreen());
    EXPECT_TRUE(veil.background().isNull());
    EXPECT_TRUE(veil.picture().isNull());

    // A compositing manager started meanwhile: translucent, shown at once.
    fake.compositing = true;
    showMessage();
    QCoreApplication::processEvents();
    EXPECT_TRUE(onScreen());
    EXPECT_EQ(fake.grabs.size(), 1u);
    EXPECT_TRUE(veil.background().isNull());
    veil.hide();
    QCoreApplication::processEvents();

    // And stopped again: a fresh picture at the next showing.
    fake.compositing = false;
    fake.screen = QColor(200, 60, 10);
    showMessage();
    ASSERT_TRUE(waitOnScreen());
    ASSERT_EQ(fake.grabs.size(), 2u);
    EXPECT_FALSE(fake.veilVisibleAtGrab[1]);
    EXPECT_EQ(veil.background().pixelColor(5, 5), fake.screen);
}

TEST_F(DesktopBeneathTest, HiddenBeforeThePictureWasTakenNeverAppears)
{
    showMessage();
    QCoreApplication::processEvents();
    veil.hide();
    QTest::qWait(300);
    EXPECT_TRUE(fake.grabs.empty());
    EXPECT_FALSE(onScreen());
    EXPECT_FALSE(veil.isShown());
}

} // namespace
