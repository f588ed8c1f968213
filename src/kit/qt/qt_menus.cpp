/*
 * Builds Qt menus from the window's menu model, recursing into items that have children. Each leaf
 * becomes an action whose trigger first tries a standard Edit command, unless the window handles
 * that name itself, and otherwise reports the name to the window. Before a menu opens, the
 * window's enabling callback runs, and the model's enabled flags are copied onto the actions by
 * position. Edit commands act on the focused line edit, an editable combo box's field, or a text
 * area.
 */
#include "qt_menus.h"

#include "window.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTextEdit>

#include <utility>

namespace kit::qt {

namespace {

QLineEdit *focusedLineEdit()
{
    QWidget *focus = QApplication::focusWidget();
    // A combo box counts through its own line edit, which Qt gives as null when the combo is not
    // editable.
    if (auto *combo = qobject_cast<QComboBox *>(focus))
        return combo->lineEdit();
    return qobject_cast<QLineEdit *>(focus);
}

void fillMenu(QMenu &menu, const MenuItem &model, Window &window)
{
    for (const auto &child : model.children()) {
        if (child->isSeparator()) {
            menu.addSeparator();
            continue;
        }
        if (!child->children().empty()) {
            // An item with children becomes a submenu filled the same way.
            fillMenu(*menu.addMenu(child->text()), *child, window);
            continue;
        }
        QAction *action = menu.addAction(child->text());
        action->setShortcut(shortcutOf(child->shortcut()));
        const QString name = child->name();
        QObject::connect(action, &QAction::triggered, &window, [&window, name] {
            // A handler the window registers for the name takes precedence over the built-in Edit
            // command. Names that are not Edit commands always reach userPickMenu.
            if (!window.hasMenuHandler(name) && performEditCommand(name))
                return;
            window.userPickMenu(name);
        });
    }
    // The window's enabling event runs each time before the menu opens.
    QObject::connect(&menu, &QMenu::aboutToShow, &window, [&menu, &model, &window] {
        if (window.onEnableMenuItems)
            window.onEnableMenuItems();
        const QList<QAction *> actions = menu.actions();
        int i = 0;
        // Every child (separators and submenus included) added exactly one action, so the i-th
        // action belongs to the i-th child.
        for (const auto &child : model.children())
            if (i < actions.size())
                actions[i++]->setEnabled(child->enabled());
    });
}

} // namespace

QKeySequence shortcutOf(const QString &shortcut)
{
    if (shortcut.isEmpty())
        return {};
    // PortableText reads the "Ctrl+P" form the same way whatever the user's language.
    return QKeySequence::fromString(shortcut, QKeySequence::PortableText);
}

bool performEditCommand(const QString &itemName)
{
    using Run = void (*)(QLineEdit &);
    const std::pair<const char *, Run> commands[] = {
        {"undo", [](QLineEdit &e) { e.undo(); }},
        {"cut", [](QLineEdit &e) { e.cut(); }},
        {"copy", [](QLineEdit &e) { e.copy(); }},
        {"paste", [](QLineEdit &e) { e.paste(); }},
        // Delete removes the selection, never the character after the caret.
        {"deleteSelection",
         [](QLineEdit &e) {
             if (e.hasSelectedText())
                 e.del();
         }},
        {"selectAll", [](QLineEdit &e) { e.selectAll(); }},
    };
    for (const auto &[name, run] : commands) {
        if (itemName != QLatin1String(name))
            continue;
        if (QLineEdit *edit = focusedLineEdit()) {
            run(*edit);
        } else if (auto *area = qobject_cast<QTextEdit *>(QApplication::focusWidget())) {
            // A text area that the user may only read: it can be copied and
            // selected whole; the commands that change text do nothing.
            if (itemName == QLatin1String("copy"))
                area->copy();
            else if (itemName == QLatin1String("selectAll"))
                area->selectAll();
        }
        // True for any Edit name, even when no text widget has the focus, so that item never
        // reaches userPickMenu.
        return true;
    }
    return false;
}

void buildMenuBar(QMenuBar &bar, Window &window)
{
    const MenuBar *model = window.menuBar();
    // A window without a menu model leaves the bar empty.
    if (!model)
        return;
    for (const auto &menuItem : model->root().children()) {
        QMenu *menu = bar.addMenu(menuItem->text());
        fillMenu(*menu, *menuItem, window);
    }
}

} // namespace kit::qt
