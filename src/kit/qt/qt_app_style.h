#pragma once
// The widget style of the application: the desktop's own, with one icon made
// only when it is first drawn.
//
// Each menu bar makes a button for the menus that do not fit, and the style
// reads that button's picture from Qt's resources at once. Reading any
// picture first loads every image format plugin that Qt can find, which the
// launch would pay for while the button is almost never seen. The picture is
// read the first time the button is drawn, so what is drawn does not change.

#include <QProxyStyle>

namespace kit::qt {

class ApplicationStyle : public QProxyStyle
{
public:
    // Based on the style that the application would use: the one asked for
    // on the command line or in QT_STYLE_OVERRIDE, else the desktop's.
    ApplicationStyle() = default;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const override;

    // Makes it the application's style, unless it is already.
    static void install();
};

} // namespace kit::qt
