#pragma once
// The status item "◉Stopped" / "◉Running" and its six commands.

#include "statusitem.h"

namespace vellary {

class App;

class StatusItem : public kit::StatusItem
{
public:
    explicit StatusItem(App &app) : app_(app) {}

protected:
    void DoubleAction() override;
    void Action() override;

private:
    App &app_;
};

class StatusCommandItem : public kit::StatusMenuItem
{
public:
    StatusCommandItem(App &app, QString title, QString key)
        : StatusMenuItem(std::move(title), std::move(key)), app_(app)
    {}
    // Runs the command of the item's tag.
    void Action() override;

private:
    App &app_;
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

} // namespace vellary
