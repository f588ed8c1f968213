#pragma once
// The status item "◉Stopped" / "◉Running" (`MyCocoaStatusItemMBS`) and its
// six commands.

#include "module1.h"
#include "platform.h"
#include "statusitem.h"

#include <vector>

namespace vellary {

class App;

class StatusItem : public kit::StatusItem
{
public:
    explicit StatusItem(kit::Platform &platform) : platform_(platform) {}

protected:
    // Clicks on the item itself are only written to the debug log.
    void DoubleAction() override;
    void Action() override;

private:
    kit::Platform &platform_;
};

// The six commands of the status menu.
namespace StatusCommands {
void ThankYou(App &app);
void StartClock(App &app);
void StopClock(App &app);
void PostponeBreak(App &app);
void TimeAndSettings(App &app);
void ShowLog(App &app);
} // namespace StatusCommands

// The status menu in order, tags 1 to 6: each command's exact title and
// action.
std::vector<StatusCommand> statusCommands(App &app);

} // namespace vellary
