#include "screens.h"

#include <algorithm>
#include <cstdint>

namespace kit {

namespace {

// A rectangle as half-open ranges [x1, x2) x [y1, y2), wide enough that no
// stored place can overflow it.
struct Box
{
    std::int64_t x1, y1, x2, y2;
    bool empty() const { return x1 >= x2 || y1 >= y2; }
    std::int64_t width() const { return x2 - x1; }
    std::int64_t height() const { return y2 - y1; }
};

Box boxOf(const QRect &r) { return {r.x(), r.y(), std::int64_t(r.x()) + r.width(), std::int64_t(r.y()) + r.height()}; }

Box overlap(const Box &a, const Box &b)
{
    return {std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2)};
}

std::int64_t area(const Box &b) { return b.empty() ? 0 : b.width() * b.height(); }

// Whether the screens together cover the whole window: what is left of the
// window after each screen is taken away is nothing.
bool covered(const Box &window, const std::vector<Box> &screens)
{
    std::vector<Box> left{window};
    for (const Box &s : screens) {
        std::vector<Box> rest;
        for (const Box &p : left) {
            const Box o = overlap(p, s);
            if (o.empty()) {
                rest.push_back(p);
                continue;
            }
            // The parts of p above, below, left and right of the screen.
            for (const Box &part : {Box{p.x1, p.y1, p.x2, o.y1}, Box{p.x1, o.y2, p.x2, p.y2},
                                    Box{p.x1, o.y1, o.x1, o.y2}, Box{o.x2, o.y1, p.x2, o.y2}})
                if (!part.empty())
                    rest.push_back(part);
        }
        left = std::move(rest);
    }
    return left.empty();
}

// How far apart two boxes are, squared; 0 when they touch or overlap.
std::int64_t distance2(const Box &a, const Box &b)
{
    const std::int64_t dx = std::max<std::int64_t>({0, b.x1 - a.x2, a.x1 - b.x2});
    const std::int64_t dy = std::max<std::int64_t>({0, b.y1 - a.y2, a.y1 - b.y2});
    // A place far off every screen is far enough at a billion pixels.
    const std::int64_t cx = std::min<std::int64_t>(dx, 1'000'000'000);
    const std::int64_t cy = std::min<std::int64_t>(dy, 1'000'000'000);
    return cx * cx + cy * cy;
}

// The start of a range of the given length moved by as little as possible to
// lie within [lo, hi); at lo when it is longer than that.
std::int64_t clampInto(std::int64_t start, std::int64_t length, std::int64_t lo, std::int64_t hi)
{
    if (length >= hi - lo)
        return lo;
    return std::clamp(start, lo, hi - length);
}

} // namespace

QPoint placeOnScreens(const QPoint &content, const QSize &size, const QMargins &frame,
                      const std::vector<QRect> &screens)
{
    std::vector<Box> usable;
    for (const QRect &s : screens)
        if (!s.isEmpty())
            usable.push_back(boxOf(s));
    const Box window{std::int64_t(content.x()) - frame.left(), std::int64_t(content.y()) - frame.top(),
                     std::int64_t(content.x()) + size.width() + frame.right(),
                     std::int64_t(content.y()) + size.height() + frame.bottom()};
    if (usable.empty() || window.empty() || covered(window, usable))
        return content;

    const Box *best = &usable.front();
    std::int64_t bestArea = -1;
    std::int64_t bestDistance = 0;
    for (const Box &s : usable) {
        const std::int64_t a = area(overlap(window, s));
        const std::int64_t d = distance2(window, s);
        if (a > bestArea || (a == 0 && bestArea == 0 && d < bestDistance)) {
            best = &s;
            bestArea = a;
            bestDistance = d;
        }
    }
    const std::int64_t x = clampInto(window.x1, window.width(), best->x1, best->x2);
    const std::int64_t y = clampInto(window.y1, window.height(), best->y1, best->y2);
    return {int(x + frame.left()), int(y + frame.top())};
}

} // namespace kit
