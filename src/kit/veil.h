#pragma once
// The veil: a borderless window above all others that lets clicks and the
// desktop show through, tinted pale yellow, with one large bold message
// centred on it. The break overlay says what it shows; the platform paints it.

#include <QRect>
#include <QSize>
#include <QString>

namespace kit {

class VeilWindow
{
public:
    virtual ~VeilWindow() = default;
    // Makes the window over an area of the desktop; false when it cannot be
    // made, and then every other call does nothing.
    virtual bool create(const QRect &area) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual bool isShown() const = 0;
    // The window's size; empty when it was not made.
    virtual QSize size() const = 0;
    // The message painted on the veil, bold, black, at a size in points: no
    // text for a size of 0 or less.
    virtual void setMessage(const QString &text, double pointSize) = 0;
};

} // namespace kit
