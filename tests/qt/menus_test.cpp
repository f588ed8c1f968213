// The menu bar of a window, built from its menu model.

#include "menu.h"
#include "qt_menus.h"
#include "view_fixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

namespace {

// Fixture that builds a menu model with a File menu, the standard Edit menu and a Help menu, hands
// it to the window, and adds one text field for the Edit tests. The helpers read view->menuBar(),
// so they only work after attach() or attachAndShow().
struct MenusTest : viewtest::ViewFixture
{
    // The model the view's Qt menu bar is built from; setMenuBar gets its address, and as a member
    // it lives as long as the fixture.
    kit::MenuBar bar;
    kit::TextField &field = window.add<kit::TextField>(QStringLiteral("Notes"));

    MenusTest()
    {
        // Items are added to a menu by its name, so the menu has to be appended before any of its
        // items; the title keeps its ampersand, and the first test compares it as written.
        bar.appendMenu(QStringLiteral("fileMenu"), QStringLiteral("&File"));
        bar.appendItem(QStringLiteral("fileMenu"), QStringLiteral("printLog"), QStringLiteral("Print Log"),
                       QStringLiteral("Ctrl+P"));
        // Appended between File and Help, so the Edit menu is index 1 for menus() and item(); the
        // first test expects eight entries in it, separators included.
        bar.appendStandardEditMenu();
        // The title has no mnemonic and a trailing space, and the first test expects both
        // unchanged.
        bar.appendMenu(QStringLiteral("helpMenu"), QStringLiteral("Help "));
        bar.appendItem(QStringLiteral("helpMenu"), QStringLiteral("showHelp"), QStringLiteral("Show Help"));
        bar.appendItem(QStringLiteral("helpMenu"), QStringLiteral("about"), QStringLiteral("About..."));
        window.setMenuBar(&bar);
        field.setGeometry(10, 10, 200, 22);
        field.setTabIndex(0);
    }
    // Each top-level action of the Qt menu bar carries one submenu, in the model's order: index 0
    // is File, 1 is Edit and 2 is Help.
    QList<QMenu *> menus() const
    {
        QList<QMenu *> out;
        for (QAction *a : view->menuBar()->actions())
            out.append(a->menu());
        return out;
    }
    // Matches the full visible text, ampersand included, so the Cut item is asked for as "Cu&t"
    // and not "Cut"; returns nullptr when no item of that menu matches, and the index must be
    // below menus().size() because at() is used.
    QAction *item(int menu, const QString &text) const
    {
        for (QAction *a : menus().at(menu)->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    }
};

TEST_F(MenusTest, MenusAndItemsInOrderWithTheirTextsAndShortcuts)
{
    attach();
    QStringList titles;
    for (QMenu *m : menus())
        titles.append(m->title());
    EXPECT_EQ(titles, (QStringList{QStringLiteral("&File"), QStringLiteral("&Edit"), QStringLiteral("Help ")}));

    struct Entry
    {
        const char *text; // nullptr: a separator
        const char *shortcut;
    };
    const Entry edit[] = {
        {"&Undo", "Ctrl+Z"},  {nullptr, ""},   {"Cu&t", "Ctrl+X"}, {"&Copy", "Ctrl+C"},
        {"&Paste", "Ctrl+V"}, {"&Delete", ""}, {nullptr, ""},      {"Select &All", "Ctrl+A"},
    };
    const QList<QAction *> actions = menus().at(1)->actions();
    // An assert rather than an expect, so that the loop below never indexes past the list.
    ASSERT_EQ(actions.size(), 8);
    for (int i = 0; i < 8; ++i) {
        const Entry &e = edit[i];
        // A null text marks a separator. The shortcut is compared for every entry, and separators
        // and Delete are expected to have the empty key sequence.
        EXPECT_EQ(actions[i]->isSeparator(), e.text == nullptr) << i;
        if (e.text) {
            EXPECT_EQ(actions[i]->text(), QString::fromLatin1(e.text)) << i;
        }
        EXPECT_EQ(actions[i]->shortcut(), QKeySequence(QString::fromLatin1(e.shortcut))) << i;
    }
    EXPECT_EQ(item(0, QStringLiteral("Print Log"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
}

// A handler bound on the window for an item's name gets that item; an item with no bound handler
// goes to the application handler with its name, so Show Help is recorded as "app showHelp". Both
// handlers are set before attach().
TEST_F(MenusTest, PickingAnItemReachesItsHandlerByName)
{
    QStringList picked;
    window.bindMenuHandler(QStringLiteral("printLog"), [&] {
        picked.append(QStringLiteral("window"));
        return true;
    });
    window.applicationMenuHandler = [&](const QString &name) {
        picked.append(QStringLiteral("app ") + name);
        return true;
    };
    attach();
    item(0, QStringLiteral("Print Log"))->trigger();
    item(2, QStringLiteral("Show Help"))->trigger();
    EXPECT_EQ(picked, (QStringList{QStringLiteral("window"), QStringLiteral("app showHelp")}));
}

TEST_F(MenusTest, ItemsAreBroughtUpToDateBeforeTheMenuOpens)
{
    int enables = 0;
    window.onEnableMenuItems = [&] {
        ++enables;
        bar.find(QStringLiteral("showHelp"))->setEnabled(false);
    };
    attach();
    QMenu *help = menus().at(2);
    // Emitting aboutToShow stands in for opening the menu: onEnableMenuItems runs once, and its
    // change to the model through bar.find() has already reached the Qt action when the check
    // below reads it, while About stays enabled.
    emit help->aboutToShow();
    EXPECT_EQ(enables, 1);
    EXPECT_FALSE(item(2, QStringLiteral("Show Help"))->isEnabled());
    EXPECT_TRUE(item(2, QStringLiteral("About..."))->isEnabled());
}

TEST_F(MenusTest, EditCommandsWorkOnTheFocusedField)
{
    // The Edit commands act on the focused widget, so the window has to be shown, active and
    // focused first.
    attachAndShow();
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view));
    field.setText(QStringLiteral("Report"));
    field.setFocus();
    ASSERT_TRUE(view->widgetOf(&field)->hasFocus());

    // Select All, then Cut empties the field; Paste puts "Report" back from the clipboard; Undo
    // takes the paste back and leaves the field empty.
    item(1, QStringLiteral("Select &All"))->trigger();
    item(1, QStringLiteral("Cu&t"))->trigger();
    EXPECT_EQ(field.text(), QString()) << "the cut reaches the field's state";
    item(1, QStringLiteral("&Paste"))->trigger();
    EXPECT_EQ(field.text(), QStringLiteral("Report"));
    item(1, QStringLiteral("&Undo"))->trigger();
    EXPECT_EQ(field.text(), QString());
    // Delete removes a selection only.
    field.setText(QStringLiteral("Notes"));
    item(1, QStringLiteral("&Delete"))->trigger();
    EXPECT_EQ(field.text(), QStringLiteral("Notes"));
    item(1, QStringLiteral("Select &All"))->trigger();
    item(1, QStringLiteral("&Delete"))->trigger();
    EXPECT_EQ(field.text(), QString());
}

TEST_F(MenusTest, CopyAndSelectAllWorkInAReadOnlyTextArea)
{
    kit::TextArea &area = window.add<kit::TextArea>(QStringLiteral("Text"));
    area.setGeometry(10, 40, 200, 100);
    area.setTabIndex(1);
    area.setReadOnly(true);
    area.setMultiline(true);
    area.setText(QStringLiteral("Vellary Log:\rrows by hand"));
    attachAndShow();
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view));
    view->widgetOf(&area)->setFocus();
    // Cleared so that the length compared below can only come from this Copy.
    QGuiApplication::clipboard()->clear();

