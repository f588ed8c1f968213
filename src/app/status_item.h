#pragma once
// The status item "◉Stopped" / "◉Running" in the desktop's status area, and
// its six commands.

#include "platform.h"
#include "statusitem.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace vellary {

class App;

// One command of the status menu: its exact title and what it does.
struct StatusCommand
{
    QString title;
    std::function<void()> action;
};

class StatusItem : public kit::StatusItem
{
public:
    explicit StatusItem(kit::Platform &platform) : platform_(platform) {}

    // Makes the status menu of the commands, tagged 1 to 6 in order, and
    // shows the title.
    void setUpMenu(const std::vector<StatusCommand> &commands, const QString &title);

protected:
    // Clicks on the item itself are only written to the debug log.
    void DoubleAction() override;
    void Action() override;

private:
    kit::Platform &platform_;
    std::vector<std::unique_ptr<kit::StatusMenuItem>> menuItems_;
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
