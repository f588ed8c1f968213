#pragma once
// Fonts, alignments and colours of the controls' text styles, as Qt sees
// them.

#include "controls.h"

#include <QFont>
#include <QString>
#include <Qt>

namespace kit::qt {

// The font of a text style's face: Body the desktop's default font, Form a
// sans-serif with Helvetica's metrics that is installed here, Display the
// Arial face as fontconfig gives it. The default size unless the style gives
// one; bold as the style says.
QFont fontOf(const TextStyle &style);

// Horizontal alignment, vertically centred.
Qt::Alignment alignmentOf(Align align);

// A title or caption as Qt would otherwise misread it: "[*]" in a window
// title and "&" in a button caption are shown as they are. A window title is
// shown in its shown form (kit::shownText).
QString literalWindowTitle(const QString &title);
QString literalCaption(const QString &caption);

} // namespace kit::qt
