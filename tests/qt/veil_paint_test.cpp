// Painting the veil: where the lines of a message go (a pure function, with
// measures given outright), how a message breaks into lines in its font, and
// the picture painted: the veil's colour with the message in black.

#include "qt_veil_paint.h"

#include <QApplication>
#include <QFontMetricsF>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

using kit::qt::veil::Line;
using kit::qt::veil::PlacedLine;
using kit::qt::veil::placeLines;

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

// ------------------------------------------------------------ placement

TEST(VeilPlacement, OneLineSitsAtTheWorkedPosition)
{
    // Width 700, ascent 60.5, descent 19.2 on 1440 x 900: height 79, room to
    // spare 1420 - 700 = 720, x = 20 + 360 = 380; the line's top is at
    // (900 - 79) / 2 = 410.5, its baseline at 410.5 + 79 / 2 - 19.2 = 430.8.
    expectPlaced(placeLines({{0, 17, 700, 60.5, 19.2}}, QSize(1440, 900)), {{0, 17, 380, 430.8}});
}

TEST(VeilPlacement, SeveralLinesGoTopToBottomEachCentredOnItsOwnWidth)
{
    // Heights 79, 80 and 61; the block is reserved as three times the first
    // line's height; every baseline is raised by the last line's descent.
    // The first top is (900 - 3 * 79) / 2 = 331.5 and each line's height
    // moves the next one down.
    expectPlaced(
        placeLines({{0, 10, 699, 60.5, 19.2}, {10, 15, 999, 60.0, 20.0}, {25, 5, 333.3, 50.9, 10.4}}, QSize(1440, 900)),
        {
            {0, 10, 20 + 360, 331.5 + 79 / 2.0 - 10.4},
            {10, 15, 20 + 210, 410.5 + 80 / 2.0 - 10.4},
            {25, 5, 20 + 543, 490.5 + 61 / 2.0 - 10.4},
        });
}

TEST(VeilPlacement, FractionsAreDroppedTowardZero)
{
    struct Case
    {
        const char *name;
        double width;
        double x;
    };
    // Room to spare = whole part of (1420 - width); x = 20 + whole part of
    // half of it.
    const std::vector<Case> cases{
        {"odd room", 699.0, 380},                 // room 721, half 360.5
        {"fractional width", 700.9, 379},         // room 719.1 -> 719, half 359.5
        {"line exactly as wide", 1420.0, 20},     // room 0
        {"word wider than the line", 1431.5, 15}, // room -11.5 -> -11, half -5.5 -> -5
        {"much wider", 1451.0, 5},                // room -31, half -15.5 -> -15
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<PlacedLine> placed = placeLines({{0, 5, c.width, 10.9, 10.9}}, QSize(1440, 900));
        ASSERT_EQ(placed.size(), 1u);
        EXPECT_DOUBLE_EQ(placed[0].x, c.x);
        // Height 21.8 counts as 21.
        EXPECT_NEAR(placed[0].baseline, (900 - 21) / 2.0 + 21 / 2.0 - 10.9, 1e-9);
    }
}

TEST(VeilPlacement, NoLineMeansNothingIsPlaced) { EXPECT_TRUE(placeLines({}, QSize(1440, 900)).empty()); }

// ------------------------------------------------------------ lines

QFont messageFont() { return kit::qt::veil::messageFont(80); }

TEST(VeilLines, LongMessageBreaksAfterBlanksWithinTheWidth)
{
    const QString text = QStringLiteral("Time for a Break! Stand up, stretch and look out of the window for a while");
    const double width = 700;
    const std::vector<Line> lines = kit::qt::veil::breakLines(text, messageFont(), width);
    ASSERT_GE(lines.size(), 3u);
    int next = 0;
    for (const Line &line : lines) {
        EXPECT_EQ(line.start, next);
        EXPECT_LE(line.width, width);
        next = line.start + line.length;
        if (next < text.size()) {
            EXPECT_EQ(text.at(next - 1), QLatin1Char(' ')) << "break after a blank, at " << next;
        }
    }
    EXPECT_EQ(next, text.size());
    // The blank a line ends in takes no room.
    const QFontMetricsF metrics(messageFont());
    EXPECT_DOUBLE_EQ(lines[0].width, metrics.horizontalAdvance(text.left(lines[0].length).trimmed()));
    EXPECT_GT(lines[0].ascent, 40);
    EXPECT_GT(lines[0].descent, 5);
}

TEST(VeilLines, WordLongerThanTheLineIsCut)
{
    const std::vector<Line> lines =
        kit::qt::veil::breakLines(QStringLiteral("Supercalifragilistic"), messageFont(), 200);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_GT(lines[0].length, 0);
    EXPECT_LE(lines[0].width, 200);
}

