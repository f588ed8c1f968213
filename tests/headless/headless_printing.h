#pragma once
// The headless print dialog and printer: the dialog answers from the test's
// script, and every page of a job records what was drawn on it, so that the
// print layouts can be checked to the point.

#include "printing.h"

#include <QDateTime>
#include <QStringList>
#include <deque>
#include <memory>
#include <vector>

namespace headless {

// A text drawn with drawString, with the settings it was drawn in.
struct DrawnString
{
    QString text;
    double x, y;
    kit::PrintFont font;
    int size;
    bool bold, underline;
    kit::Rgb color;
};

// A block of a styled text: its place, the lines it took, and the page's
// font settings when it was drawn.
struct DrawnBlock
{
    double left, top, height;
    QStringList lines;
    kit::PrintFont font;
    int size;
    bool bold;
};

struct PrintedPage
{
    std::vector<DrawnString> strings;
    std::vector<DrawnBlock> blocks;
};

struct PrintJob
{
    bool landscape = false;
    std::vector<PrintedPage> pages{1};
    // The job was let go of, so printed.
    bool finished = false;
};

struct OpenedPrintDialog
{
    bool landscape;
    QDateTime at;
};

// The printer of the headless platform. A styled text is laid out in lines
// of fixed metrics: each character is styledCharWidth wide, each line
// styledLineHeight high, and a line breaks after the last blank that lets it
// fit.
class RecordingPrinter
{
public:
    // The graphics of a new job.
    std::unique_ptr<kit::PageGraphics> startJob(bool landscape);

    // Test settings.
    bool confirm = true;
    QString unavailable;
    int textHeight = 12;
    double styledCharWidth = 6;
    double styledLineHeight = 12;

    // Records.
    std::vector<OpenedPrintDialog> dialogs;
    std::deque<PrintJob> jobs;
};

// The lines of a text laid out in a width as the headless printer does it.
QStringList wrapLines(const QString &text, int charsPerLine);

} // namespace headless
