// The break overlay's window, drawing context and text layout.

#include "break_overlay.h"
#include "qt_overlay.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using kit::qt::OverlayDesktop;
using kit::qt::QtOverlayWindow;
using kit::qt::QtTextLayout;

// The overlay's size in every test; positions are derived from it, so H / 2 = 460 is the middle
// row and H / 4 = 230 bounds the top band.
constexpr int W = 1440;
constexpr int H = 920;

// The veil over the whole overlay, drawn afresh.
void drawVeil(QtOverlayWindow &overlay)
{
    kit::DrawContext &c = overlay.context();
    // Clearing first makes the veil replace what was there rather than blend over the last one, so
    // drawing it twice still reads alpha 102.
    c.clearRect(QRectF(0, 0, W, H));
    c.setFillColor(vellary::DrawCode::Veil);
    c.fillRect(QRectF(0, 0, W, H));
}

// Each test gets a fresh overlay at (0, 20) of size W by H; create returns 0 on success, and SetUp
// aborts the test otherwise.
struct OverlayTest : ::testing::Test
{
    QtOverlayWindow overlay;
    void SetUp() override { ASSERT_EQ(overlay.create(0, 20, W, H), 0); }
    // A pixel with its colour taken out of the premultiplied form.
    QColor pixel(int x, int y) const { return overlay.image().pixelColor(x, y).toRgb(); }
    // Only a fully opaque pixel with every channel below 60 counts, so the translucent veil (alpha
    // 102) never counts as ink.
    static bool isBlackInk(const QColor &c)
    {
        return c.alpha() == 255 && c.red() < 60 && c.green() < 60 && c.blue() < 60;
    }
    // How many black pixels a band of rows holds.
    int blackPixels(int fromY, int toY) const
    {
        int count = 0;
        // Every second column is sampled, so the count is about half the black pixels in the band,
        // which thresholds such as 500 allow for.
        for (int y = fromY; y < toY; ++y)
            for (int x = 0; x < W; x += 2)
                count += isBlackInk(pixel(x, y)) ? 1 : 0;
        return count;
    }
    void veil() { drawVeil(overlay); }
};

TEST_F(OverlayTest, WindowFloatsAboveAllAndLetsClicksThrough)
{
    QWidget *w = overlay.widget();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->geometry(), QRect(0, 20, W, H));
    EXPECT_EQ(overlay.width(), W);
    EXPECT_EQ(overlay.height(), H);
    // The flag is streamed on failure so the missing one can be told apart.
    for (Qt::WindowType flag : {Qt::FramelessWindowHint, Qt::WindowStaysOnTopHint, Qt::WindowTransparentForInput,
                                Qt::X11BypassWindowManagerHint, Qt::WindowDoesNotAcceptFocus})
        EXPECT_TRUE(w->windowFlags().testFlag(flag)) << flag;
    EXPECT_TRUE(w->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(w->testAttribute(Qt::WA_ShowWithoutActivating));

    overlay.show();
    EXPECT_TRUE(overlay.isShown());
    // isShown is read at once after show, while the widget's own visibility is read only after the
    // event loop has run.
    QCoreApplication::processEvents();
    EXPECT_TRUE(w->isVisible());
    overlay.hide();
    EXPECT_FALSE(overlay.isShown());
    QCoreApplication::processEvents();
    EXPECT_FALSE(w->isVisible());
}

struct ShowCounter : QObject
{
    int shows = 0;
    // Counts Show events reaching the widget; returning false passes each event on unchanged.
    bool eventFilter(QObject *, QEvent *event) override
    {
        shows += event->type() == QEvent::Show ? 1 : 0;
        return false;
    }
};

TEST_F(OverlayTest, ShownAndHiddenInOneGoNeverAppears)
{
    // As at launch: made, shown, and hidden again at once.
    ShowCounter counter;
    overlay.widget()->installEventFilter(&counter);
    overlay.show();
    overlay.hide();
    QCoreApplication::processEvents();
    // A show undone by hide before the event loop runs must produce no Show event, so the window
    // never flashes on screen.
    EXPECT_EQ(counter.shows, 0);
    EXPECT_FALSE(overlay.isShown());
}

