#pragma once
// The veil's window: borderless, above all others, letting clicks through,
// and translucent, so that the desktop shows through its pale yellow. Where
// no compositing manager blends it with the windows beneath, it paints the
// veil over a picture of the screen taken as it comes on screen.

#include "veil.h"

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace kit::qt {

// What the veil asks of the desktop beneath it.
struct VeilDesktop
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
    static VeilDesktop current();
};

class VeilWidget;

class QtVeilWindow : public VeilWindow
{
public:
    explicit QtVeilWindow(VeilDesktop desktop = VeilDesktop::current());
    ~QtVeilWindow() override;

    bool create(const QRect &area) override;
    void show() override;
    void hide() override;
    bool isShown() const override;
    QSize size() const override;
    void setMessage(const QString &text, double pointSize) override;

    QWidget *widget() const;
    // The veil with its message as last painted, at the window's size: made
    // at the first painting and let go when the window hides, so that a
    // hidden veil holds no picture of the screen's size.
    const QImage &picture() const { return picture_; }
    // The picture of the screen beneath that the veil is painted over, taken
    // as the veil came on screen; null while a compositing manager shows
    // the windows beneath through the veil, and while it is hidden.
    const QImage &background() const { return background_; }

private:
    friend class VeilWidget;
    // The picture, painted afresh when the message or the window's size
    // changed.
    const QImage &paintedPicture();
    void setShown(bool on);
    void applyShown();
    void showOverPicture();

    VeilDesktop desktop_;
    QString message_;
    double pointSize_ = 0;
    bool pictureStale_ = true;
    QImage picture_;
    QImage background_;
    std::unique_ptr<VeilWidget> widget_;
    // The wait between asking for the veil and taking the picture of the
    // screen beneath, where no compositing manager runs.
    static constexpr int SettleMs = 100;
    QTimer settle_;
    bool shown_ = false;
    bool pending_ = false;
};

} // namespace kit::qt
