#pragma once
// The application object `App`: it owns the core state, the status item, the
// break overlay and the windows, wires the windows to each other, and runs
// the launch in its fixed order. There is exactly one per run; tests make a
// fresh one each.

#include "core.h"
#include "maker_site.h"
#include "menu.h"
#include "version.h"

#include <QString>
#include <memory>

namespace vellary {

class ControlPanel;
class LogWindow;
class HelpWindow;
class AboutBox;
class CheckForUpdatesDialog;
class UpdateWindow;
class StatusItem;

class App
{
public:
    explicit App(kit::Platform &platform);
    ~App();
    App(const App &) = delete;
    App &operator=(const App &) = delete;

    kit::Platform &platform() const { return core_.platform(); }
    Core &core() { return core_; }
    Preferences &preferences() { return core_.preferences(); }
    ProjectList &projectList() { return core_.projectList(); }
    Clock &clock() { return core_.clock(); }

    // The launch: preferences, screen, overlay, status item, control panel and
    // log window, in that order.
    void launch();
    void enableMenuItems();
    // Check for Update > Check Now: shows the check-for-updates dialog, and
    // answers false (not marked handled).
    bool checkForUpdateNow();

    // The single windows, made on first use. While a window is being made,
    // these hand out that same window.
    ControlPanel &controlPanel();
    LogWindow &logWindow();
    bool hasControlPanel() const { return controlPanel_ != nullptr; }
    bool hasLogWindow() const { return logWindow_ != nullptr; }
    // The help window that is open, or a new one, which shows at once; a
    // help window that has closed is let go then.
    HelpWindow &helpWindow();
    // Whether a help window is open.
    bool hasHelpWindow() const;
    // The windows that can be closed: the open one, or a new one when there
    // is none or the last one was closed.
    AboutBox &aboutBox();
    CheckForUpdatesDialog &checkForUpdatesDialog();
    UpdateWindow &updateWindow();
    // Whether such a window is open now.
    bool hasAboutBox() const;
    bool hasCheckForUpdatesDialog() const;
    bool hasUpdateWindow() const;

    // The single instances of the menu bars of the control panel, the log
    // window and the help window, each made from its menu design on first use.
    kit::MenuBar &controlPanelMenuBar();
    kit::MenuBar &logWindowMenuBar();
    kit::MenuBar &helpWindowMenuBar();

    // The status item, made at launch; nothing before.
    StatusItem *statusItem() const { return statusItem_.get(); }

    // The alert sound, loaded on the first call; nothing when it cannot be.
    kit::Sound *alertSound() { return core_.alertSound(); }

    // Version of this build.
    static QString shortVersion() { return QString::fromLatin1(version::Short); }
    static QString longVersion() { return QString::fromLatin1(version::Long); }

    // The maker's web site.
    static QString homePage() { return makerSite::homePage(); }
    static QString updateFeedURL() { return makerSite::updateFeedURL(); }
    static QString downloadPage() { return makerSite::downloadPage(); }
    static QString authorMail() { return makerSite::authorMail(); }

    // Closing the control panel: the preferences are saved and the
    // application quits with status 0. Only the first quit counts.
    void quit(int exitCode);

    // A signal or the end of the desktop session asks the program to end.
    // Nobody may be there to answer a message box: the control panel closes
    // as when the user closes it, but a file that cannot be saved is told to
    // the debug log, and the program then quits with status 1. Asked again
    // while the user's own close waits in its message that the settings
    // could not be saved, it quits at once with status 1; asked again
    // otherwise, it does nothing more.
    void endSession();

private:
    Core core_;
    std::unique_ptr<StatusItem> statusItem_;
    std::unique_ptr<ControlPanel> controlPanel_;
    std::unique_ptr<LogWindow> logWindow_;
    std::unique_ptr<HelpWindow> helpWindow_;
    std::unique_ptr<AboutBox> aboutBox_;
    std::unique_ptr<CheckForUpdatesDialog> checkForUpdatesDialog_;
    std::unique_ptr<UpdateWindow> updateWindow_;
    std::unique_ptr<kit::MenuBar> controlPanelMenuBar_, logWindowMenuBar_, helpWindowMenuBar_;
    bool quitAsked_ = false;
};

} // namespace vellary
