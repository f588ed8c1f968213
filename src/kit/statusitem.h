#pragma once
// The status item: a titled item in the desktop's status area with a menu of
// items, each a title and what picking it does.

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

namespace kit {

// An item of the status menu: its exact title, what picking it does, and
// whether it may be picked.
struct StatusMenuItem
{
    QString title;
    std::function<void()> onPick;
    bool enabled = true;
};

class StatusItem : public QObject
{
    Q_OBJECT
public:
    const QString &title() const { return title_; }
    void setTitle(const QString &title);
    // Whether the clock runs, for the item's picture.
    bool running() const { return running_; }
    void setRunning(bool running);

    // Puts the item into the status area.
    void createMenu();
    bool inStatusBar() const { return inBar_; }

    // The menu that a click on the item opens.
    void setMenu(std::vector<StatusMenuItem> items);
    const std::vector<StatusMenuItem> &menu() const { return menu_; }

    // What a click and a double click on the item itself do, besides the
    // menu that a click opens.
    std::function<void()> onClick;
    std::function<void()> onDoubleClick;

    // The user's actions.
    void userPick(int index);
    void userClick();
    void userDoubleClick();

signals:
    void changed();

private:
    QString title_;
    bool running_ = false;
    bool inBar_ = false;
    std::vector<StatusMenuItem> menu_;
};

} // namespace kit
