#pragma once
// Printing as the program's logic sees it: the page graphics of a print job,
// a styled text (plain text with runs of bold and colour) and a printer that
// lays such a text out in blocks, page by page.
//
// Positions are in points of 1/72 inch from the top left of the printable
// area; the y of a drawn text is its baseline. A job is finished and sent to
// the printer when its page graphics are released.

#include <QString>
#include <memory>
#include <vector>

namespace kit {

struct Rgb
{
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb &) const = default;
};

// The style of one stretch of a styled text.
struct CharStyle
{
    bool bold = false;
    Rgb color;
    bool operator==(const CharStyle &) const = default;
};

// A plain text with its styles. The runs cover the text from its first to
// its last character, in order, and neighbouring runs differ in style.
class StyledText
{
public:
    struct Run
    {
        int start = 0;
        int length = 0;
        CharStyle style;
        bool operator==(const Run &) const = default;
    };

    StyledText() = default;
    explicit StyledText(QString text);

    const QString &text() const { return text_; }
    const std::vector<Run> &runs() const { return runs_; }
    // The style of the character at a position (the plain style beyond the
    // text).
    CharStyle styleAt(int position) const;

    // Bold on or off, or a colour, for the characters from start on, as far as
    // the text reaches.
    void setBold(int start, int length, bool on);
    void setColor(int start, int length, Rgb color);

private:
    template <class Change>
    void change(int start, int length, Change change);
    void merge();

    QString text_;
    std::vector<Run> runs_;
};

class PageGraphics;

// Lays out a styled text in a fixed width and draws it block by block.
class StyledTextPrinter
{
public:
    virtual ~StyledTextPrinter() = default;
    // Draws at left, top of the current page as much of the rest of the text
    // as fits into the printer's width and this height, whole lines only, and
    // moves past it. A line taller than the block is drawn alone.
    virtual void drawBlock(double left, double top, double height) = 0;
    // True once the whole text has been drawn.
    virtual bool eof() const = 0;
};

// The faces of printed texts, named for the texts they set; the platform
// gives each its font (kit/qt: printFont in print_module.cpp).
enum class PrintFont {
    // The desktop's own font: a job's texts until a face is set, and the
    // styled text's.
    Body,
    // The printed log: its header, column titles and rows.
    Log,
    // The printed help's text, set while its guide prints.
    HelpText,
    // The printed help's page footers.
    Footer
};

// The graphics of a print job, one page at a time.
class PageGraphics
{
public:
    virtual ~PageGraphics() = default;

    // The text settings of the next drawn texts.
    virtual void setTextFont(PrintFont font) = 0;
    virtual void setTextSize(int points) = 0;
    virtual void setForeColor(Rgb color) = 0;
    virtual void setBold(bool on) = 0;
    virtual void setUnderline(bool on) = 0;
    // The line height of the current font, in whole points.
    virtual int textHeight() = 0;
    // Draws a text on one line, neither wrapped nor clipped; y is its baseline.
    virtual void drawString(const QString &text, double x, double y) = 0;
    // Ends the page; what is drawn next goes to a new page.
    virtual void nextPage() = 0;

    // A printer of a styled text laid out in this width, drawing on these
    // graphics.
    virtual std::unique_ptr<StyledTextPrinter> styledTextPrinter(const StyledText &text, double width) = 0;
};

// What the print dialog gave: the graphics of the job to draw; or none, when
// the user cancelled, or when printing cannot be had at all, and then why,
// in words that follow "cannot print: ".
struct PrintDialogResult
{
    std::unique_ptr<PageGraphics> graphics;
    QString unavailable;
};

} // namespace kit
