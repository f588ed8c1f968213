// The module vellary-print: the print dialog and the page graphics of a job,
// loaded at the first print (qt_modules.h).

#include "qt_modules.h"
#include "qt_printing.h"
#include "qt_styled_text.h"
#include "text.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <vector>

namespace kit::qt {

namespace {

// A styled text laid out once in the printer's width and drawn a block of
// whole lines at a time.
class QtStyledTextPrinter : public StyledTextPrinter
{
public:
    QtStyledTextPrinter(QPainter &painter, QPrinter &printer, const StyledText &text, double width)
        : painter_(painter), scale_(printer.resolution() / 72.0)
    {
        document_.documentLayout()->setPaintDevice(&printer);
        document_.setDocumentMargin(0);
        fillDocument(document_, text, printFont(PrintFont::Body, 10, false, false));
        document_.setTextWidth(width * scale_);
        // Force the layout, then note every line's place in the document.
        document_.documentLayout()->documentSize();
        for (QTextBlock block = document_.begin(); block.isValid(); block = block.next()) {
            const QTextLayout *layout = block.layout();
            for (int i = 0; i < layout->lineCount(); ++i)
                lines_.push_back({block, i});
        }
    }

    void drawBlock(double left, double top, double height) override
    {
        if (eof())
            return;
        const double room = height * scale_;
        const double first = topOf(lines_[next_]);
        const QPointF at(left * scale_, top * scale_ - first);
        size_t i = next_;
        do {
            const QTextLine line = lines_[i].block.layout()->lineAt(lines_[i].index);
            line.draw(&painter_, at + lines_[i].block.layout()->position());
            ++i;
        } while (i < lines_.size() && bottomOf(lines_[i]) - first <= room);
        next_ = i;
    }

    bool eof() const override { return next_ >= lines_.size(); }

private:
    struct Line
    {
        QTextBlock block;
        int index;
    };
    static double topOf(const Line &l)
    {
        return l.block.layout()->position().y() + l.block.layout()->lineAt(l.index).y();
    }
    static double bottomOf(const Line &l) { return topOf(l) + l.block.layout()->lineAt(l.index).height(); }

    QPainter &painter_;
    double scale_;
    QTextDocument document_;
    std::vector<Line> lines_;
    size_t next_ = 0;
};

class QtPageGraphics : public PageGraphics
{
public:
    static constexpr int PrintedChars = 1000;

    explicit QtPageGraphics(std::unique_ptr<QPrinter> printer)
        : printer_(std::move(printer)), scale_(printer_->resolution() / 72.0)
    {
        painter_.begin(printer_.get());
    }
    // Letting go of the graphics ends the job: the printer gets it now.
    ~QtPageGraphics() override { painter_.end(); }

    bool isActive() const { return painter_.isActive(); }

    void setTextFont(PrintFont font) override { font_ = font; }
    void setTextSize(int points) override { size_ = points; }
    void setForeColor(Rgb color) override { color_ = color; }
    void setBold(bool on) override { bold_ = on; }
    void setUnderline(bool on) override { underline_ = on; }
    int textHeight() override
    {
        const QFontMetricsF metrics(currentFont(), printer_.get());
        return qRound(metrics.lineSpacing() / scale_);
    }
    void drawString(const QString &text, double x, double y) override
    {
        painter_.setFont(currentFont());
        painter_.setPen(qtColor(color_));
        // A text is drawn on one line, and the painter lays it out whole
        // however little of it the paper holds: a line across a whole page
        // holds a few hundred characters at the most, so a text of many
        // megabytes (a note from a log file) is cut well beyond the paper's
        // edge.
        painter_.drawText(QPointF(x * scale_, y * scale_), kit::shownText(text, PrintedChars));
    }
    void nextPage() override { printer_->newPage(); }
    std::unique_ptr<StyledTextPrinter> styledTextPrinter(const StyledText &text, double width) override
    {
        return std::make_unique<QtStyledTextPrinter>(painter_, *printer_, text, width);
    }

private:
    QFont currentFont() const { return printFont(font_, size_, bold_, underline_); }

    std::unique_ptr<QPrinter> printer_;
    QPainter painter_;
    double scale_;
    PrintFont font_ = PrintFont::Body;
    int size_ = 12;
    Rgb color_;
    bool bold_ = false, underline_ = false;
};

} // namespace

QFont printFont(PrintFont face, int points, bool bold, bool underline)
{
    QFont font = QApplication::font();
    switch (face) {
    case PrintFont::Body:
        break;
    case PrintFont::Log:
        font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
        font.setStyleHint(QFont::SansSerif);
        break;
    case PrintFont::Footer:
        font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")});
        font.setStyleHint(QFont::SansSerif);
        break;
    case PrintFont::HelpText:
        font.setFamilies(
            {QStringLiteral("Liberation Mono"), QStringLiteral("Courier New"), QStringLiteral("DejaVu Sans Mono")});
        font.setStyleHint(QFont::Monospace);
        break;
    }
    font.setPointSize(points > 0 ? points : 12);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

PageGraphics *startPrintJob(bool landscape, const QString &pdfPath, QWidget *parent)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer->setPageMargins(QMarginsF(PrintMargin, PrintMargin, PrintMargin, PrintMargin), QPageLayout::Point);
    if (!pdfPath.isEmpty()) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdfPath);
        printer->setPageSize(QPageSize(QPageSize::Letter));
    } else {
        QPrintDialog dialog(printer.get(), parent);
        if (dialog.exec() != QDialog::Accepted)
            return nullptr;
    }
    auto graphics = std::make_unique<QtPageGraphics>(std::move(printer));
    // A printer that cannot start (a file that cannot be written) prints
    // nothing, as if the dialog had been cancelled.
    if (!graphics->isActive())
        return nullptr;
    return graphics.release();
}

namespace {

constexpr PrintModule entries = {ModuleInterfaceVersion, &startPrintJob};

} // namespace

} // namespace kit::qt

extern "C" Q_DECL_EXPORT const kit::qt::PrintModule *vellary_print_module() { return &kit::qt::entries; }
