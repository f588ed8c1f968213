/*
 * Keeps the overlay's message and passes show, hide and the message to the veil window; while no
 * window is set, only the message changes, so a failed create loses nothing.
 */
#include "break_overlay.h"

namespace vellary {

bool BreakOverlay::create(std::unique_ptr<kit::VeilWindow> window, const QRect &area)
{
    window_ = std::move(window);
    return window_ && window_->create(area);
}

void BreakOverlay::show()
{
    if (window_)
        window_->show();
}

void BreakOverlay::hide()
{
    if (window_)
        window_->hide();
}

void BreakOverlay::showText(const QString &text)
{
    message_ = text;
    // The point size is read on each call, so a scale set after create still applies.
    if (window_)
        window_->setMessage(message_, pointSize());
    show();
}

void BreakOverlay::hideText()
{
    hide();
    message_.clear();
}

void BreakOverlay::setScreen(std::int32_t width, std::int32_t height)
{
    screenWidth_ = width;
    screenHeight_ = height;
}

} // namespace vellary
