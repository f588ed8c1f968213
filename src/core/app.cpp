#include "app.h"

#include "about_box.h"
#include "check_for_updates_dialog.h"
#include "update_window.h"
#include "break_overlay.h"
#include "help.h"
#include "log.h"
#include "status_item.h"
#include "window1.h"

#include "savefile.h"

#include <QDir>

namespace vellary {

App::App(kit::Platform &platform) : platform_(platform), module1_(*this), prefModule_(*this) {}

App::~App()
{
    // The windows hold timers and controls that reach the shared state; they
    // go first.
    updateWindow_.reset();
    selfTest_.reset();
    aboutBox_.reset();
    help_.reset();
    log_.reset();
    window1_.reset();
}

void App::Open()
{
    prefModule_.loadPrefs();

    const QSize screen = platform_.availableScreenSize();
    module1_.UserScreenWidth = screen.width();
    module1_.UserScreenHeight = screen.height();

    CreateWindow();
    module1_.Scale = std::int32_t(double(module1_.UserScreenWidth) / 340.0);
    module1_.w->Hide();

    module1_.statusItem_ = std::make_unique<StatusItem>(*this);
    module1_.e = module1_.statusItem_.get();
    platform_.attachStatusItem(*module1_.e);
    module1_.StatusString1 = QStringLiteral("\u25C9");
    module1_.setStatus(QStringLiteral("Stopped"));

    window1().show();

    Log &logWindow = log();
    logWindow.setTop(Log::ParkedTop);
    logWindow.setLeft(70);
    logWindow.show();

    window1().show();
}

void App::CreateWindow()
{
    module1_.overlay_ = std::make_unique<BreakOverlay>(*this, platform_.newOverlayWindow());
    module1_.w = module1_.overlay_.get();
    const int result = module1_.w->Create(0, 20, module1_.UserScreenWidth, module1_.UserScreenHeight + 20);
    if (result != 0)
        platform_.messageBox(QStringLiteral("Can't create overlay window!"));
    else
        module1_.w->Show();
}

void App::EnableMenuItems()
{
    for (const char *name : {"HelpShow", "VellaryHelpAbout"})
        if (kit::MenuItem *item = MenuBar1().find(QString::fromLatin1(name)))
            item->setEnabled(true);
}

namespace {

kit::MenuBar &madeOnFirstUse(std::unique_ptr<kit::MenuBar> &bar, std::span<const kit::MenuLine> design)
{
    if (!bar)
        bar = kit::MenuBar::fromDesign(design);
    return *bar;
}

} // namespace

kit::MenuBar &App::MenuBar1() { return madeOnFirstUse(menuBar1_, MenuBar1Design); }
kit::MenuBar &App::MenuBar2() { return madeOnFirstUse(menuBar2_, MenuBar2Design); }
kit::MenuBar &App::MenuBar4() { return madeOnFirstUse(menuBar4_, MenuBar4Design); }

bool App::_CheckforUpdateCheckNow_Action()
{
    selfTest().show();
    return false;
}

Window1 &App::window1()
{
    if (!window1_) {
        window1_ = std::make_unique<Window1>(*this);
        window1_->construct();
    }
    return *window1_;
}

Log &App::log()
{
    if (!log_) {
        log_ = std::make_unique<Log>(*this);
        log_->construct();
    }
    return *log_;
}

namespace {

// A window that the user or the program closes: the open one, or a new one
// in place of a closed one. The slot holds the new window before it is
// built, so that its building reaches this same window.
template <class W>
W &openOrMake(std::unique_ptr<W> &slot, App &app)
{
    if (!slot || slot->isClosed()) {
        slot.reset();
        slot = std::make_unique<W>(app);
        slot->construct();
    }
    return *slot;
}

} // namespace

AboutBox &App::aboutBox() { return openOrMake(aboutBox_, *this); }
CheckForUpdatesDialog &App::selfTest() { return openOrMake(selfTest_, *this); }
UpdateWindow &App::updateWindow() { return openOrMake(updateWindow_, *this); }
bool App::hasAboutBox() const { return aboutBox_ && !aboutBox_->isClosed(); }
bool App::hasSelfTest() const { return selfTest_ && !selfTest_->isClosed(); }
bool App::hasUpdateWindow() const { return updateWindow_ && !updateWindow_->isClosed(); }

Help &App::help() { return openOrMake(help_, *this); }

bool App::hasHelp() const { return help_ && !help_->isClosed(); }

kit::Sound *App::Laser()
{
    if (!laserLoaded_) {
        laserLoaded_ = true;
        laser_ = platform_.loadSound(QStringLiteral("Laser.wav"));
    }
    return laser_.get();
}

QString App::dataFilePath(const QString &fileName)
{
    if (!folderChecked_) {
        folderChecked_ = true;
        folder_ = platform_.preferencesFolder();
        if (!folder_.isEmpty())
            kit::removeLeftovers(folder_);
        if (folder_.isEmpty()) {
            QString why = platform_.preferencesFolderError();
            platform_.messageBox(
                QStringLiteral("Vellary cannot use its settings folder%1. It runs with the default "
                               "settings and saves nothing until it is restarted.")
                    .arg(why.isEmpty() ? QString() : QStringLiteral(" (") + why + QStringLiteral(")")));
        }
    }
    if (folder_.isEmpty())
        return {};
    return QDir(folder_).filePath(fileName);
}

bool App::save(const QString &fileName, const QString &path, const QStringList &lines)
{
    return reportSave(fileName, kit::saveLines(path, lines));
}

bool App::reportSave(const QString &fileName, const kit::SaveResult &result)
{
    if (!result.ok)
        tellUnsaved(QStringLiteral("Vellary could not save \"%1\": %2. The file keeps its previous content.")
                        .arg(fileName, result.error));
    return result.ok;
}

void App::tellNotSaved(const QString &fileName)
{
    tellUnsaved(QStringLiteral("Vellary did not save \"%1\": the file could not be read, and saving would replace it.")
                    .arg(fileName));
}

// Nobody answers a message box while the session ends: what was not saved
// then goes to the debug log, and the program ends with status 1.
void App::tellUnsaved(const QString &why)
{
    if (sessionEnding_) {
        unsavedAtSessionEnd_ = true;
        platform_.debugLog(why);
    } else {
        platform_.messageBox(why);
    }
}

void App::quit(int exitCode)
{
    if (quitAsked_)
        return;
    quitAsked_ = true;
    platform_.quit(unsavedAtSessionEnd_ ? 1 : exitCode);
}

void App::endSession()
{
    if (quitAsked_)
        return;
    sessionEnding_ = true;
    if (!window1_) {
        // The launch has not made the control panel yet: the settings have
        // only been read, and there is nothing to save.
        quit(0);
    } else if (window1_->isClosing()) {
        // The user's close is under way; it only waits in the message that
        // the settings could not be saved.
        unsavedAtSessionEnd_ = true;
        quit(1);
    } else {
        window1_->userClose();
    }
}

} // namespace vellary
