// Drawing the break overlay: where the lines of a message go, the veil laid
// over the screen at each draw, and the size and weight of the message.

#include "break_overlay.h"
#include "prefs_text.h"
#include "test_app.h"

#include <ostream>

#include <cmath>

namespace {

using headless::TestApp;
using vellary::DrawCode::PlacedLine;
using vellary::DrawCode::placeLines;

// A text layout whose lines and their measures are given outright: each line
// ends where the test says, whatever the width, and measures as the test says.
class GivenLinesLayout : public kit::TextLayout
{
public:
    // One given line: the offset where it ends, its advance, its ascent and its descent.
    struct Line
    {
        int end;
        double after, ascent, descent;
    };
    GivenLinesLayout(int length, std::vector<Line> lines) : length_(length), lines_(std::move(lines)) {}

    int length() const override { return length_; }
    // Records every width it is asked to break to and returns the end of the first line past
    // start. When no line is left it returns start itself, which tells placeLines that nothing
    // more fits.
    int breakLine(int start, double width) override
    {
        widths.push_back(width);
        for (const Line &l : lines_)
            if (l.end > start)
                return l.end;
        return start;
    }
    // Records each measured run. A run must end exactly at a given line's end; the first field of
    // the result is left at 0.
    Metrics measureText(int start, int length) override
    {
        measured.push_back({start, length});
        for (const Line &l : lines_)
            if (l.end == start + length)
                return {0.0, l.after, l.ascent, l.descent};
        ADD_FAILURE() << "measured a run that is no line: " << start << "+" << length;
        return {};
    }
    // Placement only breaks and measures, so any call to draw is a failure.
    void drawText(kit::DrawContext &, int, int, double, double) override { ADD_FAILURE() << "placement draws nothing"; }

    std::vector<double> widths;
    std::vector<std::pair<int, int>> measured;

private:
    int length_;
    std::vector<Line> lines_;
};

// x must match exactly, since it is made from whole numbers. The baseline carries fractions, so it
// gets a 1e-9 tolerance.
void expectPlaced(const std::vector<PlacedLine> &got, const std::vector<PlacedLine> &want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t j = 0; j < want.size(); ++j) {
        SCOPED_TRACE(testing::Message() << "line " << j + 1);
        EXPECT_EQ(got[j].start, want[j].start);
        EXPECT_EQ(got[j].length, want[j].length);
        EXPECT_DOUBLE_EQ(got[j].x, want[j].x);
        EXPECT_NEAR(got[j].baseline, want[j].baseline, 1e-9);
    }
}

TEST(Placement, OneLineSitsAtTheWorkedPosition)
{
    // After 700, ascent 60.5, descent 19.2 on 1440 x 900: height 79, slack
    // 720, x = 20 + 360 = 380, y = (79 + 900) / 2 = 489.5, baseline 469.2.
    GivenLinesLayout layout(17, {{17, 700, 60.5, 19.2}});
    // The height is 79 because 60.5 + 19.2 = 79.7 keeps only its whole part. The baseline is 489.5
    // - 79 / 2 + 19.2 = 469.2.
    expectPlaced(placeLines(layout, 1440, 900), {{0, 17, 380, 469.2}});
    EXPECT_EQ(layout.widths.front(), 1420.0) << "lines are broken to the width less 20";
}

TEST(Placement, SeveralLinesGoTopToBottomEachCentredOnItsOwnWidth)
{
    // Heights 79, 80 and 61; the block is reserved as three times the first
    // line's height; every baseline is raised by the last line's descent.
    // y starts at (3 * 79 + 900) / 2 = 568.5 and drops by each line's height.
    GivenLinesLayout layout(30, {{10, 699, 60.5, 19.2}, {25, 999, 60.0, 20.0}, {30, 333.3, 50.9, 10.4}});
    expectPlaced(placeLines(layout, 1440, 900), {
                                                    {0, 10, 20 + 360, 568.5 + 10.4 - 79 / 2.0},
                                                    {10, 15, 20 + 210, 489.5 + 10.4 - 80 / 2.0},
                                                    {25, 5, 20 + 543, 409.5 + 10.4 - 61 / 2.0},
                                                });
    // Each line is measured once, over exactly the run between two breaks, from top to bottom.
    EXPECT_EQ(layout.measured, (std::vector<std::pair<int, int>>{{0, 10}, {10, 15}, {25, 5}}));
}

