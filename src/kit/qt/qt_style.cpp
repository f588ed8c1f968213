#include "qt_style.h"

#include "text.h"

#include <QApplication>

namespace kit::qt {

QFont fontOf(const TextStyle &style)
{
    QFont font = QApplication::font();
    switch (style.font) {
    case Font::Body:
        break;
    case Font::Form:
        // Liberation Sans has Helvetica's (and Arial's) metrics; the hint
        // keeps a sans-serif face where it is missing.
        font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Helvetica"), QStringLiteral("Arial")});
        font.setStyleHint(QFont::SansSerif);
        break;
    case Font::Display:
        font.setFamilies({QStringLiteral("Arial")});
        break;
    }
    // The windows' layouts give text sizes in points of a 72-dpi screen: one
    // pixel each, so that the text fits the controls as they were laid out.
    if (style.size > 0)
        font.setPixelSize(style.size);
    font.setBold(style.bold);
    return font;
}

Qt::Alignment alignmentOf(Align align)
{
    switch (align) {
    case Align::Center:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case Align::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    case Align::Left:
        break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

QString literalWindowTitle(const QString &title)
{
    // Qt takes "[*]" for the document-modified mark; doubled it shows as is.
    QString out = kit::shownText(title);
    out.replace(QLatin1String("[*]"), QLatin1String("[*][*]"));
    return out;
}

QString literalCaption(const QString &caption)
{
    QString out = caption;
    out.replace(QLatin1Char('&'), QLatin1String("&&"));
    return out;
}

} // namespace kit::qt
