#include "break_overlay.h"

namespace vellary {

BreakOverlay::BreakOverlay(std::unique_ptr<kit::OverlayWindow> window) : window_(std::move(window))
{
    window_->onBoundsChanged = [this] { WindowBoundsChanged(); };
}

int BreakOverlay::Create(int left, int top, int width, int height) { return window_->create(left, top, width, height); }

void BreakOverlay::drawwindow()
{
    kit::DrawContext &c = window_->context();
    DrawCode::Draw(*this, c, window_->width(), window_->height());
    c.flush();
    window_->flush();
}

void BreakOverlay::showText(const QString &text)
{
    message_ = text;
    Show();
    drawwindow();
}

void BreakOverlay::hideText()
{
    Hide();
    message_.clear();
}

void BreakOverlay::setScreen(std::int32_t width, std::int32_t height)
{
    screenWidth_ = width;
    screenHeight_ = height;
}

namespace DrawCode {

std::vector<PlacedLine> placeLines(kit::TextLayout &layout, int width, int height)
{
    struct Measured
    {
        int end;
        std::int32_t height;
        std::int32_t slack;
        double descent;
    };
    std::vector<Measured> lines;
    const double lw = double(width) - 20.0;
    const int length = layout.length();
    int start = 0;
    while (start < length) {
        const int e = layout.breakLine(start, lw);
        if (e <= start)
            break;
        const kit::TextLayout::Metrics m = layout.measureText(start, e - start);
        lines.push_back({e, std::int32_t(m.ascent + m.descent), std::int32_t(lw - m.after), m.descent});
        start = e;
    }
    std::vector<PlacedLine> placed;
    if (lines.empty())
        return placed;
    const double descent = lines.back().descent;
    const auto n = double(lines.size());
    double y = (double(lines.front().height) * n + double(height)) / 2.0;
    int prev = 0;
    for (const Measured &line : lines) {
        PlacedLine p;
        p.start = prev;
        p.length = line.end - prev;
        p.x = 20.0 + double(std::int32_t(double(line.slack) / 2.0));
        p.baseline = y + descent - double(line.height) / 2.0;
        placed.push_back(p);
        y -= double(line.height);
        prev = line.end;
    }
    return placed;
}

void Draw(BreakOverlay &breakOverlay, kit::DrawContext &c, int width, int height)
{
    kit::OverlayWindow &overlay = breakOverlay.window();
    const int W = overlay.width();
    const int H = overlay.height();
    kit::DrawContext &veil = overlay.context();
    const QRectF all(0, 0, W, H);
    veil.clearRect(all);
    veil.setFillColor(Veil);
    veil.fillRect(all);
    veil.flush();

    const kit::Rgba black{0, 0, 0, 1};
    c.setFillColor(black);
    c.setStrokeColor(black);
    std::unique_ptr<kit::TextLayout> layout =
        overlay.layoutText(breakOverlay.message(), double(breakOverlay.scale()) * 20.0, true);
    if (!layout)
        return;
    for (const PlacedLine &line : placeLines(*layout, width, height))
        layout->drawText(c, line.start, line.length, line.x, line.baseline);
}

} // namespace DrawCode
} // namespace vellary