TEST(Placement, FractionsAreDroppedTowardZero)
{
    struct Case
    {
        const char *name;
        double after;
        double x;
    };
    // Slack = whole part of (1420 - after); x = 20 + whole part of slack / 2.
    const std::vector<Case> cases{
        {"odd slack", 699.0, 380},                // slack 721, half 360.5
        {"fractional width", 700.9, 379},         // slack 719.1 -> 719, half 359.5
        {"line exactly as wide", 1420.0, 20},     // slack 0
        {"word wider than the line", 1431.5, 15}, // slack -11.5 -> -11, half -5.5 -> -5
        {"much wider", 1451.0, 5},                // slack -31, half -15.5 -> -15
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Ascent and descent of 10.9 each add to 21.8, which counts as a height of 21.
        GivenLinesLayout layout(5, {{5, c.after, 10.9, 10.9}});
        const std::vector<PlacedLine> placed = placeLines(layout, 1440, 900);
        ASSERT_EQ(placed.size(), 1u);
        EXPECT_DOUBLE_EQ(placed[0].x, c.x);
        // Height 21.8 counts as 21.
        EXPECT_NEAR(placed[0].baseline, (21 + 900) / 2.0 + 10.9 - 21 / 2.0, 1e-9);
    }
}

TEST(Placement, NoLineMeansNothingIsPlaced)
{
    // An empty message measures nothing at all.
    GivenLinesLayout empty(0, {});
    // Breaking never starts on an empty text.
    EXPECT_TRUE(placeLines(empty, 1440, 900).empty());
    EXPECT_TRUE(empty.widths.empty());
    EXPECT_TRUE(empty.measured.empty());

    // A width too narrow for one character: the first break ends the breaking.
    GivenLinesLayout narrow(12, {});
    EXPECT_TRUE(placeLines(narrow, 15, 900).empty());
    EXPECT_EQ(narrow.widths, std::vector<double>{-5.0});
    EXPECT_TRUE(narrow.measured.empty());
}

TEST(Placement, ALongMessageBreaksBetweenWordsWithTheHeadlessLayout)
{
    // 40 units a character: 1420 / 40 fits 35 characters.
    headless::FakeLayout layout(QStringLiteral("Time for a Break! Stand up, walk about and look far away"), 40, 60, 20);
    const std::vector<PlacedLine> placed = placeLines(layout, 1440, 900);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0].start, 0);
    // The first break comes after "walk ", inside the 35-character limit, so the line holds 33
    // characters.
    EXPECT_EQ(placed[0].length, 33); // "Time for a Break! Stand up, walk "
    EXPECT_EQ(placed[1].start, 33);
    EXPECT_EQ(placed[1].length, 23); // "about and look far away"
    // The trailing blank is part of the run but not of the width, so 32 characters are centred,
    // not 33.
    EXPECT_DOUBLE_EQ(placed[0].x, 20 + (1420 - 32 * 40) / 2);
    EXPECT_DOUBLE_EQ(placed[1].x, 20 + (1420 - 23 * 40) / 2);
    // Two lines reserve 2 * 80, so y = 530, and the baseline is 530 + 20 - 40 = 510. The second
    // line sits 80 lower.
    EXPECT_DOUBLE_EQ(placed[0].baseline, (2 * 80 + 900) / 2.0 + 20 - 40);
    EXPECT_DOUBLE_EQ(placed[1].baseline, placed[0].baseline - 80);
}

// ------------------------------------------------------------ the product

kit::Rgba veilColour() { return {247.0 / 255.0, 230.0 / 255.0, 84.0 / 255.0, 0.4}; }

