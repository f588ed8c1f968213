/*
 * Gives the kit its Qt desktop: clocks, message boxes, the preferences folder, sounds, HTTP
 * sockets, printing and window views. A window handed to attachWindow first waits without widgets
 * in waiting_; its change and show signals post one look for the next event-loop turn, and the
 * view is made only once the window wants to be on screen. viewOf can make that view at once when
 * a caller needs it. A destroyed window is dropped from whichever list holds it. Every dialog
 * first lets each view apply its pending changes, so the box appears above freshly shown windows.
 */
#include "qt_platform.h"

#include "qt_app_style.h"
#include "qt_base_folders.h"
#include "qt_listview.h"
#include "qt_network.h"
#include "qt_veil.h"
#include "qt_sound.h"
#include "qt_status.h"
#include "qt_style.h"
#include "qt_window.h"
#include "text.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <unistd.h>
#include <utility>

// The sound and the other resources live in a static library: their
// registration is pulled in by name.
static void initResources() { Q_INIT_RESOURCE(vellary); }

namespace kit::qt {

namespace {

// A message box lays out its whole text before it appears: a message that
// quotes a text of the files is shown within bounds, whoever built it.
QString shownMessage(const QString &text) { return kit::shownText(text, kit::ShownMessageChars); }

} // namespace

// Registers the resource bundle and installs the application style when the platform is made.
QtPlatform::QtPlatform(ModuleFolder modules) : modules_(std::move(modules))
{
    initResources();
    ApplicationStyle::install();
}

QtPlatform::~QtPlatform()
{
    // Views first: they still point at the models they draw.
    waiting_.clear();
    views_.clear();
    status_.reset();
}

QDateTime QtPlatform::now() const { return QDateTime::currentDateTime(); }

// The boot clock: a monotonic clock that, unlike CLOCK_MONOTONIC, goes on
// counting while the computer is suspended, as the wall clock does, so that
// a clock left running over a suspend counts that time too.
qint64 QtPlatform::elapsedMs() const
{
    // Worked example: tv_sec 12 and tv_nsec 345678901 give 12000 + 345 = 12345 ms; the
    // sub-millisecond rest is truncated.
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return qint64(now.tv_sec) * 1000 + qint64(now.tv_nsec) / 1000000;
}

// The parent is the active window, else the most recently made view that is visible, walking
// views_ from its end; with neither, the box has no parent.
QWidget *QtPlatform::dialogParent() const
{
    if (QWidget *active = QApplication::activeWindow())
        return active;
    for (auto it = views_.rbegin(); it != views_.rend(); ++it)
        if ((*it)->isVisible())
            return it->get();
    return nullptr;
}

void QtPlatform::messageBox(const QString &text)
{
    // A window shown just before the box appears first, behind the box.
    for (const auto &view : views_)
        view->applyPending();
    QMessageBox box(QMessageBox::Information, QStringLiteral("Vellary"), shownMessage(text), QMessageBox::Ok,
                    dialogParent());
    // Plain text, so angle brackets or ampersands in a quoted text are shown as they are and not
    // read as rich text.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

QtPlatform::Answer QtPlatform::askYesNo(const QString &text)
{
    for (const auto &view : views_)
        view->applyPending();
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Vellary"), shownMessage(text),
                    QMessageBox::Yes | QMessageBox::No, dialogParent());
    box.setTextFormat(Qt::PlainText);
    // No is both the default and the Escape answer, and any other way out of the box also counts
    // as No: only a press of Yes returns Yes.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

void QtPlatform::debugLog(const QString &line)
{
    // Logged at info level under the category vellary; noquote keeps the line without added
    // quotes.
    QMessageLogger(nullptr, 0, nullptr, "vellary").info().noquote() << line;
}

QSize QtPlatform::availableScreenSize() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry().size() : QSize();
}

std::vector<QRect> QtPlatform::screenAreas() const
{
    // Qt lists the primary screen first.
    std::vector<QRect> areas;
    // availableGeometry leaves out the panels and docks the desktop reserves on each screen.
    for (const QScreen *screen : QGuiApplication::screens())
        areas.push_back(screen->availableGeometry());
    return areas;
}

QMargins QtPlatform::windowFrame(const Window &window) const
{
    // viewOf may make the view of a waiting window so that its frame can be measured; a window
    // never attached gets zero margins.
    WindowView *view = viewOf(window);
    return view ? view->frameAroundContent() : QMargins();
}

QString QtPlatform::defaultPreferencesFolder() { return QDir(configHome()).filePath(QStringLiteral("vellary")); }

// Returns path itself only when it is, or can be made into, a folder the process may write and
// enter; otherwise an empty string with the reason in error. error is written on every path, so it
// must not be null; on success it is cleared.
QString QtPlatform::usableFolder(const QString &path, QString *error)
{
    if (path.isEmpty()) {
        *error = QStringLiteral("no configuration folder is known");
        return {};
    }
    const QFileInfo info(path);
    if (info.exists() && !info.isDir()) {
        *error = QStringLiteral("%1 is not a folder").arg(path);
        return {};
    }
    if (!info.exists()) {
        std::error_code ec;
        // Missing parent folders are made too; encodeName turns the path into the file system's
        // local encoding.
        std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(path).toStdString()), ec);
        if (ec) {
            *error = QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(ec.message()).toLower());
            return {};
        }
    }
    // Write and search permission are both needed to create files inside the folder.
    if (::access(QFile::encodeName(path).constData(), W_OK | X_OK) != 0) {
        *error = QStringLiteral("%1: permission denied").arg(path);
        return {};
    }
    error->clear();
    return path;
}

