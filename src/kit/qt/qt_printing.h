#pragma once
// Printing with Qt: the print dialog, page graphics drawn with a QPainter on
// a QPrinter, and a styled text laid out in a QTextDocument, which the help
// window's text area shows too.

#include "printing.h"

#include <QFont>
#include <QString>
#include <memory>

class QTextDocument;
class QWidget;

namespace kit::qt {

// The printable area lies half an inch inside the paper's edges: 540 x 720
// points on a Letter page in portrait, 720 x 540 in landscape.
constexpr double PrintMargin = 36;

// Opens the print dialog for a job in landscape or portrait and gives its
// page graphics, or nothing when the user cancels. With a file path no
// dialog opens and the job goes to that PDF file on a Letter page.
std::unique_ptr<PageGraphics> startPrintJob(bool landscape, const QString &pdfPath, QWidget *parent);

// A face like the one a layout names, at a size in points: "Geneva" and
// "Arial" are sans-serif faces, "Courier" a monospaced one, "System" the
// desktop's default font.
QFont printFont(const QString &name, int points, bool bold, bool underline);

// Fills a document with a styled text in a base font: its plain text, never
// read as markup, then the runs' bold and colours.
void fillDocument(QTextDocument &document, const StyledText &text, const QFont &base);

} // namespace kit::qt
