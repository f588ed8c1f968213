// Where a window with a stored place goes on the screens the desktop has now:
// kept exactly where it can be seen whole, else moved the least distance onto
// one screen.

#include "screens.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

using kit::placeOnScreens;

const QRect Laptop(0, 0, 1440, 900);
// A laptop with a panel of 28 pixels along its top.
const QRect LaptopUnderPanel(0, 28, 1440, 872);
// A second screen to the right of the laptop, taller and lower.
const QRect RightScreen(1440, 0, 1920, 1200);
// The control panel: 293 x 240 content under a menu bar of 22 pixels.
const QSize Panel(293, 240);
const QMargins MenuBar(0, 22, 0, 0);
constexpr int Max = std::numeric_limits<int>::max();
constexpr int Min = std::numeric_limits<int>::min();

TEST(PlaceOnScreens, KeepsAWindowSeenWholeAndMovesTheOthersTheLeastDistance)
{
    struct Case
    {
        const char *why;
        QPoint stored;
        QSize size;
        QMargins frame;
        std::vector<QRect> screens;
        QPoint placed;
    };
    const std::vector<Case> cases{
        {"seen whole: kept", {150, 150}, Panel, MenuBar, {Laptop}, {150, 150}},
        {"touching every edge: kept", {0, 22}, {1440, 878}, MenuBar, {Laptop}, {0, 22}},
        {"off to the right and below", {5000, 5000}, Panel, MenuBar, {Laptop}, {1440 - 293, 900 - 240}},
        {"off to the right only", {1500, 300}, Panel, MenuBar, {Laptop}, {1147, 300}},
        {"off below only", {300, 950}, Panel, MenuBar, {Laptop}, {300, 660}},
        {"off to the left", {-400, 300}, Panel, MenuBar, {Laptop}, {0, 300}},
        {"off the top", {300, -500}, Panel, MenuBar, {Laptop}, {300, 22}},
        {"partly off the right edge", {1300, 300}, Panel, MenuBar, {Laptop}, {1147, 300}},
        {"partly off the bottom edge", {300, 800}, Panel, MenuBar, {Laptop}, {300, 660}},
        {"the menu bar above the top edge", {300, 10}, Panel, MenuBar, {Laptop}, {300, 22}},
        {"the menu bar under the desktop's panel", {300, 40}, Panel, MenuBar, {LaptopUnderPanel}, {300, 50}},
        {"the title bar and borders count when known", {0, 0}, Panel, {4, 52, 4, 4}, {Laptop}, {4, 52}},
        {"the bottom border counts", {300, 656}, Panel, {4, 52, 4, 4}, {Laptop}, {300, 656}},
        {"the bottom border pushes it up", {300, 657}, Panel, {4, 52, 4, 4}, {Laptop}, {300, 656}},
        {"wider than the screen: at its left edge", {-50, 100}, {700, 520}, MenuBar, {QRect(0, 0, 640, 480)}, {0, 22}},
        {"taller than the screen, off below: at its top edge",
         {10, 2000},
         {293, 600},
         MenuBar,
         {QRect(0, 0, 800, 400)},
         {10, 22}},
        {"on the second screen: kept", {2000, 900}, Panel, MenuBar, {Laptop, RightScreen}, {2000, 900}},
        {"across both screens: kept", {1300, 300}, Panel, MenuBar, {Laptop, RightScreen}, {1300, 300}},
        {"across both, but below the shorter one: onto the one it overlaps most",
         {1300, 800},
         Panel,
         MenuBar,
         {Laptop, RightScreen},
         {1440, 800}},
        {"off to the right of the second screen",
         {5000, 5000},
         Panel,
         MenuBar,
         {Laptop, RightScreen},
         {3360 - 293, 1200 - 240}},
        {"off to the left of both: the nearer screen", {-5000, 100}, Panel, MenuBar, {Laptop, RightScreen}, {0, 100}},
        {"a main screen that does not start at 0",
         {100, 100},
         Panel,
         MenuBar,
         {QRect(1920, 0, 1440, 900)},
         {1920, 100}},
        {"no screens known: kept", {5000, 5000}, Panel, MenuBar, {}, {5000, 5000}},
        {"an empty screen is no screen", {5000, 5000}, Panel, MenuBar, {QRect(0, 0, 0, 0), Laptop}, {1147, 660}},
        {"the largest place there is", {Max, Max}, Panel, MenuBar, {Laptop}, {1147, 660}},
        {"the smallest place there is", {Min, Min}, Panel, MenuBar, {Laptop}, {0, 22}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(placeOnScreens(c.stored, c.size, c.frame, c.screens), c.placed) << c.why;
}

TEST(PlaceOnScreens, APlaceOnceCorrectedIsKeptAfterwards)
{
    // The corrected place is saved and read back at the next launch: it must
    // not move again.
    const std::vector<QRect> screens{Laptop, RightScreen};
    for (const QPoint stored : {QPoint(5000, 5000), QPoint(-5000, -5000), QPoint(1300, 800), QPoint(700, -30)}) {
        const QPoint once = placeOnScreens(stored, Panel, MenuBar, screens);
        EXPECT_EQ(placeOnScreens(once, Panel, MenuBar, screens), once) << stored.x() << "," << stored.y();
    }
}

} // namespace