TEST_F(OverlayTest, VeilIsPaleYellowAtFortyPercent)
{
    veil();
    const QColor c = pixel(W / 2, H / 2);
    // pixel takes the colour out of premultiplied form, so channels read back as drawn, within 1
    // for rounding; alpha 102 is 40 percent of 255.
    EXPECT_NEAR(c.red(), 247, 1);
    EXPECT_NEAR(c.green(), 230, 1);
    EXPECT_NEAR(c.blue(), 84, 1);
    EXPECT_EQ(c.alpha(), 102);
    EXPECT_EQ(overlay.image().format(), QImage::Format_ARGB32_Premultiplied);

    // Drawn again from scratch: the veil does not build up.
    veil();
    EXPECT_EQ(pixel(W / 2, H / 2).alpha(), 102);
    overlay.context().clearRect(QRectF(0, 0, W, H));
    // Clearing leaves the pixel fully transparent, not merely without veil.
    EXPECT_EQ(pixel(W / 2, H / 2).alpha(), 0);
}

TEST_F(OverlayTest, RectanglesCountFromTheBottomUp)
{
    // The context puts y = 0 at the bottom: a rectangle from y 0 to 10 covers image rows H - 10 to
    // H - 1, here 910 to 919, while row 909 and row 0 stay clear.
    overlay.context().clearRect(QRectF(0, 0, W, H));
    // These four components read back as QColor(0, 0, 255), opaque blue.
    overlay.context().setFillColor({0, 0, 1, 1});
    overlay.context().fillRect(QRectF(0, 0, W, 10));
    EXPECT_EQ(pixel(5, H - 1), QColor(0, 0, 255));
    EXPECT_EQ(pixel(5, H - 10), QColor(0, 0, 255));
    EXPECT_EQ(pixel(5, H - 11).alpha(), 0);
    EXPECT_EQ(pixel(5, 0).alpha(), 0);
}

TEST_F(OverlayTest, MessageIsDrawnInBlackAcrossTheMiddle)
{
    veil();
    const QString text = QStringLiteral("Time for a Break!");
    std::unique_ptr<kit::TextLayout> layout = overlay.layoutText(text, 80, true);
    // placeLines fits the layout into the W by H area; this short message takes one line.
    const auto lines = vellary::DrawCode::placeLines(*layout, W, H);
    ASSERT_EQ(lines.size(), 1u);
    layout->drawText(overlay.context(), lines[0].start, lines[0].length, lines[0].x, lines[0].baseline);

    // The band runs 60 rows either side of the middle, rows 400 to 519; the top and bottom
    // quarters must hold no ink at all.
    EXPECT_GT(blackPixels(H / 2 - 60, H / 2 + 60), 500) << "the message sits in the middle band";
    EXPECT_EQ(blackPixels(0, H / 4), 0);
    EXPECT_EQ(blackPixels(3 * H / 4, H), 0);
    // Where there is no ink the veil stays.
    EXPECT_EQ(pixel(5, H / 2).alpha(), 102);
}

TEST(QtTextLayoutTest, LongMessageBreaksBetweenWordsWithinTheWidth)
{
    const QString text = QStringLiteral("Time for a Break! Stand up, stretch and look out of the window for a while");
    QtTextLayout layout(text, 80, true);
    const double width = 700;
    std::vector<int> ends;
    // Walks the text line by line: each breakLine from start gives an end beyond start whose run
    // must fit within 700, and the next line begins there.
    for (int start = 0; start < layout.length();) {
        const int end = layout.breakLine(start, width);
        ASSERT_GT(end, start);
        EXPECT_LE(layout.measureText(start, end - start).after, width);
        if (end < layout.length()) {
            // Any line but the last ends just after a blank, so no word is split when it fits on a
            // line.
            EXPECT_EQ(text.at(end - 1), QLatin1Char(' ')) << "break after a blank, at " << end;
        }
        ends.push_back(end);
        start = end;
    }
    EXPECT_GE(ends.size(), 3u);
    // The last end equals the text's size, so the lines together cover every character.
    EXPECT_EQ(ends.back(), text.size());

    const kit::TextLayout::Metrics m = layout.measureText(0, ends[0]);
    EXPECT_GT(m.ascent, 40);
    EXPECT_GT(m.descent, 5);
    // The first line measured from its start has no extent before it.
    EXPECT_EQ(m.before, 0);
}

