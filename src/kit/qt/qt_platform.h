#pragma once
// The desktop platform of the real application: Qt widgets, the tray, the
// veil window, libcanberra sound and QTimers. It needs a QApplication.

#include "platform.h"
#include "printing.h"
#include "qt_modules.h"
#include "qt_timers.h"

#include <QString>
#include <memory>
#include <vector>

class QWidget;

namespace kit::qt {

class WindowView;
class StatusView;
class SoundPlayer;

class QtPlatform : public Platform
{
public:
    // The HTTP client and printing come from the modules of this folder.
    explicit QtPlatform(ModuleFolder modules = ModuleFolder());
    ~QtPlatform() override;
    QtPlatform(const QtPlatform &) = delete;
    QtPlatform &operator=(const QtPlatform &) = delete;

    QDateTime now() const override;
    qint64 elapsedMs() const override;
    TimerEngine &timers() override { return timers_; }
    void messageBox(const QString &text) override;
    Answer askYesNo(const QString &text) override;
    void debugLog(const QString &line) override;
    QSize availableScreenSize() const override;
    std::vector<QRect> screenAreas() const override;
    QMargins windowFrame(const Window &window) const override;
    QString preferencesFolder() override;
    QString preferencesFolderError() const override { return folderError_; }
    std::unique_ptr<Sound> loadSound(const QString &resourceName) override;
    void attachWindow(Window &window) override;
    void attachStatusItem(StatusItem &item) override;
    std::unique_ptr<VeilWindow> newVeilWindow() override;
    void quit(int exitCode) override;
    void runModal(Window &window) override;
    std::unique_ptr<HTTPSocket> newHTTPSocket() override;
    void showURL(const QString &address) override;
    void beep() override;
    MessageDialog::Answer showMessageDialog(const MessageDialog &dialog) override;

    // Whether quit() was called, and with which code: a quit asked for before
    // the event loop runs must still end the program.
    bool quitRequested() const { return quitRequested_; }
    int exitCode() const { return exitCode_; }

    // The view of an attached window, made now if it is not yet; nothing for
    // a window that is not attached. A window gets its view, with all its
    // widgets, when it first comes on screen or when anything asks for it:
    // the log window, made at launch and kept out of sight until Show Log,
    // costs the launch nothing.
    WindowView *viewOf(const Window &window) const;
    StatusView *statusView() const { return status_.get(); }
    const SoundPlayer *soundPlayer() const { return player_.get(); }

    // The print dialog, or with printToFile set (by tests) a PDF file of
    // that path without a dialog. Printing is not available when its module
    // cannot be loaded.
    PrintDialogResult openPrintDialog(bool landscape) override;
    QString printToFile;

    // The folder that preferencesFolder() uses: the user's configuration
    // folder ($XDG_CONFIG_HOME when it is an absolute path, else ~/.config)
    // followed by "vellary".
    static QString defaultPreferencesFolder();
    // Makes the folder when missing; empty with the reason when it cannot be
    // used.
    static QString usableFolder(const QString &path, QString *error);

private:
    // The window that a message box belongs to: the active one, else the
    // last of ours on screen.
    QWidget *dialogParent() const;
    WindowView *makeView(Window &window, bool bringForward) const;
    void forgetView(const Window &window) const;

    ModuleFolder modules_;
    QtTimerEngine timers_;
    // Made on first need, also from the queries that need them.
    mutable std::vector<std::unique_ptr<WindowView>> views_;
    // The attached windows that have no view yet, each with the connections
    // (held by the object) that make it when the window comes on screen.
    struct Waiting
    {
        Window *window;
        std::unique_ptr<QObject> connections;
        bool lookPosted = false;
        bool bringForward = false;
    };
    mutable std::vector<Waiting> waiting_;
    Waiting *waitingFor(const Window &window) const;
    // Makes the view on the next turn of the event loop if the window is on
    // screen then.
    void lookLater(Window &window, bool showRequested) const;
    std::unique_ptr<StatusView> status_;
    std::shared_ptr<SoundPlayer> player_;
    QString folderError_;
    bool quitRequested_ = false;
    int exitCode_ = 0;
};

} // namespace kit::qt
