#pragma once
// The break overlay: a borderless, translucent window above all others that
// lets clicks through, painted from an image in the kit's y-up coordinates.
// Where no compositing manager blends it with the windows beneath, it paints
// the veil over a picture of the screen taken as it comes on screen.

#include "overlay.h"

#include <QFont>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace kit::qt {

// Draws into an image the size of the overlay. The kit's rectangles have
// their origin at the bottom-left corner, y upwards.
class ImageContext : public DrawContext
{
public:
    // The image is made on the first drawing and let go by release(), so
    // that a hidden overlay holds no picture of the screen's size.
    void resize(QSize size);
    void release() { image_ = QImage(); }
    const QImage &image() const { return image_; }

    void clearRect(const QRectF &rect) override;
    void fillRect(const QRectF &rect) override;
    void setFillColor(const Rgba &color) override { fill_ = color; }
    void setStrokeColor(const Rgba &color) override { stroke_ = color; }
    void flush() override {}

    // A rectangle or a point of the kit's coordinates in the image's (y down).
    QRectF toImage(const QRectF &rect) const;
    QPointF toImage(double x, double y) const { return {x, double(size_.height()) - y}; }
    // The image to paint on, made when needed; null for an empty size.
    QImage *paintable();
    QColor strokeColor() const;

private:
    void allocate();
    QSize size_;
    QImage image_;
    Rgba fill_{0, 0, 0, 1};
    Rgba stroke_{0, 0, 0, 1};
};

// A text in one bold or plain black style, broken into lines between words.
class QtTextLayout : public TextLayout
{
public:
    QtTextLayout(QString text, double pointSize, bool bold);
    int length() const override { return int(text_.size()); }
    int breakLine(int start, double width) override;
    Metrics measureText(int start, int length) override;
    // Draws into an ImageContext; other contexts are left alone.
    void drawText(DrawContext &context, int start, int length, double x, double y) override;
    const QFont &font() const { return font_; }

private:
    QString text_;
    QFont font_;
    bool drawable_;
};

// What the overlay asks of the desktop beneath it.
struct OverlayDesktop
{
    // Whether a compositing manager blends translucent windows with what
    // lies beneath them.
    std::function<bool()> composites;
    // A picture of the screen within a rectangle of the desktop; a null
    // image when the desktop gives none.
    std::function<QImage(const QRect &)> grab;

    // The desktop Qt runs on: on X11, the compositing manager is the owner
    // of the screen's _NET_WM_CM_S<n> selection; other desktops (Wayland)
    // always composite.
    static OverlayDesktop current();
};

class OverlayWidget;

class QtOverlayWindow : public OverlayWindow
{
public:
    explicit QtOverlayWindow(OverlayDesktop desktop = OverlayDesktop::current());
    ~QtOverlayWindow() override;

    int create(int left, int top, int width, int height) override;
    void show() override;
    void hide() override;
    bool isShown() const override;
    int width() const override;
    int height() const override;
    DrawContext &context() override { return context_; }
    void flush() override;
    std::unique_ptr<TextLayout> layoutText(const QString &text, double pointSize, bool bold) override;

    QWidget *widget() const;
    const QImage &image() const { return context_.image(); }
    // The picture of the screen beneath that the veil is painted over, taken
    // as the overlay came on screen; null while a compositing manager shows
    // the windows beneath through the veil, and while it is hidden.
    const QImage &background() const { return background_; }

private:
    friend class OverlayWidget;
    void boundsChanged(const QRect &geometry);
    void setShown(bool on);
    void applyShown();
    void showOverPicture();

    OverlayDesktop desktop_;
    ImageContext context_;
    QImage background_;
    std::unique_ptr<OverlayWidget> widget_;
    // The wait between asking for the overlay and taking the picture of the
    // screen beneath, where no compositing manager runs.
    static constexpr int SettleMs = 100;
    QTimer settle_;
    QRect bounds_;
    bool shown_ = false;
    bool pending_ = false;
};

} // namespace kit::qt
