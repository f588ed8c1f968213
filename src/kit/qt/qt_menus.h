#pragma once
// A window's menu bar, built from its menu model.

#include <QKeySequence>
#include <QString>

class QMenuBar;

namespace kit {
class Window;
}

namespace kit::qt {

// Fills the bar with the window's menus and items, in order. Before a menu
// opens the window brings the items' enabled flags up to date; picking an
// item reaches the window by the item's name.
void buildMenuBar(QMenuBar &bar, Window &window);

// A menu item's shortcut as its model keeps it ("Ctrl+P"), as a key
// sequence; none for an empty one.
QKeySequence shortcutOf(const QString &shortcut);

// Runs a command of the standard Edit menu on the text field that holds the
// keyboard focus. False when the name is no Edit command.
bool performEditCommand(const QString &itemName);

} // namespace kit::qt
