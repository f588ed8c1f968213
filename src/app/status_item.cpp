#include "status_item.h"

#include "app.h"
#include "log_window.h"
#include "text.h"
#include "control_panel.h"

namespace vellary {

namespace {

// A status menu item that runs its command.
class StatusCommandItem : public kit::StatusMenuItem
{
public:
    StatusCommandItem(const StatusCommand &command, int itemTag)
        : StatusMenuItem(command.title, QString()), action_(command.action)
    {
        tag = itemTag;
    }
    void Action() override { action_(); }

private:
    std::function<void()> action_;
};

} // namespace

void StatusItem::setUpMenu(const std::vector<StatusCommand> &commands, const QString &title)
{
    createMenu(-1.0);
    setTitle(title);
    setHighlightMode(true);
    std::vector<kit::StatusMenuItem *> menu;
    int tag = 0;
    for (const StatusCommand &command : commands) {
        auto item = std::make_unique<StatusCommandItem>(command, ++tag);
        item->enabled = true;
        menu.push_back(item.get());
        menuItems_.push_back(std::move(item));
    }
    setMenu(std::move(menu));
}

void StatusItem::DoubleAction() { platform_.debugLog(QStringLiteral("Statusitem.DoubleAction")); }

void StatusItem::Action() { platform_.debugLog(QStringLiteral("Statusitem.Action")); }

std::vector<StatusCommand> statusCommands(App &app)
{
    using Command = void (*)(App &);
    static const std::pair<const char *, Command> table[] = {
        {"Thank You", StatusCommands::ThankYou},
        {"    Start Clock", StatusCommands::StartClock},
        {"    Stop Clock", StatusCommands::StopClock},
        {"    Postpone Break", StatusCommands::PostponeBreak},
        {"Time and Settings", StatusCommands::TimeAndSettings},
        {"Show Log", StatusCommands::ShowLog},
    };
    std::vector<StatusCommand> commands;
    for (const auto &[title, action] : table)
        commands.push_back({QString::fromLatin1(title), [&app, action = action] { action(app); }});
    return commands;
}

namespace StatusCommands {

void ThankYou(App &app) { app.clock().thankYou(); }

void StartClock(App &app) { app.core().startClock(); }

void StopClock(App &app) { app.core().stopClock(); }

void PostponeBreak(App &app) { app.clock().postpone(); }

void TimeAndSettings(App &app)
{
    app.core().overlay().hide();
    app.controlPanel().show();
}

void ShowLog(App &app)
{
    ProjectList &projects = app.projectList();
    if (projects.currentProject().isEmpty()) {
        app.platform().messageBox(QStringLiteral("First, choose a project!"));
        return;
    }
    LogWindow &log = app.logWindow();
    log.setTop(LogWindow::ShownTop);
    log.placeOnScreen();
    log.show();
    log.scrollToEnd();
    log.entryDate->setFocus();
}

} // namespace StatusCommands
} // namespace vellary
