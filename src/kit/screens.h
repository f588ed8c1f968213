#pragma once
// Where a window goes so that the user can see and reach it, whatever place
// was stored for it and whatever screens the desktop has now.

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

namespace kit {

// The new left and top of a window's content area. The window as the user
// sees it is the content area of the given size at the given place, grown by
// its frame (menu bar, title bar, borders) on each side. It stays exactly
// where it is when it lies wholly within the screens' usable areas, also when
// it spans two screens side by side. Otherwise it is moved by as little as
// possible to lie wholly on one screen: the one it overlaps most, or the
// nearest one when it overlaps none. A window larger than that screen is put
// at the screen's left or top edge, so that its title bar and menu bar can be
// reached. With no screens known the place is kept.
QPoint placeOnScreens(const QPoint &content, const QSize &size, const QMargins &frame,
                      const std::vector<QRect> &screens);

} // namespace kit