// folderError_ keeps the reason of the latest failure and is empty after a success.
QString QtPlatform::preferencesFolder() { return usableFolder(defaultPreferencesFolder(), &folderError_); }

std::unique_ptr<Sound> QtPlatform::loadSound(const QString &resourceName)
{
    // The player is started on the first sound and then handed to each sound loaded afterwards.
    if (!player_)
        player_ = startSoundPlayer();
    return loadResourceSound(resourceName, player_);
}

void QtPlatform::attachWindow(Window &window)
{
    // A window already waiting is left as it is; its signals are already connected.
    if (waitingFor(window))
        return;
    // List boxes have their rows measured even when the window already has a view, which then
    // needs no new connections.
    for (Control *control : window.controls())
        if (auto *list = qobject_cast<ListBox *>(control))
            ListView::measureRows(*list);
    for (const auto &view : views_)
        if (&view->window() == &window)
            return;
    // One context object holds all three connections, so deleting it cuts them together.
    auto connections = std::make_unique<QObject>();
    QObject::connect(&window, &Window::changed, connections.get(), [this, &window] { lookLater(window, false); });
    QObject::connect(&window, &Window::showRequested, connections.get(), [this, &window] { lookLater(window, true); });
    QObject::connect(&window, &QObject::destroyed, connections.get(), [this, &window] { forgetView(window); });
    waiting_.push_back({&window, std::move(connections)});
}

QtPlatform::Waiting *QtPlatform::waitingFor(const Window &window) const
{
    for (Waiting &w : waiting_)
        if (w.window == &window)
            return &w;
    return nullptr;
}

void QtPlatform::lookLater(Window &window, bool showRequested) const
{
    Waiting *waiting = waitingFor(window);
    if (!waiting)
        return;
    // Several changes in one turn post one look; a show request among them is kept in bringForward
    // until that look runs.
    waiting->bringForward = waiting->bringForward || showRequested;
    if (waiting->lookPosted)
        return;
    waiting->lookPosted = true;
    // On the next turn of the event loop, as a view applies a change: a
    // window that one handler shows and parks at once stays without widgets.
    QTimer::singleShot(0, waiting->connections.get(), [this, &window] {
        // Looked up again because the entry may have been erased in the meantime, by viewOf or
        // forgetView, before its deferred deletion took the timer with it.
        Waiting *w = waitingFor(window);
        if (!w)
            return;
        w->lookPosted = false;
        // Read and reset together, so a later look brings the window forward only when asked anew.
        const bool bringForward = std::exchange(w->bringForward, false);
        // A window that does not want to be on screen stays waiting; its next change posts another
        // look.
        if (WindowView::wantsOnScreen(window))
            makeView(window, bringForward);
    });
}

// Moves the window from waiting_ to views_ and returns its new view.
WindowView *QtPlatform::makeView(Window &window, bool bringForward) const
{
    for (auto it = waiting_.begin(); it != waiting_.end(); ++it) {
        if (it->window == &window) {
            // Possibly called from one of these connections: they go later,
            // and what they posted with them.
            window.disconnect(it->connections.get());
            // Released and deleted later, not at once, because the slot that got here may still be
            // running inside this object.
            it->connections.release()->deleteLater();
            waiting_.erase(it);
            break;
        }
    }
    views_.push_back(std::make_unique<WindowView>(window, bringForward));
    WindowView *view = views_.back().get();
    // The view is the context, so this connection ends with the view.
    QObject::connect(&window, &QObject::destroyed, view, [this, &window] { forgetView(window); });
    return view;
}

// A waiting window only loses its connections; a window with a view has the view detached and
// destroyed.
void QtPlatform::forgetView(const Window &window) const
{
    for (auto it = waiting_.begin(); it != waiting_.end(); ++it) {
        if (it->window == &window) {
            it->connections.release()->deleteLater();
            waiting_.erase(it);
            return;
        }
    }
    for (auto it = views_.begin(); it != views_.end(); ++it) {
        if (&(*it)->window() == &window) {
            (*it)->detach();
            views_.erase(it);
            return;
        }
    }
}