TEST(QtTextLayoutTest, WordLongerThanTheLineIsCut)
{
    QtTextLayout layout(QStringLiteral("Supercalifragilistic"), 80, true);
    // A word wider than 200 with no blank is cut inside itself: the end is neither 0 nor the whole
    // word, and the cut part still fits.
    const int end = layout.breakLine(0, 200);
    EXPECT_GT(end, 0);
    EXPECT_LT(end, layout.length());
    EXPECT_LE(layout.measureText(0, end).after, 200);
}

TEST(QtTextLayoutTest, NothingFitsNothingIsBroken)
{
    struct Case
    {
        const char *what;
        double pointSize, width;
    };
    // In each case not one character fits, and breakLine returns 0, the same as start, so a caller
    // looping like the one above must check for no progress or it would never advance.
    const Case cases[] = {
        {"size 0 (a screen under 340 pixels)", 0, 1000},
        {"negative size", -5, 1000},
        {"a width narrower than any letter", 80, 3},
        {"no width", 80, 0},
    };
    for (const Case &c : cases) {
        QtTextLayout layout(QStringLiteral("Postponing Break"), c.pointSize, true);
        // The text keeps all 16 characters even at a zero or negative size; only the breaking
        // yields nothing.
        EXPECT_EQ(layout.length(), 16) << c.what;
        EXPECT_EQ(layout.breakLine(0, c.width), 0) << c.what;
    }
}

TEST(QtOverlayFailure, FailedCreationLeavesHarmlessNoOps)
{
    QtOverlayWindow overlay;
    // Zero width and height make create fail with a nonzero result; every later call must then do
    // nothing harmful, leaving width 0 and no widget.
    EXPECT_NE(overlay.create(0, 20, 0, 0), 0);
    overlay.show();
    overlay.context().clearRect(QRectF(0, 0, 100, 100));
    overlay.context().fillRect(QRectF(0, 0, 100, 100));
    std::unique_ptr<kit::TextLayout> layout = overlay.layoutText(QStringLiteral("Time for a Break!"), 80, true);
    layout->drawText(overlay.context(), 0, layout->length(), 20, 20);
    overlay.flush();
    overlay.hide();
    EXPECT_FALSE(overlay.isShown());
    EXPECT_EQ(overlay.width(), 0);
    EXPECT_EQ(overlay.widget(), nullptr);
}

TEST_F(OverlayTest, BoundsChangeIsReportedOncePerRealChange)
{
    int reports = 0;
    // The callback must fire only when the size really changes: not for the first placement at
    // show, and not again when the same geometry is set twice.
    overlay.onBoundsChanged = [&] { ++reports; };
    overlay.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(reports, 0) << "the first placement is no change";

    overlay.widget()->setGeometry(0, 20, 1000, 700);
    QCoreApplication::processEvents();
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(overlay.width(), 1000);
    // Drawing after the resize makes the image take the new size of 1000 by 700.
    overlay.context().fillRect(QRectF(0, 0, 1000, 700));
    EXPECT_EQ(overlay.image().size(), QSize(1000, 700));

    overlay.widget()->setGeometry(0, 20, 1000, 700);
    QCoreApplication::processEvents();
    EXPECT_EQ(reports, 1);
}

TEST_F(OverlayTest, AHiddenOverlayHoldsNoPictureOfTheScreen)
{
    // The picture of the whole screen exists only from the first drawing to
    // the next hiding, so that the idle application does not hold it.
    EXPECT_TRUE(overlay.image().isNull()) << "made before anything was drawn";
    overlay.show();
    // The first drawing brings the image into being at W by H; hiding drops it and the next show
    // and veil rebuild it with alpha 102.
    veil();
    QCoreApplication::processEvents();
    EXPECT_EQ(overlay.image().size(), QSize(W, H));
    overlay.hide();
    QCoreApplication::processEvents();
    EXPECT_TRUE(overlay.image().isNull());
    overlay.show();
    veil();
    EXPECT_EQ(pixel(W / 2, H / 2).alpha(), 102);
}

