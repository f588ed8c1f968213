#pragma once
// Menu bars as named state: a tree of items known by their names.

#include <QObject>
#include <QString>
#include <memory>
#include <span>
#include <vector>

namespace kit {

class MenuItem
{
public:
    MenuItem(QString name, QString text, QString shortcut = {});

    const QString &name() const { return name_; }
    const QString &text() const { return text_; }
    // The key that picks the item, as Qt writes it in portable text:
    // "Ctrl+P"; empty for none.
    const QString &shortcut() const { return shortcut_; }
    bool isSeparator() const { return text_ == QLatin1String("-"); }
    bool enabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }

    MenuItem &append(std::unique_ptr<MenuItem> item);
    MenuItem *child(const QString &name) const;
    // Searches the whole tree below this item.
    MenuItem *find(const QString &name);
    const std::vector<std::unique_ptr<MenuItem>> &children() const { return children_; }

private:
    QString name_, text_, shortcut_;
    bool enabled_ = true;
    std::vector<std::unique_ptr<MenuItem>> children_;
};

// One line of a menu bar's design: a menu of the bar, an item of the menu
// on the line above it, or the Edit menu that every menu bar carries.
struct MenuLine
{
    enum class Kind { Menu, Item, StandardEditMenu };
    Kind kind = Kind::Item;
    const char *name = "";
    const char *text = "";
    // As Qt writes it in portable text: "Ctrl+P"; empty for none.
    const char *shortcut = "";
};

class MenuBar : public QObject
{
    Q_OBJECT
public:
    // A menu bar made line by line from a table of menu lines.
    static std::unique_ptr<MenuBar> fromDesign(std::span<const MenuLine> design);

    MenuItem &root() { return root_; }
    const MenuItem &root() const { return root_; }
    MenuItem *find(const QString &name) { return root_.find(name); }
    MenuItem &appendMenu(QString name, QString text, QString shortcut = {});
    // Appends an item to the bar's direct child menu of that name.
    MenuItem &appendItem(const QString &menuName, QString name, QString text, QString shortcut = {});
    // The Edit menu that every window's menu bar carries, item for item.
    void appendStandardEditMenu();

private:
    MenuItem root_{QString(), QString()};
};

} // namespace kit
