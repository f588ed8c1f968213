#pragma once
// The overlay window: a borderless window above all others that lets the
// desktop show through, with a drawing context whose y axis points upwards
// from the bottom-left corner, and a text layout for large messages.

#include <QRectF>
#include <QString>
#include <functional>
#include <memory>

namespace kit {

struct Rgba
{
    double r = 0, g = 0, b = 0, a = 1;
    bool operator==(const Rgba &) const = default;
};

class DrawContext
{
public:
    virtual ~DrawContext() = default;
    // Clears to full transparency.
    virtual void clearRect(const QRectF &rect) = 0;
    // Fills with the fill colour, blended over what is there.
    virtual void fillRect(const QRectF &rect) = 0;
    virtual void setFillColor(const Rgba &color) = 0;
    virtual void setStrokeColor(const Rgba &color) = 0;
    virtual void flush() = 0;
};

// A text laid out in one style: bold or plain, black, of a size in points.
class TextLayout
{
public:
    virtual ~TextLayout() = default;
    virtual int length() const = 0;
    // The offset at which the line that begins at start ends, breaking
    // between words so that it fits width; start itself ends the breaking.
    virtual int breakLine(int start, double width) = 0;
    struct Metrics
    {
        double before = 0, after = 0, ascent = 0, descent = 0;
    };
    virtual Metrics measureText(int start, int length) = 0;
    // Draws the run with its baseline starting at (x, y), y upwards.
    virtual void drawText(DrawContext &context, int start, int length, double x, double y) = 0;
};

class OverlayWindow
{
public:
    virtual ~OverlayWindow() = default;
    // 0 when the window was made. After a failed creation every other
    // operation is a harmless no-op.
    virtual int create(int left, int top, int width, int height) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual bool isShown() const = 0;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual DrawContext &context() = 0;
    virtual void flush() = 0;
    virtual std::unique_ptr<TextLayout> layoutText(const QString &text, double pointSize, bool bold) = 0;
    // Raised after the window's frame changed.
    std::function<void()> onBoundsChanged;
};

} // namespace kit
