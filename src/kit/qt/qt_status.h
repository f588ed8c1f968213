#pragma once
// The status item on the desktop: a tray icon with the item's menu where the
// desktop has a tray, else a small always-on-top window at the top right of
// the screen that shows the item's title.

#include "statusitem.h"

#include <QEvent>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>
#include <functional>
#include <memory>
#include <vector>

namespace kit::qt {

// The stand-in where no tray exists: the exact title as text; a click opens
// the item's menu.
class StatusWindow : public QLabel
{
public:
    explicit StatusWindow(std::function<void()> onClick, std::function<void()> onDoubleClick);
    // Shows the title and keeps the window at the top right of the screen.
    void setTitle(const QString &title);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void placeAtTopRight();
    std::function<void()> onClick_, onDoubleClick_;
};

class StatusView : public QObject
{
public:
    explicit StatusView(StatusItem &item);
    ~StatusView() override;

    // The ◉ sign, red and filled while the clock runs, grey and hollow while
    // it is stopped, at 16, 22, 24, 32, 48 and 64 pixels. Each size is drawn
    // the first time it is asked for: the tray shows one.
    static QIcon iconFor(bool running);
    // The sign drawn at one size.
    static QPixmap sign(int size, bool running);
    // The application's own icon: the sign in its running colours.
    static QIcon applicationIcon() { return iconFor(true); }

    QMenu *menu() const { return menu_.get(); }
    QSystemTrayIcon *tray() const { return tray_; }
    StatusWindow *window() const { return window_.get(); }

protected:
    bool event(QEvent *event) override;

private:
    // Asks for the tray's (or the stand-in's) first appearance.
    static constexpr QEvent::Type AppearEvent = QEvent::User;

    void sync();
    void rebuildMenu();
    void clicked(const QPoint &menuAt);
    // The sign, drawn once for each of its two looks.
    const QIcon &iconOf(bool running);

    StatusItem &item_;
    std::unique_ptr<QMenu> menu_;
    QSystemTrayIcon *tray_ = nullptr;
    std::unique_ptr<StatusWindow> window_;
    QStringList builtTitles_;
    std::vector<bool> builtEnabled_;
    // What the tray or the stand-in shows now: a change of the item that
    // leaves the title and the look as they are redraws nothing.
    QString shownTitle_;
    bool shownRunning_ = false;
    bool shown_ = false;
    enum class Appearance { NotAsked, Posted, Due } appearance_ = Appearance::NotAsked;
    QIcon runningIcon_, stoppedIcon_;
};

} // namespace kit::qt
