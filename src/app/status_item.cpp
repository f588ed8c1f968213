#include "status_item.h"

#include "app.h"
#include "log_window.h"
#include "text.h"
#include "control_panel.h"

namespace vellary {

StatusItem::StatusItem(kit::Platform &platform)
{
    onClick = [&platform] { platform.debugLog(QStringLiteral("Statusitem.Action")); };
    onDoubleClick = [&platform] { platform.debugLog(QStringLiteral("Statusitem.DoubleAction")); };
}

void StatusItem::setUpMenu(std::vector<kit::StatusMenuItem> menu, const QString &title)
{
    createMenu();
    setTitle(title);
    setMenu(std::move(menu));
}

std::vector<kit::StatusMenuItem> statusMenu(App &app)
{
    using namespace StatusCommands;
    return {
        {QStringLiteral("Thank You"), [&app] { ThankYou(app); }},
        {QStringLiteral("    Start Clock"), [&app] { StartClock(app); }},
        {QStringLiteral("    Stop Clock"), [&app] { StopClock(app); }},
        {QStringLiteral("    Postpone Break"), [&app] { PostponeBreak(app); }},
        {QStringLiteral("Time and Settings"), [&app] { TimeAndSettings(app); }},
        {QStringLiteral("Show Log"), [&app] { ShowLog(app); }},
    };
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
