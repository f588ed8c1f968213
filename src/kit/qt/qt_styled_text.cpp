/*
 * Copies a StyledText into a QTextDocument: the plain text in the base font, then each run's bold
 * and colour merged over its range.
 */
#include "qt_styled_text.h"

#include <QTextCursor>
#include <QTextDocument>

namespace kit::qt {

void fillDocument(QTextDocument &document, const StyledText &text, const QFont &base)
{
    document.setDefaultFont(base);
    document.setPlainText(text.text());
    QTextCursor cursor(&document);
    for (const StyledText::Run &run : text.runs()) {
        // Runs give offsets into the plain text; merging keeps the base font and changes only
        // weight and colour.
        cursor.setPosition(run.start);
        cursor.setPosition(run.start + run.length, QTextCursor::KeepAnchor);
        QTextCharFormat format;
        format.setFontWeight(run.style.bold ? QFont::Bold : QFont::Normal);
        format.setForeground(qtColor(run.style.color));
        cursor.mergeCharFormat(format);
    }
}

} // namespace kit::qt
