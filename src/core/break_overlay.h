#pragma once
// The break overlay: a translucent pale-yellow veil over the whole screen
// with one large bold message, for the break reminder and the clock notices.

#include "overlay.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace vellary {

// The overlay over the whole screen, its message, and the size it is drawn
// at.
class BreakOverlay
{
public:
    explicit BreakOverlay(std::unique_ptr<kit::OverlayWindow> window);

    int Create(int left, int top, int width, int height);
    void Show() { window_->show(); }
    void Hide() { window_->hide(); }
    bool isShown() const { return window_->isShown(); }
    int Width() const { return window_->width(); }
    int Height() const { return window_->height(); }
    kit::OverlayWindow &window() { return *window_; }

    void WindowBoundsChanged() { drawwindow(); }
    // Repaints the overlay with the current message.
    void drawwindow();

    // Shows the overlay with a message, drawn afresh.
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

private:
    std::unique_ptr<kit::OverlayWindow> window_;
    QString message_;
    std::int32_t screenWidth_ = 0, screenHeight_ = 0, scale_ = 0;
};

namespace DrawCode {

// The veil colour: 247, 230, 84 at alpha 0.4.
inline constexpr kit::Rgba Veil{247.0 / 255.0, 230.0 / 255.0, 84.0 / 255.0, 0.4};

// Paints the veil over the whole overlay and its message centred on it, at
// the size its scale gives.
void Draw(BreakOverlay &overlay, kit::DrawContext &c, int width, int height);

// Where each line of a message goes, in the context's coordinates (y up).
struct PlacedLine
{
    int start = 0, length = 0;
    double x = 0, baseline = 0;
};
// Breaks the layout's text into lines of at most width - 20 and places them:
// each line centred between x = 20 and the right edge, the block centred on
// the height. No line for an empty text or a width too narrow.
std::vector<PlacedLine> placeLines(kit::TextLayout &layout, int width, int height);

} // namespace DrawCode

} // namespace vellary
