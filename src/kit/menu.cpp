/*
 * Builds a menu bar as a tree of MenuItem objects, each known by its name and owned by its parent
 * through unique_ptr. Menus sit directly below the bar's unnamed root, and items sit below a menu.
 * A design table is walked line by line: a Menu line sets the current menu, the Item lines after
 * it join that menu, and a StandardEditMenu line splices in the Edit menu table.
 */
#include "menu.h"

namespace kit {

MenuItem::MenuItem(QString name, QString text, QString shortcut)
    : name_(std::move(name)), text_(std::move(text)), shortcut_(std::move(shortcut))
{}

MenuItem &MenuItem::append(std::unique_ptr<MenuItem> item)
{
    children_.push_back(std::move(item));
    // The returned reference stays valid after later appends, because growing the vector moves
    // only the owning pointers and not the items. Duplicate names are not checked.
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
        // The search is depth-first: a match deep under an earlier child wins over a direct match
        // in a later sibling.
        if (MenuItem *below = c->find(name))
            return below;
    }
    return nullptr;
}

MenuItem &MenuBar::appendMenu(QString name, QString text, QString shortcut)
{
    return root_.append(std::make_unique<MenuItem>(std::move(name), std::move(text), std::move(shortcut)));
}

MenuItem &MenuBar::appendItem(const QString &menuName, QString name, QString text, QString shortcut)
{
    // Only the bar's direct menus are searched, and the first menu with that name is used.
    MenuItem *menu = root_.child(menuName);
    Q_ASSERT(menu);
    return menu->append(std::make_unique<MenuItem>(std::move(name), std::move(text), std::move(shortcut)));
}

namespace {

using Kind = MenuLine::Kind;

const MenuLine StandardEditMenu[] = {
    {Kind::Menu, "editMenu", "&Edit"},
    {Kind::Item, "undo", "&Undo", "Ctrl+Z"},
    {Kind::Item, "separatorAfterUndo", "-"},
    {Kind::Item, "cut", "Cu&t", "Ctrl+X"},
    {Kind::Item, "copy", "&Copy", "Ctrl+C"},
    {Kind::Item, "paste", "&Paste", "Ctrl+V"},
    {Kind::Item, "deleteSelection", "&Delete"},
    {Kind::Item, "separatorAfterDelete", "-"},
    {Kind::Item, "selectAll", "Select &All", "Ctrl+A"},
};

void appendLines(MenuBar &bar, std::span<const MenuLine> design)
{
    MenuItem *menu = nullptr;
    for (const MenuLine &line : design) {
        auto item = [&line] {
            return std::make_unique<MenuItem>(QString::fromUtf8(line.name), QString::fromUtf8(line.text),
                                              QString::fromUtf8(line.shortcut));
        };
        switch (line.kind) {
        case Kind::Menu:
            menu = &bar.root().append(item());
            break;
        case Kind::Item:
            Q_ASSERT(menu);
            menu->append(item());
            break;
        case Kind::StandardEditMenu:
            appendLines(bar, StandardEditMenu);
            // The recursive call tracks its own current menu, so an Item line after this one needs
            // a new Menu line before it.
            menu = nullptr;
            break;
        }
    }
}

} // namespace

std::unique_ptr<MenuBar> MenuBar::fromDesign(std::span<const MenuLine> design)
{
    auto bar = std::make_unique<MenuBar>();
    appendLines(*bar, design);
    return bar;
}

void MenuBar::appendStandardEditMenu() { appendLines(*this, StandardEditMenu); }

} // namespace kit
