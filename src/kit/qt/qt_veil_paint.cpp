/*
 * Paints the veil into an image and lays out its message. paint() first wipes the picture, fills
 * it with the veil colour, then hands the message to breakLines() and the resulting lines to
 * placeLines(); both must get the same width less Margin, or the centring no longer matches the
 * breaks. breakLines() asks lineEnd() for one line at a time, each from a fresh QTextLayout over
 * the text still left, so it only ever sets a single line.
 */
#include "qt_veil_paint.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <cstdint>

namespace kit::qt::veil {

QColor colour() { return {247, 230, 84, 102}; }

namespace {

// Where the line that begins at start ends; start itself when not one
// character fits.
int lineEnd(const QString &text, const QFont &font, int start, double width)
{
    // Laying out only the rest of the text means the first line made is the next line of the
    // message, and its length counts from start.
    QTextLayout layout(text.mid(start), font);
    QTextOption option;
    // Between words where it can; a word longer than the line is cut.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    int end = start;
    if (line.isValid()) {
        line.setLineWidth(width);
        // Qt puts at least one character on a line; it must also fit.
        if (line.naturalTextWidth() <= width)
            end = start + line.textLength();
    }
    layout.endLayout();
    return end;
}

} // namespace

std::vector<Line> breakLines(const QString &text, const QFont &font, double width)
{
    std::vector<Line> lines;
    if (width <= 0)
        return lines;
    const QFontMetricsF metrics(font);
    const int length = int(text.size());
    for (int start = 0; start < length;) {
        const int end = lineEnd(text, font, start, width);
        // This happens when the width is narrower than a single glyph; stopping here drops the
        // rest of the text instead of looping forever on the same start.
        if (end <= start)
            break;
        QString run = text.mid(start, end - start);
        // The blank a line broke after takes no room in it.
        while (run.endsWith(QLatin1Char(' ')))
            run.chop(1);
        // The width is measured on the trimmed run, but the length keeps the trailing blanks, so
        // the next line starts after them.
        lines.push_back({start, end - start, metrics.horizontalAdvance(run), metrics.ascent(), metrics.descent()});
        start = end;
    }
    return lines;
}

std::vector<PlacedLine> placeLines(const std::vector<Line> &lines, QSize veil)
{
    std::vector<PlacedLine> placed;
    if (lines.empty())
        return placed;
    const double lineWidth = double(veil.width()) - Margin;
    auto heightOf = [](const Line &line) { return std::int32_t(line.ascent + line.descent); };
    const double descent = lines.back().descent;
    // With a veil 600 high and three lines each 30 high, top is (600 - 90) / 2 = 255.
    double top = (double(veil.height()) - double(heightOf(lines.front())) * double(lines.size())) / 2.0;
    for (const Line &line : lines) {
        const std::int32_t height = heightOf(line);
        const auto slack = std::int32_t(lineWidth - line.width);
        placed.push_back({line.start, line.length, Margin + double(std::int32_t(double(slack) / 2.0)),
                          top + double(height) / 2.0 - descent});
        top += double(height);
    }
    return placed;
}

QFont messageFont(double pointSize)
{
    QFont font = QApplication::font();
    font.setBold(true);
    font.setPointSizeF(pointSize);
    return font;
}

void paint(QImage &picture, const QString &message, double pointSize)
{
    QPainter p(&picture);
    // Source mode makes the transparent fill replace old pixels; with SourceOver the earlier
    // message would still show under the new one.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(picture.rect(), Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.fillRect(picture.rect(), colour());
    if (pointSize <= 0)
        return;
    const QFont font = messageFont(pointSize);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font);
    p.setPen(Qt::black);
    const std::vector<Line> lines = breakLines(message, font, double(picture.width()) - Margin);
    for (const PlacedLine &line : placeLines(lines, picture.size()))
        p.drawText(QPointF(line.x, line.baseline), message.mid(line.start, line.length));
}

} // namespace kit::qt::veil