// A desktop with or without a compositing manager, whose screen is one
// colour, and that records when a picture of it is taken.
struct FakeDesktop
{
    // Read through composites at each call, so a test can switch it between showings.
    bool compositing = false;
    // When false, grab returns a null QImage, as when no picture can be had.
    bool givesPictures = true;
    QColor screen{40, 120, 200};
    std::vector<QRect> grabs;
    // The widget's visibility at each grab, so a test can check the picture was taken before the
    // overlay could appear in it.
    std::vector<bool> overlayVisibleAtGrab;
    // Dereferenced by grab, so it must be set before any showing.
    QtOverlayWindow *overlay = nullptr;

    // The lambdas capture this, so the FakeDesktop must outlive the OverlayDesktop it returns.
    OverlayDesktop desktop()
    {
        OverlayDesktop d;
        d.composites = [this] { return compositing; };
        d.grab = [this](const QRect &rect) {
            grabs.push_back(rect);
            overlayVisibleAtGrab.push_back(overlay->widget()->isVisible());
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
    // fake is declared before overlay, so it is built first and destroyed last, as the captured
    // pointer needs.
    QtOverlayWindow overlay{fake.desktop()};
    std::unique_ptr<kit::TextLayout> layout;
    std::vector<vellary::DrawCode::PlacedLine> lines;

    void SetUp() override
    {
        // Set before create and any showing, since grab reads the overlay's widget.
        fake.overlay = &overlay;
        ASSERT_EQ(overlay.create(0, 20, W, H), 0);
    }
    void showMessage()
    {
        overlay.show();
        drawVeil(overlay);
        layout = overlay.layoutText(QStringLiteral("Time for a Break!"), 80, true);
        lines = vellary::DrawCode::placeLines(*layout, W, H);
        for (const auto &line : lines)
            layout->drawText(overlay.context(), line.start, line.length, line.x, line.baseline);
    }
    bool onScreen() const { return overlay.widget()->isVisible(); }
    bool waitOnScreen() const
    {
        // Waits up to 2000 ms while processing events, since without a compositing manager the
        // overlay appears only after a deferred grab.
        return QTest::qWaitFor([this] { return onScreen(); }, 2000);
    }
    // The overlay's window as it reaches the screen.
    QImage rendered() const { return overlay.widget()->grab().toImage(); }
};

TEST_F(DesktopBeneathTest, VeilIsBlendedWithTheScreenBeneathWhereNothingElseBlendsIt)
{
    struct Case
    {
        const char *what;
        bool compositing, givesPictures;
        QColor expected; // the window's pixel where no letter is
    };
    const QColor veil(247, 230, 84);
    // Each channel is 0.6 of the screen plus 0.4 of the veil; for red 0.6 × 40 + 0.4 × 247 =
    // 122.8, rounded to 123.
    auto blend = [&](int own, int v) { return qRound(0.6 * own + 0.4 * v); };
    const QColor overScreen(blend(fake.screen.red(), veil.red()), blend(fake.screen.green(), veil.green()),
                            blend(fake.screen.blue(), veil.blue()));
    const Case cases[] = {
        {"no compositing manager: the veil over the picture, opaque", false, true, overScreen},
        {"a compositing manager blends it: translucent as drawn", true, true, QColor(247, 230, 84, 102)},
        {"no picture to be had: translucent as drawn", false, false, QColor(247, 230, 84, 102)},
    };
    for (const Case &c : cases) {
        fake.compositing = c.compositing;
        fake.givesPictures = c.givesPictures;
        showMessage();
        ASSERT_TRUE(waitOnScreen()) << c.what;
        const QImage window = rendered();
        ASSERT_EQ(window.size(), QSize(W, H)) << c.what;
        const QColor p = window.pixelColor(5, H / 2).toRgb();
        EXPECT_NEAR(p.red(), c.expected.red(), 1) << c.what;
        EXPECT_NEAR(p.green(), c.expected.green(), 1) << c.what;
        EXPECT_NEAR(p.blue(), c.expected.blue(), 1) << c.what;
        EXPECT_EQ(p.alpha(), c.expected.alpha()) << c.what;

        // The letters stay black and where they were drawn.
        ASSERT_EQ(lines.size(), 1u);
        int ink = 0;
        int inkKept = 0;
        // Baselines count from the bottom, so image row H - baseline holds it, and 20 rows above
        // falls inside the letters.
        const int y = H - int(lines[0].baseline) - 20;
        for (int x = 0; x < W; ++x) {
            // Only pixels black in the overlay's own image are counted, and each must stay black
            // in the rendered window, so the blend never touches the letters.
            if (overlay.image().pixelColor(x, y).toRgb() != QColor(Qt::black))
                continue;
            ++ink;
            inkKept += window.pixelColor(x, y).toRgb() == QColor(Qt::black) ? 1 : 0;
        }
        EXPECT_GT(ink, 50) << c.what;
        EXPECT_EQ(inkKept, ink) << c.what;

        // Hiding between cases makes the next showMessage a fresh showing under the new settings.
        overlay.hide();
        QCoreApplication::processEvents();
    }
}

TEST_F(DesktopBeneathTest, PictureIsTakenAtEachShowingWhileTheOverlayIsHidden)
{
    // No compositing manager: the picture is taken before the overlay comes
    // on screen, once the windows a closing menu covered are redrawn.
    showMessage();
    QCoreApplication::processEvents();
    // The grab is deferred: after one pass of the event loop nothing is taken and the overlay is
    // not yet on screen.
    EXPECT_TRUE(fake.grabs.empty()) << "taken at once, before the screen beneath was redrawn";
    EXPECT_FALSE(onScreen());
    ASSERT_TRUE(waitOnScreen());
    ASSERT_EQ(fake.grabs.size(), 1u);
    EXPECT_EQ(fake.grabs[0], QRect(0, 20, W, H));
    EXPECT_FALSE(fake.overlayVisibleAtGrab[0]) << "the picture would hold the veil itself";
    // background keeps the taken picture, at the overlay's size.
    EXPECT_EQ(overlay.background().size(), QSize(W, H));

    // A new message on the overlay that shows: the screen beneath is covered,
    // the picture stays.
    showMessage();
    // Long enough for any deferred grab to have run; the count staying at 1 shows that drawing on
    // a shown overlay takes no new picture.
    QTest::qWait(300);
    EXPECT_EQ(fake.grabs.size(), 1u);

    // Hidden, it holds no picture of the screen.
    overlay.hide();
    QCoreApplication::processEvents();
    EXPECT_FALSE(onScreen());
    EXPECT_TRUE(overlay.background().isNull());
    EXPECT_TRUE(overlay.image().isNull());

    // A compositing manager started meanwhile: translucent, shown at once.
    fake.compositing = true;
    showMessage();
    QCoreApplication::processEvents();
    // With compositing the overlay shows after one pass of the event loop, with no grab and no
    // background kept.
    EXPECT_TRUE(onScreen());
    EXPECT_EQ(fake.grabs.size(), 1u);
    EXPECT_TRUE(overlay.background().isNull());
    overlay.hide();
    QCoreApplication::processEvents();

    // And stopped again: a fresh picture at the next showing.
    fake.compositing = false;
    // A new screen colour shows that the second background is freshly taken, not kept from the
    // first showing.
    fake.screen = QColor(200, 60, 10);
    showMessage();
    ASSERT_TRUE(waitOnScreen());
    ASSERT_EQ(fake.grabs.size(), 2u);
    EXPECT_FALSE(fake.overlayVisibleAtGrab[1]);
    EXPECT_EQ(overlay.background().pixelColor(5, 5), fake.screen);
}

TEST_F(DesktopBeneathTest, HiddenBeforeThePictureWasTakenNeverAppears)
{
    showMessage();
    QCoreApplication::processEvents();
    overlay.hide();
    // Hiding while the grab is pending cancels it: no picture is taken and the overlay never
    // reaches the screen.
    QTest::qWait(300);
    EXPECT_TRUE(fake.grabs.empty());
    EXPECT_FALSE(onScreen());
    EXPECT_FALSE(overlay.isShown());
}

} // namespace
