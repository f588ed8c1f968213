#include "menu.h"

namespace kit {

MenuItem::MenuItem(QString name, QString text, QString shortcut, bool applicationMenu)
    : name_(std::move(name)), text_(std::move(text)), shortcut_(std::move(shortcut)), applicationMenu_(applicationMenu)
{}

MenuItem &MenuItem::append(std::unique_ptr<MenuItem> item)
{
    children_.push_back(std::move(item));
    return *children_.back();
}

MenuItem *MenuItem::child(const QString &name) const
{
    for (const auto &c : children_)
        if (c->name() == name)
            return c.get();
    return nullptr;
}

MenuItem *MenuItem::find(const QString &name)
{
    for (const auto &c : children_) {
        if (c->name() == name)
            return c.get();
        if (MenuItem *below = c->find(name))
            return below;
    }
    return nullptr;
}

MenuItem &MenuBar::appendMenu(QString name, QString text, QString shortcut, bool applicationMenu)
{
    return root_.append(
        std::make_unique<MenuItem>(std::move(name), std::move(text), std::move(shortcut), applicationMenu));
}

MenuItem &MenuBar::appendItem(const QString &menuName, QString name, QString text, QString shortcut,
                              bool applicationMenu)
{
    MenuItem *menu = root_.child(menuName);
    Q_ASSERT(menu);
    return menu->append(
        std::make_unique<MenuItem>(std::move(name), std::move(text), std::move(shortcut), applicationMenu));
}

void MenuBar::appendStandardEditMenu()
{
    appendMenu(QStringLiteral("EditMenu"), QStringLiteral("&Edit"));
    const QString edit = QStringLiteral("EditMenu");
    appendItem(edit, QStringLiteral("EditUndo"), QStringLiteral("&Undo"), QStringLiteral("Cmd+Z"));
    appendItem(edit, QStringLiteral("UntitledMenu1"), QStringLiteral("-"));
    appendItem(edit, QStringLiteral("EditCut"), QStringLiteral("Cu&t"), QStringLiteral("Cmd+X"));
    appendItem(edit, QStringLiteral("EditCopy"), QStringLiteral("&Copy"), QStringLiteral("Cmd+C"));
    appendItem(edit, QStringLiteral("EditPaste"), QStringLiteral("&Paste"), QStringLiteral("Cmd+V"));
    appendItem(edit, QStringLiteral("EditClear"), QStringLiteral("&Delete"));
    appendItem(edit, QStringLiteral("UntitledMenu0"), QStringLiteral("-"));
    appendItem(edit, QStringLiteral("EditSelectAll"), QStringLiteral("Select &All"), QStringLiteral("Cmd+A"));
}

} // namespace kit
