#include "app.h"

#include "about_box.h"
#include "check_for_updates_dialog.h"
#include "help_window.h"
#include "log_window.h"
#include "status_item.h"
#include "update_window.h"
#include "control_panel.h"

namespace vellary {

// The status item shows the status title and whether the clock runs.
App::App(kit::Platform &platform) : core_(platform)
{
    core_.statusTitle().observers().add([this] {
        if (statusItem_)
            statusItem_->setTitle(core_.statusTitle().text());
    });
    core_.clock().observers().add([this](Clock::Change change) {
        if (statusItem_ && change == Clock::Change::Running)
            statusItem_->setRunning(core_.clock().running());
    });
}

App::~App()
{
    // The windows hold timers and controls that reach the shared state; they
    // go first.
    updateWindow_.reset();
    checkForUpdatesDialog_.reset();
    aboutBox_.reset();
    helpWindow_.reset();
    logWindow_.reset();
    controlPanel_.reset();
}

void App::launch()
{
    core_.launch();

    statusItem_ = std::make_unique<StatusItem>(platform());
    platform().attachStatusItem(*statusItem_);
    statusItem_->setUpMenu(statusMenu(*this), core_.statusTitle().text());
    statusItem_->setRunning(core_.clock().running());

    controlPanel().show();

    LogWindow &parked = logWindow();
    parked.setTop(LogWindow::ParkedTop);
    parked.setLeft(70);
    parked.show();

    controlPanel().show();
}

void App::enableMenuItems()
{
    for (const char *name : {"showHelp", "about"})
        if (kit::MenuItem *item = controlPanelMenuBar().find(QString::fromLatin1(name)))
            item->setEnabled(true);
}

bool App::checkForUpdateNow()
{
    checkForUpdatesDialog().show();
    return false;
}

namespace {

kit::MenuBar &menuBarOnFirstUse(std::unique_ptr<kit::MenuBar> &bar, std::span<const kit::MenuLine> design)
{
    if (!bar)
        bar = kit::MenuBar::fromDesign(design);
    return *bar;
}

// A single window, made on first use. The slot holds the new window before
// it is built, so that its building reaches this same window.
template <class W, class... Args>
W &madeOnFirstUse(std::unique_ptr<W> &slot, Args &&...args)
{
    if (!slot) {
        slot = std::make_unique<W>(std::forward<Args>(args)...);
        slot->construct();
    }
    return *slot;
}

// A window that the user or the program closes: the open one, or a new one
// in place of a closed one.
template <class W, class... Args>
W &openOrMake(std::unique_ptr<W> &slot, Args &&...args)
{
    if (slot && slot->isClosed())
        slot.reset();
    return madeOnFirstUse(slot, std::forward<Args>(args)...);
}

} // namespace

kit::MenuBar &App::controlPanelMenuBar() { return menuBarOnFirstUse(controlPanelMenuBar_, controlPanelMenuDesign); }
kit::MenuBar &App::logWindowMenuBar() { return menuBarOnFirstUse(logWindowMenuBar_, logWindowMenuDesign); }
kit::MenuBar &App::helpWindowMenuBar() { return menuBarOnFirstUse(helpWindowMenuBar_, helpWindowMenuDesign); }

ControlPanel &App::controlPanel()
{
    if (controlPanel_)
        return *controlPanel_;
    ControlPanel::Links links{
        [this]() -> LogWindow & { return logWindow(); },
        [this]() -> HelpWindow & { return helpWindow(); },
        [this]() -> AboutBox & { return aboutBox(); },
        [this] { return checkForUpdateNow(); },
        [this] { enableMenuItems(); },
        [this](int exitCode) { quit(exitCode); },
    };
    return madeOnFirstUse(controlPanel_, core_, controlPanelMenuBar(), std::move(links));
}

LogWindow &App::logWindow()
{
    if (logWindow_)
        return *logWindow_;
    LogWindow::Links links{
        [this] { controlPanel().show(); },
        [this] { controlPanel().saveSettings(); },
    };
    return madeOnFirstUse(logWindow_, core_, logWindowMenuBar(), std::move(links));
}

HelpWindow &App::helpWindow() { return openOrMake(helpWindow_, platform(), helpWindowMenuBar()); }
AboutBox &App::aboutBox() { return openOrMake(aboutBox_, platform()); }
CheckForUpdatesDialog &App::checkForUpdatesDialog()
{
    return openOrMake(checkForUpdatesDialog_, platform(), [this] { updateWindow().showModal(); });
}
UpdateWindow &App::updateWindow()
{
    return openOrMake(updateWindow_, platform(), [this] {
        // The dialog that started the check goes; the check never makes it
        // again.
        if (hasCheckForUpdatesDialog())
            checkForUpdatesDialog().close();
    });
}

bool App::hasHelpWindow() const { return helpWindow_ && !helpWindow_->isClosed(); }
bool App::hasAboutBox() const { return aboutBox_ && !aboutBox_->isClosed(); }
bool App::hasCheckForUpdatesDialog() const { return checkForUpdatesDialog_ && !checkForUpdatesDialog_->isClosed(); }
bool App::hasUpdateWindow() const { return updateWindow_ && !updateWindow_->isClosed(); }

void App::quit(int exitCode)
{
    if (quitAsked_)
        return;
    quitAsked_ = true;
    platform().quit(core_.files().unsavedAtSessionEnd() ? 1 : exitCode);
}

void App::endSession()
{
    if (quitAsked_)
        return;
    core_.files().sessionEnds();
    if (!controlPanel_) {
        // The launch has not made the control panel yet: the settings have
        // only been read, and there is nothing to save.
        quit(0);
    } else if (controlPanel_->isClosing()) {
        // The user's close is under way; it only waits in the message that
        // the settings could not be saved.
        core_.files().setUnsavedAtSessionEnd();
        quit(1);
    } else {
        controlPanel_->userClose();
    }
}

} // namespace vellary
