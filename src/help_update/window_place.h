#pragma once
// Where a new about box, check-for-updates dialog or update window appears:
// centred across the screen, a third of the way down.

#include "platform.h"
#include "window.h"

#include <algorithm>

namespace vellary {

inline void placeNewWindow(kit::Window &window)
{
    const QSize screen = window.platform().availableScreenSize();
    window.setLeft(std::max(0, (screen.width() - window.width()) / 2));
    window.setTop(std::max(0, (screen.height() - window.height()) / 3));
}

} // namespace vellary
