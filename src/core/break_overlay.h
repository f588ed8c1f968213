#pragma once
// The break overlay: what the veil over the whole screen shows for the break
// reminder and the clock notices (one large bold message, at a scale set by
// the screen's width) and whether it shows. The platform's veil window
// paints it.

#include "veil.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>
#include <memory>

namespace vellary {

class BreakOverlay
{
public:
    // Makes the veil window over the area; false when it cannot be made.
    // Without a window (before the launch makes one, or when it could not be
    // made) the overlay keeps its message and shows nothing.
    bool create(std::unique_ptr<kit::VeilWindow> window, const QRect &area);
    void show();
    void hide();
    bool isShown() const { return window_ && window_->isShown(); }
    // The veil window's size; empty without one.
    QSize size() const { return window_ ? window_->size() : QSize(); }

    // Shows the overlay with a message.
    void showText(const QString &text);
    // Hides the overlay and forgets its message.
    void hideText();
    // The message shown, or the one last shown while hidden without being
    // forgotten; empty when there is none.
    const QString &message() const { return message_; }

    // The main screen's usable size, and the message's scale, set at launch
    // from the screen's width.
    std::int32_t screenWidth() const { return screenWidth_; }
    std::int32_t screenHeight() const { return screenHeight_; }
    void setScreen(std::int32_t width, std::int32_t height);
    std::int32_t scale() const { return scale_; }
    void setScale(std::int32_t scale) { scale_ = scale; }
    // The message's size in points: twenty times the scale.
    double pointSize() const { return double(scale_) * 20.0; }

private:
    std::unique_ptr<kit::VeilWindow> window_;
    QString message_;
    std::int32_t screenWidth_ = 0, screenHeight_ = 0, scale_ = 0;
};

} // namespace vellary
