#pragma once
// The status item: a titled item in the desktop's status area with a menu of
// tagged items.

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

namespace kit {

class StatusMenuItem
{
public:
    StatusMenuItem(QString title, QString keyEquivalent) : title_(std::move(title)), key_(std::move(keyEquivalent)) {}
    virtual ~StatusMenuItem() = default;
    const QString &title() const { return title_; }
    const QString &keyEquivalent() const { return key_; }
    bool enabled = true;
    int tag = 0;
    // The user picked the item.
    virtual void Action() {}

private:
    QString title_, key_;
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
    bool highlightMode() const { return highlight_; }
    void setHighlightMode(bool on) { highlight_ = on; }

    // Puts the item into the status area; -1.0 asks for a variable length.
    bool createMenu(double length);
    bool inStatusBar() const { return inBar_; }

    // The menu that a click on the item opens; the items stay owned by the
    // caller.
    void setMenu(std::vector<StatusMenuItem *> items);
    const std::vector<StatusMenuItem *> &menu() const { return menu_; }

    // The user's actions.
    void userPick(int index);
    void userClick() { Action(); }
    void userDoubleClick() { DoubleAction(); }

protected:
    virtual void Action() {}
    virtual void DoubleAction() {}

signals:
    void changed();

private:
    QString title_;
    bool running_ = false;
    bool highlight_ = false;
    bool inBar_ = false;
    std::vector<StatusMenuItem *> menu_;
};

} // namespace kit
