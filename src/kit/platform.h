#pragma once
// The services that Vellary takes from the desktop. The application object
// holds one Platform: the Qt one in the real application, a headless one with
// a virtual clock in the tests.

#include "messagedialog.h"
#include "network.h"
#include "timer.h"

#include <QDateTime>
#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>
#include <memory>
#include <vector>

namespace kit {

class Window;
class StatusItem;
class VeilWindow;
class PageGraphics;
struct PrintDialogResult;

// A sound loaded once and played without waiting for it to finish.
class Sound
{
public:
    virtual ~Sound() = default;
    virtual void play() = 0;
};

class Platform
{
public:
    virtual ~Platform() = default;

    // The current local date and time: the wall clock, which the user or
    // the system may set back or forward, in the desktop's zone.
    virtual QDateTime now() const = 0;
    // Milliseconds on a clock of elapsed time: it only moves forward, and
    // keeps counting while the computer sleeps; its zero is arbitrary.
    virtual qint64 elapsedMs() const = 0;
    virtual TimerEngine &timers() = 0;

    // A modal message box with one text and an OK button.
    virtual void messageBox(const QString &text) = 0;
    // A modal Yes/No box with a caution icon and No as the default button;
    // Yes only when the user chose Yes.
    enum class Answer { Yes, No };
    virtual Answer askYesNo(const QString &text) = 0;

    // The system's debug log.
    virtual void debugLog(const QString &line) = 0;

    // The usable size of the main screen, in pixels.
    virtual QSize availableScreenSize() const = 0;
    // The usable area of each screen (without the desktop's panels and
    // docks), in the coordinates of window tops and lefts; the main screen
    // first.
    virtual std::vector<QRect> screenAreas() const = 0;
    // How far the window as the user sees it reaches beyond its content area
    // on each side: its menu bar and, once the desktop has drawn them, its
    // title bar and borders.
    virtual QMargins windowFrame(const Window &window) const = 0;

    // The folder of the preferences and the data files, made when missing;
    // empty when it cannot be had.
    virtual QString preferencesFolder() = 0;
    // Why preferencesFolder() is empty, for the user.
    virtual QString preferencesFolderError() const { return {}; }

    // A sound of the application's own resources, or nothing.
    virtual std::unique_ptr<Sound> loadSound(const QString &resourceName) = 0;

    // The view of a window, made once when the window's controls exist.
    virtual void attachWindow(Window &window) = 0;
    // The status item's place on the desktop.
    virtual void attachStatusItem(StatusItem &item) = 0;
    // A new veil window, not yet made.
    virtual std::unique_ptr<VeilWindow> newVeilWindow() = 0;

    // Ends the event loop with an exit code.
    virtual void quit(int exitCode) = 0;

    // Runs a modal loop until the window has closed.
    virtual void runModal(Window &window) = 0;

    // The print dialog, for pages in landscape or portrait: the graphics of
    // the job to draw, or none when the user cancels or printing is not
    // available (with the reason). The job is printed when the graphics are
    // released.
    virtual PrintDialogResult openPrintDialog(bool landscape) = 0;

    // A new HTTP client socket, not yet asking.
    virtual std::unique_ptr<HTTPSocket> newHTTPSocket() = 0;
    // Hands an address to the desktop: a web address to the browser, a
    // mailto: address to the mail program. Returns at once.
    virtual void showURL(const QString &address) = 0;
    // The system alert sound.
    virtual void beep() = 0;
    // Shows the dialog modally and tells which of its buttons was pressed.
    virtual MessageDialog::Answer showMessageDialog(const MessageDialog &dialog) = 0;
};

} // namespace kit
