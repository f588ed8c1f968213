#pragma once
// A styled text laid out in a QTextDocument: the help window's text area
// shows it, and printing lays it out on the pages.

#include "printing.h"

#include <QColor>
#include <QFont>

class QTextDocument;

namespace kit::qt {

inline QColor qtColor(Rgb c) { return QColor(c.r, c.g, c.b); }

// Fills a document with a styled text in a base font: its plain text, never
// read as markup, then the runs' bold and colours.
void fillDocument(QTextDocument &document, const StyledText &text, const QFont &base);

} // namespace kit::qt