TEST(OverlayDraw, EachDrawClearsAndFillsTheWholeOverlayWithThePaleYellowVeil)
{
    TestApp t;
    t.launchWith("0\n");
    // Here the overlay's bounds are 1440 x 920.
    headless::FakeOverlay &o = *t.platform.overlay;
    const int flushesBefore = o.context_.flushes;
    // A marker value, so the check below can see that the draw set the stroke back to opaque
    // black.
    o.context_.stroke = kit::Rgba{1, 1, 1, 0};
    t.pick(QStringLiteral("    Start Clock"));
    // A draw first clears the whole overlay, then fills it with the veil.
    EXPECT_EQ(o.context_.ops, (QStringList{QStringLiteral("clear 1440x920"), QStringLiteral("fill 1440x920")}));
    const kit::Rgba veil = o.context_.lastFill;
    // These are veilColour's channels written as decimals.
    EXPECT_DOUBLE_EQ(veil.r, 0.9686274509803922);
    EXPECT_DOUBLE_EQ(veil.g, 0.9019607843137255);
    EXPECT_DOUBLE_EQ(veil.b, 0.32941176470588235);
    EXPECT_DOUBLE_EQ(veil.a, 0.4);
    EXPECT_EQ(o.context_.fill, (kit::Rgba{0, 0, 0, 1})) << "the message is opaque black";
    EXPECT_EQ(o.context_.stroke, (kit::Rgba{0, 0, 0, 1}));
    // The context is flushed twice per draw, and the overlay window itself only once.
    EXPECT_EQ(o.context_.flushes - flushesBefore, 2) << "the veil, then the whole picture";
    EXPECT_EQ(o.flushes, 1);

    t.pick(QStringLiteral("    Stop Clock"));
    // A second draw appends the same clear and fill again, with nothing else between them.
    EXPECT_EQ(o.context_.ops, (QStringList{QStringLiteral("clear 1440x920"), QStringLiteral("fill 1440x920"),
                                           QStringLiteral("clear 1440x920"), QStringLiteral("fill 1440x920")}));
    EXPECT_EQ(o.context_.lastFill, veilColour());
}

TEST(OverlayDraw, TheMessageIsBoldAtTwentyTimesTheScale)
{
    struct Case
    {
        int width;
        double pointSize;
    };
    // Each case pairs a screen width with the point size the message must be drawn at. A 339-wide
    // screen gives a size of 0.
    for (const Case c : {Case{1440, 80}, Case{1680, 80}, Case{1920, 100}, Case{339, 0}}) {
        SCOPED_TRACE(c.width);
        TestApp t;
        t.platform.screen = QSize(c.width, 900);
        t.launchWith("0\n");
        t.pick(QStringLiteral("    Start Clock"));
        EXPECT_DOUBLE_EQ(t.platform.overlay->lastPointSize, c.pointSize);
        EXPECT_TRUE(t.platform.overlay->lastBold);
    }
}

TEST(OverlayDraw, TheNoticeIsDrawnCentredOnTheOverlay)
{
    TestApp t;
    t.launchWith("0\n");
    t.pick(QStringLiteral("    Start Clock"));
    // Size 80: 40 units a character, ascent 60, descent 20; 19 characters
    // are 760 wide on an overlay of 1440 x 920.
    ASSERT_EQ(t.platform.overlay->drawn.size(), 1u);
    const headless::FakeLayout::Drawn &d = t.platform.overlay->drawn[0];
    EXPECT_EQ(d.text, QStringLiteral("Starting Time Clock"));
    // 20 + (1420 - 760) / 2 = 350.
    EXPECT_DOUBLE_EQ(d.x, 20 + (1420 - 760) / 2);
    // The line is 80 high: (80 + 920) / 2 = 500, so the baseline is 500 + 20 - 40 = 480.
    EXPECT_DOUBLE_EQ(d.y, (80 + 920) / 2.0 + 20 - 40);
}

