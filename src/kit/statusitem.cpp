/*
 * Holds the status item's title, running state, place in the status area and menu, and emits
 * changed() when the title or running state takes a new value and on every createMenu or setMenu
 * call; user clicks and picks go to the item's callbacks.
 */
#include "statusitem.h"

namespace kit {

void StatusItem::setTitle(const QString &title)
{
    // The same title again emits nothing.
    if (title_ == title)
        return;
    title_ = title;
    emit changed();
}

void StatusItem::setRunning(bool running)
{
    if (running_ == running)
        return;
    running_ = running;
    emit changed();
}

void StatusItem::createMenu()
{
    inBar_ = true;
    emit changed();
}

void StatusItem::setMenu(std::vector<StatusMenuItem> items)
{
    menu_ = std::move(items);
    emit changed();
}

void StatusItem::userPick(int index)
{
    // An index outside the menu, such as -1, is ignored.
    if (index < 0 || index >= int(menu_.size()))
        return;
    const StatusMenuItem &item = menu_[size_t(index)];
    if (!item.enabled || !item.onPick)
        return;
    // A copy: what the item does may give the item a new menu.
    const std::function<void()> pick = item.onPick;
    pick();
}

void StatusItem::userClick()
{
    if (onClick)
        onClick();
}

void StatusItem::userDoubleClick()
{
    if (onDoubleClick)
        onDoubleClick();
}

} // namespace kit