    item(1, QStringLiteral("Select &All"))->trigger();
    item(1, QStringLiteral("&Copy"))->trigger();
    // Only the lengths are compared, so the character that ends the line is not checked.
    EXPECT_EQ(QGuiApplication::clipboard()->text().size(), area.text().size());
    item(1, QStringLiteral("Cu&t"))->trigger();
    item(1, QStringLiteral("&Delete"))->trigger();
    EXPECT_EQ(area.text(), QStringLiteral("Vellary Log:\rrows by hand")) << "the help text cannot be changed";
}

TEST_F(MenusTest, TheFrameAroundTheContentIsKnownBeforeTheWindowIsFirstShown)
{
    // A stored place is checked against the screens before the window is
    // first shown: the menu bar above the content counts already then, and
    // so does the desktop's frame where the desktop tells it that early (the
    // offscreen platform draws one of 2 pixels).
    attach();
    const QMargins before = platform.windowFrame(window);
    // The top margin is known before the first show and is larger than the menu bar's height
    // alone.
    EXPECT_GT(before.top(), view->menuBar()->sizeHint().height());
    EXPECT_EQ(before.left(), 2);
    attachAndShow();
    const QMargins after = platform.windowFrame(window);
    EXPECT_EQ(after, before);
    const QRect content(view->content()->mapToGlobal(QPoint(0, 0)), view->content()->size());
    // The content's rectangle on the screen, grown by the margins, is exactly the window's frame.
    EXPECT_EQ(content.marginsAdded(after), view->frameGeometry());
}

TEST(MenuShortcuts, StoredShortcutsAreTheirKeySequences)
{
    struct Case
    {
        const char *stored;
        QKeySequence expected;
    };
    const Case cases[] = {
        {"Ctrl+P", QKeySequence(Qt::CTRL | Qt::Key_P)},
        {"Ctrl+A", QKeySequence(Qt::CTRL | Qt::Key_A)},
        {"Ctrl+Shift+Z", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
        {"", QKeySequence()},
    };
    // An empty stored string gives the empty key sequence.
    for (const Case &c : cases)
        EXPECT_EQ(kit::qt::shortcutOf(QString::fromLatin1(c.stored)), c.expected) << c.stored;
}

} // namespace
