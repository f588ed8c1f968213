#pragma once
// Printing with Qt, in the module vellary-print (qt_modules.h): the print
// dialog, and page graphics drawn with a QPainter on a QPrinter, with styled
// texts laid out in a QTextDocument.

#include "printing.h"

#include <QFont>
#include <QString>

class QWidget;

namespace kit::qt {

// The printable area lies half an inch inside the paper's edges: 540 x 720
// points on a Letter page in portrait, 720 x 540 in landscape.
constexpr double PrintMargin = 36;

// Opens the print dialog for a job in landscape or portrait and gives its
// page graphics, or nothing when the user cancels. With a file path no
// dialog opens and the job goes to that PDF file on a Letter page. The job
// is printed when the graphics are deleted.
PageGraphics *startPrintJob(bool landscape, const QString &pdfPath, QWidget *parent);

// The font of a printed text's face at a size in points: Log and Footer
// sans-serif faces, HelpText a monospaced one, Body the desktop's default
// font.
QFont printFont(PrintFont face, int points, bool bold, bool underline);

} // namespace kit::qt
