/*
 * Sets up the status item and the menu it offers. The constructor only routes clicks on the item
 * to the debug log; setUpMenu creates the menu, shows the title and then hands over the entries.
 * statusMenu builds six titled entries whose actions capture the App by reference, so the App has
 * to outlive the menu; each command forwards to the core, the clock or a window.
 */
#include "status_item.h"

#include "app.h"
#include "log_window.h"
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
    using namespace statusCommands;
    return {
        {QStringLiteral("Thank You"), [&app] { thankYou(app); }},
        {QStringLiteral("    Start Clock"), [&app] { startClock(app); }},
        {QStringLiteral("    Stop Clock"), [&app] { stopClock(app); }},
        {QStringLiteral("    Postpone Break"), [&app] { postponeBreak(app); }},
        {QStringLiteral("Time and Settings"), [&app] { showTimeAndSettings(app); }},
        {QStringLiteral("Show Log"), [&app] { showLog(app); }},
    };
}

namespace statusCommands {

void thankYou(App &app) { app.clock().thankYou(); }

void startClock(App &app) { app.core().startClock(); }

void stopClock(App &app) { app.core().stopClock(); }

void postponeBreak(App &app) { app.clock().postpone(); }

void showTimeAndSettings(App &app)
{
    app.core().overlay().hide();
    app.controlPanel().show();
}

void showLog(App &app)
{
    ProjectList &projects = app.projectList();
    if (projects.currentProject().isEmpty()) {
        // With no current project no log window is made; the user is only told.
        app.platform().messageBox(QStringLiteral("First, choose a project!"));
        return;
    }
    LogWindow &log = app.logWindow();
    // The top is set before placeOnScreen, so the window is judged at the place it will be shown;
    // the scroll and the focus come after show.
    log.setTop(LogWindow::ShownTop);
    log.placeOnScreen();
    log.show();
    log.scrollToEnd();
    log.entryDate->setFocus();
}

} // namespace statusCommands
} // namespace vellary