// Makes the view of a waiting window on demand; nullptr only for a window never attached.
WindowView *QtPlatform::viewOf(const Window &window) const
{
    for (const auto &view : views_)
        if (&view->window() == &window)
            return view.get();
    if (const Waiting *w = waitingFor(window))
        return makeView(*w->window, false);
    return nullptr;
}

void QtPlatform::attachStatusItem(StatusItem &item)
{
    // Only one status item is shown; attaching another destroys the previous view, and with it its
    // destroyed connection.
    status_ = std::make_unique<StatusView>(item);
    QObject::connect(&item, &QObject::destroyed, status_.get(), [this] { status_.reset(); });
}

std::unique_ptr<VeilWindow> QtPlatform::newVeilWindow() { return std::make_unique<QtVeilWindow>(); }

PrintDialogResult QtPlatform::openPrintDialog(bool landscape)
{
    for (const auto &view : views_)
        view->applyPending();
    PrintDialogResult result;
    // When the module is missing, the reason lands in result.unavailable and graphics stays null,
    // which tells the caller printing is unavailable.
    const PrintModule *print = modules_.print(&result.unavailable);
    if (!print) {
        debugLog(QStringLiteral("Printing is not available: %1").arg(result.unavailable));
        return result;
    }
    result.graphics.reset(print->startPrintJob(landscape, printToFile, dialogParent()));
    return result;
}

void QtPlatform::quit(int exitCode)
{
    // Records that quit was asked and with which code, then ends the application's event loop with
    // that code.
    quitRequested_ = true;
    exitCode_ = exitCode;
    QCoreApplication::exit(exitCode);
}

void QtPlatform::runModal(Window &window)
{
    if (window.isClosed())
        return;
    // The other windows take no input meanwhile, so that no command of theirs
    // reaches the code that waits for this window.
    if (WindowView *view = viewOf(window); view && !view->isVisible())
        view->setWindowModality(Qt::ApplicationModal);
    // A nested event loop that returns once the window closes or is destroyed, whichever comes
    // first.
    QEventLoop loop;
    QObject::connect(&window, &Window::closed, &loop, &QEventLoop::quit);
    QObject::connect(&window, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();
}

std::unique_ptr<HTTPSocket> QtPlatform::newHTTPSocket() { return std::make_unique<QtHTTPSocket>(modules_); }

void QtPlatform::showURL(const QString &address) { QDesktopServices::openUrl(QUrl(address)); }

void QtPlatform::beep() { QApplication::beep(); }

namespace {

QMessageBox::Icon messageIconOf(int icon)
{
    switch (icon) {
    case MessageDialog::NoteIcon:
        return QMessageBox::Information;
    case MessageDialog::CautionIcon:
        return QMessageBox::Warning;
    case MessageDialog::StopIcon:
        return QMessageBox::Critical;
    case MessageDialog::QuestionIcon:
        return QMessageBox::Question;
    default:
        // Any value outside the four known icons shows no icon.
        return QMessageBox::NoIcon;
    }
}

} // namespace

MessageDialog::Answer QtPlatform::showMessageDialog(const MessageDialog &dialog)
{
    for (const auto &view : views_)
        view->applyPending();
    QMessageBox box(messageIconOf(dialog.icon), dialog.title, shownMessage(dialog.message), QMessageBox::NoButton,
                    dialogParent());
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(shownMessage(dialog.explanation));
    // The explanation may come from outside (the update feed's description):
    // it is shown as it is, never read as markup or as links.
    if (auto *informative = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"))) {
        informative->setTextFormat(Qt::PlainText);
        informative->setOpenExternalLinks(false);
    }
    auto addButton = [&box](const MessageDialogButton &button, QMessageBox::ButtonRole role) -> QPushButton * {
        // A button marked not visible is never added, and its pointer stays null so it can match
        // no click below.
        return button.visible ? box.addButton(literalCaption(button.caption), role) : nullptr;
    };
    QPushButton *action = addButton(dialog.actionButton, QMessageBox::AcceptRole);
    QPushButton *alternate = addButton(dialog.alternateActionButton, QMessageBox::ActionRole);
    QPushButton *cancel = addButton(dialog.cancelButton, QMessageBox::RejectRole);
    if (action)
        box.setDefaultButton(action);
    box.setEscapeButton(cancel);
    box.exec();
    // None is returned when the box closes without a press of any of the three added buttons.
    QAbstractButton *pressed = box.clickedButton();
    if (pressed && pressed == action)
        return MessageDialog::Answer::Action;
    if (pressed && pressed == cancel)
        return MessageDialog::Answer::Cancel;
    if (pressed && pressed == alternate)
        return MessageDialog::Answer::Alternate;
    return MessageDialog::Answer::None;
}

} // namespace kit::qt
