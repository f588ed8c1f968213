#pragma once
// How the veil is painted: its colour over the whole window, and the message
// broken into lines between words and centred on it in bold black.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QSize>
#include <QString>
#include <vector>

namespace kit::qt::veil {

// Pale yellow (247, 230, 84) at 40 % opacity.
QColor colour();

// The room left of the message's lines, and taken from the width they are
// broken to.
inline constexpr int Margin = 20;

// A line of the message as its font sets it: where it begins in the text, its
// length, and its width (without the blanks it ends in), ascent and descent.
struct Line
{
    int start = 0, length = 0;
    double width = 0, ascent = 0, descent = 0;
};

// Breaks the text into lines no wider than width, after a blank where it can
// and inside a word longer than a line; the breaking ends at the first line
// into which not one character fits.
std::vector<Line> breakLines(const QString &text, const QFont &font, double width);

// Where a line goes on the veil: its left end and its baseline, from the top
// left corner.
struct PlacedLine
{
    int start = 0, length = 0;
    double x = 0, baseline = 0;
};

// Places the lines on a veil of the given size. Each line is centred between
// the margin and the right edge; the block of lines is centred on the height,
// as if every line were as high as the first, and every baseline is raised by
// the last line's descent. A line's height and its room to spare drop their
// fractions, and so does half that room.
std::vector<PlacedLine> placeLines(const std::vector<Line> &lines, QSize veil);

// The message's font: the application's, bold, at a size in points.
QFont messageFont(double pointSize);

// Paints the veil over the whole picture and the message on it: broken to the
// picture's width less the margin and placed by placeLines(). A size of 0 or
// less paints no text.
void paint(QImage &picture, const QString &message, double pointSize);

} // namespace kit::qt::veil