TEST(OverlayDraw, WithNoLineOnlyTheVeilIsDrawn)
{
    struct Case
    {
        const char *name;
        std::function<void(TestApp &)> setUp;
    };
    const std::vector<Case> cases{
        {"empty message", [](TestApp &t) { t.pick(QStringLiteral("Thank You")); }},
        {"overlay too narrow for one character",
         [](TestApp &t) {
             t.pick(QStringLiteral("    Start Clock"));
             // Changed after the message is set, so the forced redraw below lays out characters
             // wider than the overlay.
             t.platform.overlay->widthPerPoint = 100;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TestApp t;
        t.launchWith("0\n");
        c.setUp(t);
        headless::FakeOverlay &o = *t.platform.overlay;
        // Earlier drawing is discarded, so only the redraw below is checked.
        o.drawn.clear();
        o.context_.ops.clear();
        // A bounds change makes the overlay draw again.
        o.onBoundsChanged();
        EXPECT_EQ(o.context_.ops, (QStringList{QStringLiteral("clear 1440x920"), QStringLiteral("fill 1440x920")}));
        EXPECT_EQ(o.context_.lastFill, veilColour());
        EXPECT_TRUE(o.drawn.empty());
    }
}

// A picture of what the overlay shows: a clear wipes it, each fill lays one
// more coat of veil, each drawn run adds its text.
class Picture : public kit::DrawContext
{
public:
    // Only a clear that covers the whole width x height wipes the picture. A partial clear leaves
    // both the texts and the coats.
    void clearRect(const QRectF &rect) override
    {
        if (rect.contains(QRectF(0, 0, width, height))) {
            texts.clear();
            veilCoats = 0;
        }
    }
    // Every fill adds a coat, whatever its rectangle, so a fill without a full clear before it
    // would show as darkening.
    void fillRect(const QRectF &) override { ++veilCoats; }
    void setFillColor(const kit::Rgba &) override {}
    void setStrokeColor(const kit::Rgba &) override {}
    void flush() override {}
    int width = 0, height = 0;
    QStringList texts;
    int veilCoats = 0;
};

class PictureLayout : public headless::FakeLayout
{
public:
    using FakeLayout::FakeLayout;
    QString text;
    // Adds the drawn run's substring of the message to the picture, but only when drawing into a
    // Picture.
    void drawText(kit::DrawContext &context, int start, int length, double, double) override
    {
        if (auto *picture = dynamic_cast<Picture *>(&context))
            picture->texts.append(text.mid(start, length));
    }
};

class PictureOverlay : public headless::FakeOverlay
{
public:
    // Keeps the overlay's size so that clearRect can tell a full clear from a partial one.
    int create(int l, int t, int w, int h) override
    {
        picture.width = w;
        picture.height = h;
        return FakeOverlay::create(l, t, w, h);
    }
    kit::DrawContext &context() override { return picture; }
    std::unique_ptr<kit::TextLayout> layoutText(const QString &text, double pointSize, bool) override
    {
        // Measures scale with the point size: half of it per character, three quarters for the
        // ascent and a quarter for the descent. At size 80 this gives 40, 60 and 20.
        auto layout = std::make_unique<PictureLayout>(text, pointSize * 0.5, pointSize * 0.75, pointSize * 0.25);
        layout->text = text;
        return layout;
    }
    Picture picture;
};

class PicturePlatform : public headless::Platform
{
public:
    // Both pointers are set, so the test can reach the PictureOverlay and the base platform code
    // sees the same object as its overlay.
    std::unique_ptr<kit::OverlayWindow> newOverlayWindow() override
    {
        auto o = std::make_unique<PictureOverlay>();
        pictureOverlay = o.get();
        overlay = o.get();
        return o;
    }
    PictureOverlay *pictureOverlay = nullptr;
};

TEST(OverlayDraw, ARedrawLeavesNoTraceOfTheOldMessageAndOneCoatOfVeil)
{
    PicturePlatform platform;
    vellary::App app(platform);
    // The preferences lack those three keys. The log row has a start and no stop, so the clock
    // runs from launch.
    platform.writeFile(QStringLiteral("vellary.txt"),
                       headless::PrefsText().without("Window1Position").without("MyMinutes").without("ShrinkWindow"));
    platform.writeFile(QStringLiteral("vellaryprojects.txt"), "Report\n");
    platform.writeFile(vellary::ProjectList::logFileName(QStringLiteral("Report")), "0\n1/5/13  9:00 AM\t\t\t\n");
    app.launch();
    const Picture &picture = platform.pictureOverlay->picture;

    // The break reminder fires after the 45 minutes between breaks and draws its message.
    platform.advanceMinutes(45);
    EXPECT_EQ(picture.texts, QStringList{QStringLiteral("Time for a Break!")});
    headless::pickStatusMenu(*platform.statusItem, QStringLiteral("    Stop Clock"));
    EXPECT_EQ(picture.texts, QStringList{QStringLiteral("Stopping Time Clock")});
    // Each draw wipes the whole picture before laying the veil, so there is never more than one
    // coat.
    EXPECT_EQ(picture.veilCoats, 1) << "the veil does not darken from draw to draw";
    headless::pickStatusMenu(*platform.statusItem, QStringLiteral("    Start Clock"));
    EXPECT_EQ(picture.texts, QStringList{QStringLiteral("Starting Time Clock")});
    EXPECT_EQ(picture.veilCoats, 1);
}

} // namespace