TEST(VeilLines, NothingFitsNothingIsBroken)
{
    // A veil of 15 pixels breaks its lines to -5.
    for (double width : {3.0, 0.0, -5.0}) {
        SCOPED_TRACE(width);
        EXPECT_TRUE(kit::qt::veil::breakLines(QStringLiteral("Postponing Break"), messageFont(), width).empty());
    }
    EXPECT_TRUE(kit::qt::veil::breakLines(QString(), messageFont(), 1000).empty());
}

TEST(VeilLines, TheMessageIsInTheApplicationsFontInBold)
{
    const QFont font = kit::qt::veil::messageFont(80);
    EXPECT_TRUE(font.bold());
    EXPECT_DOUBLE_EQ(font.pointSizeF(), 80);
    EXPECT_EQ(font.family(), QApplication::font().family());
}

// ------------------------------------------------------------ the picture

QImage painted(QSize size, const QString &message, double pointSize)
{
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::red);
    kit::qt::veil::paint(picture, message, pointSize);
    return picture;
}

// The veil's colour, as far as the picture's premultiplied pixels keep it.
bool isVeil(const QColor &c)
{
    const QColor rgb = c.toRgb();
    return std::abs(rgb.red() - 247) <= 1 && std::abs(rgb.green() - 230) <= 1 && std::abs(rgb.blue() - 84) <= 1 &&
           rgb.alpha() == 102;
}
bool isBlackInk(const QColor &c) { return c.alpha() == 255 && c.red() < 60 && c.green() < 60 && c.blue() < 60; }

// The rows that hold black ink, as bands of rows: first and last row of each.
std::vector<std::pair<int, int>> inkBands(const QImage &picture)
{
    std::vector<std::pair<int, int>> bands;
    for (int y = 0; y < picture.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < picture.width() && !ink; ++x)
            ink = isBlackInk(picture.pixelColor(x, y));
        if (!ink)
            continue;
        if (!bands.empty() && bands.back().second == y - 1)
            bands.back().second = y;
        else
            bands.emplace_back(y, y);
    }
    return bands;
}

TEST(VeilPicture, WithNoLineOnlyTheVeilIsPaintedOverTheWholePicture)
{
    struct Case
    {
        const char *name;
        QSize size;
        QString message;
        double pointSize;
    };
    const Case cases[] = {
        {"empty message", QSize(300, 200), QString(), 80},
        {"veil too narrow for one character", QSize(15, 200), QStringLiteral("Starting Time Clock"), 80},
        {"size 0 (a screen under 340 pixels)", QSize(300, 200), QStringLiteral("Time for a Break!"), 0},
        {"negative size", QSize(300, 200), QStringLiteral("Time for a Break!"), -5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage picture = painted(c.size, c.message, c.pointSize);
        int notVeil = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                notVeil += isVeil(picture.pixelColor(x, y)) ? 0 : 1;
        EXPECT_EQ(notVeil, 0) << "the old picture is painted over, and the veil laid once";
    }
}

TEST(VeilPicture, TheMessageIsCentredInBlackOnTheVeil)
{
    // Capitals, so that no letter reaches below the baseline.
    const int w = 1440, h = 920;
    const QImage picture = painted(QSize(w, h), QStringLiteral("TIME FOR A BREAK"), 80);
    int left = w, right = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (isBlackInk(picture.pixelColor(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(right, 0);
    // Centred between x = 20 and the right edge, give or take the letters'
    // side bearings.
    EXPECT_NEAR(left - 20, w - 1 - right, 8);
    // The baseline sits one descent above the middle.
    const auto bands = inkBands(picture);
    ASSERT_EQ(bands.size(), 1u);
    EXPECT_NEAR(bands[0].second + 1, h / 2.0 - QFontMetricsF(messageFont()).descent(), 1.5);
    // Where there is no ink the veil stays.
    EXPECT_TRUE(isVeil(picture.pixelColor(5, h / 2)));
    EXPECT_TRUE(isVeil(picture.pixelColor(w - 1, 0)));
}

TEST(VeilPicture, LinesAreBrokenToTheWidthLessTheMargin)
{
    // A veil just wider than the message: it would fit the whole width, but
    // not the width less 20, so it takes two lines.
    const QString text = QStringLiteral("Time for a Break!");
    const double width = QFontMetricsF(messageFont()).horizontalAdvance(text);
    const int veilWidth = int(width) + 10;
    EXPECT_EQ(inkBands(painted(QSize(veilWidth, 600), text, 80)).size(), 2u);
    EXPECT_EQ(inkBands(painted(QSize(veilWidth + 20, 600), text, 80)).size(), 1u);
}

} // namespace
