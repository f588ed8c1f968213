#pragma once
// The status item "◉Stopped" / "◉Running" in the desktop's status area, and
// its six commands.

#include "platform.h"
#include "statusitem.h"

#include <QString>
#include <vector>

namespace vellary {

class App;

class StatusItem : public kit::StatusItem
{
public:
    // Clicks on the item itself are only written to the debug log.
    explicit StatusItem(kit::Platform &platform);

    // Puts the item into the status area with its menu, and shows the title.
    void setUpMenu(std::vector<kit::StatusMenuItem> menu, const QString &title);
};

// The six commands of the status menu.
namespace statusCommands {
void thankYou(App &app);
void startClock(App &app);
void stopClock(App &app);
void postponeBreak(App &app);
void showTimeAndSettings(App &app);
void showLog(App &app);
} // namespace statusCommands

// The status menu in order: each command's exact title and what it does.
std::vector<kit::StatusMenuItem> statusMenu(App &app);

} // namespace vellary
