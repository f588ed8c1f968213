#include "statusitem.h"

namespace kit {

void StatusItem::setTitle(const QString &title)
{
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

bool StatusItem::createMenu(double)
{
    inBar_ = true;
    emit changed();
    return true;
}

void StatusItem::setMenu(std::vector<StatusMenuItem *> items)
{
    menu_ = std::move(items);
    emit changed();
}

void StatusItem::userPick(int index)
{
    if (index < 0 || index >= int(menu_.size()))
        return;
    StatusMenuItem *item = menu_[size_t(index)];
    if (item->enabled)
        item->Action();
}

} // namespace kit
