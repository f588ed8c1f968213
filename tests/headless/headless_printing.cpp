/*
 * Records everything the print code draws, for tests to inspect. startJob appends a PrintJob to
 * the printer's deque and returns a RecordingGraphics bound to it; a deque keeps that reference
 * valid when later jobs are appended. The graphics keeps the current font settings, copies them
 * into each string drawn on the last page, appends a page on nextPage and marks the job finished
 * when destroyed. For styled text it wraps the plain text with wrapLines and hands the lines out
 * block by block until none remain.
 */
#include "headless_printing.h"

#include <algorithm>
#include <cmath>

namespace headless {

namespace {

struct TextSettings
{
    kit::PrintFont font = kit::PrintFont::Body;
    int size = 12;
    kit::Rgb color;
    bool bold = false, underline = false;
};

// Holds the graphics' settings by reference, so each block records the font in effect when
// drawBlock runs, not when the printer was made.
class RecordingStyledPrinter : public kit::StyledTextPrinter
{
public:
    RecordingStyledPrinter(PrintJob &job, const TextSettings &page, QStringList lines, double lineHeight)
        : job_(job), page_(page), lines_(std::move(lines)), lineHeight_(lineHeight)
    {}
    void drawBlock(double left, double top, double height) override
    {
        // At least one line per block, so a loop that calls drawBlock until eof always ends; e.g.
        // height 672 with lineHeight 100 gives floor(6.72) = 6.
        const int fit = std::max(1, int(std::floor(height / lineHeight_)));
        // Clips to the lines still left, so the last block may hold fewer than fit.
        const int n = std::min(fit, int(lines_.size()) - next_);
        job_.pages.back().blocks.push_back(
            {left, top, height, lines_.mid(next_, n), page_.font, page_.size, page_.bold});
        next_ += n;
    }
    bool eof() const override { return next_ >= lines_.size(); }

private:
    PrintJob &job_;
    const TextSettings &page_;
    QStringList lines_;
    double lineHeight_;
    int next_ = 0;
};

class RecordingGraphics : public kit::PageGraphics
{
public:
    RecordingGraphics(PrintJob &job, const RecordingPrinter &printer) : job_(job), printer_(printer) {}
    // Letting the graphics go is what counts as the job being sent.
    ~RecordingGraphics() override { job_.finished = true; }

    void setTextFont(kit::PrintFont font) override { s_.font = font; }
    void setTextSize(int points) override { s_.size = points; }
    void setForeColor(kit::Rgb color) override { s_.color = color; }
    void setBold(bool on) override { s_.bold = on; }
    void setUnderline(bool on) override { s_.underline = on; }
    int textHeight() override { return printer_.textHeight; }
    void drawString(const QString &text, double x, double y) override
    {
        job_.pages.back().strings.push_back({text, x, y, s_.font, s_.size, s_.bold, s_.underline, s_.color});
    }
    void nextPage() override { job_.pages.emplace_back(); }
    std::unique_ptr<kit::StyledTextPrinter> styledTextPrinter(const kit::StyledText &text, double width) override
    {
        // Characters per line from the fixed width per character: width 492 at 6 gives 82; never
        // below 1.
        const int perLine = std::max(1, int(std::floor(width / printer_.styledCharWidth)));
        return std::make_unique<RecordingStyledPrinter>(job_, s_, wrapLines(text.text(), perLine),
                                                        printer_.styledLineHeight);
    }

private:
    PrintJob &job_;
    const RecordingPrinter &printer_;
    TextSettings s_;
};

} // namespace

// Empty text gives no lines, while each empty paragraph still gives one empty line through the
// do-while. A line breaks after its last blank within charsPerLine, so the blank stays at its end;
// with no blank it is cut hard. E.g. "ab cd" at 3 gives "ab " and "cd".
QStringList wrapLines(const QString &text, int charsPerLine)
{
    QStringList out;
    if (text.isEmpty())
        return out;
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
        int start = 0;
        do {
            int end = int(paragraph.size());
            if (end - start > charsPerLine) {
                end = start + charsPerLine;
                for (int i = end; i > start; --i) {
                    if (paragraph.at(i - 1) == QLatin1Char(' ')) {
                        end = i;
                        break;
                    }
                }
            }
            out.append(paragraph.mid(start, end - start));
            start = end;
        } while (start < paragraph.size());
    }
    return out;
}

std::unique_ptr<kit::PageGraphics> RecordingPrinter::startJob(bool landscape)
{
    jobs.emplace_back();
    jobs.back().landscape = landscape;
    return std::make_unique<RecordingGraphics>(jobs.back(), *this);
}

} // namespace headless
