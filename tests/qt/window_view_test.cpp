// The view of a window: its size and place, and every control kept in step
// with its model in both directions.

#include "view_fixture.h"

#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStringListModel>
#include <QStyleHints>
#include <QToolButton>
#include <QItemSelectionModel>
#include <QWindow>

namespace {

using viewtest::ViewFixture;

// A window holding one control of each kind, each placed and given a tab index here. They are
// added before attach, because the view is made from the controls that exist then.
struct ControlsTest : ViewFixture
{
    // The base fixture, and so its window, is built before these members, so each add reaches a
    // window that already exists.
    kit::Label &label = window.add<kit::Label>(QStringLiteral("Alert"));
    kit::TextField &field = window.add<kit::TextField>(QStringLiteral("Name"));
    kit::TextField &digits = window.add<kit::TextField>(QStringLiteral("Hours"));
    kit::PushButton &button = window.add<kit::PushButton>(QStringLiteral("Add"));
    kit::CheckBox &box = window.add<kit::CheckBox>(QStringLiteral("Break"));
    kit::UpDownArrows &arrows = window.add<kit::UpDownArrows>(QStringLiteral("Arrows"));
    kit::DisclosureTriangle &triangle = window.add<kit::DisclosureTriangle>(QStringLiteral("Triangle"));
    kit::ComboBox &combo = window.add<kit::ComboBox>(QStringLiteral("Projects"));

    // Tab indexes are given out of the order of creation (Hours 0, Add 1, Name 2, Break 3,
    // Projects 4), so the tab test can tell tab order from the order in which the controls were
    // added.
    ControlsTest()
    {
        label.setGeometry(24, 4, 61, 20);
        field.setGeometry(33, 30, 155, 22);
        field.setTabIndex(2);
        digits.setGeometry(33, 60, 60, 22);
        digits.setDigitsOnly(true);
        digits.setMaxLength(3);
        digits.setTabIndex(0);
        button.setGeometry(200, 30, 61, 20);
        button.setCaption(QStringLiteral("Add"));
        button.setTabIndex(1);
        box.setGeometry(200, 60, 70, 20);
        box.setCaption(QStringLiteral("Break"));
        box.setTabIndex(3);
        arrows.setGeometry(248, 118, 13, 23);
        triangle.setGeometry(2, 61, 18, 18);
        combo.setGeometry(31, 90, 157, 20);
        combo.setTabIndex(4);
    }
};

TEST_F(ControlsTest, ContentIsTheWindowSizeAndCannotBeResized)
{
    attachAndShow();
    EXPECT_EQ(view->content()->size(), QSize(300, 200));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(view->minimumSize(), view->maximumSize());
    EXPECT_EQ(widget(label)->geometry(), QRect(24, 4, 61, 20));

    // Collapsing changes the height only, and the window stays fixed.
    window.setHeight(80);
    settle();
    EXPECT_EQ(view->content()->size(), QSize(300, 80));
    EXPECT_EQ(view->minimumSize(), view->maximumSize());
    // The window's height is the content's offset plus its height; with a menu bar 25 pixels high
    // it would be 25 + 80 = 105.
    EXPECT_EQ(view->height(), view->content()->y() + 80);
    // The menu bar lies above the content, outside its size.
    EXPECT_EQ(view->content()->y(), view->menuBar()->height());
}

TEST_F(ControlsTest, WindowSitsWithItsContentAtItsTopAndLeft)
{
    attachAndShow();
    EXPECT_EQ(view->content()->mapToGlobal(QPoint(0, 0)), QPoint(40, 60));
    EXPECT_EQ(view->windowHandle()->title(), QStringLiteral("Panel"));

    // A project's name is shown as it is, whatever Qt would make of it.
    window.setTitle(QStringLiteral("R&D [*] Vellary"));
    settle();
    // Qt treats "[*]" in a window title as the place of the modified mark and takes it out of the
    // title, so an unchanged title shows the view set the text without that handling.
    EXPECT_EQ(view->windowHandle()->title(), QStringLiteral("R&D [*] Vellary"));
}

TEST_F(ControlsTest, CodeWritesRedrawTheWidgets)
{
    attachAndShow();
    // The label's text format is plain, so the markup shows literally; the bold comes only from
    // the style set on the next line.
    label.setText(QStringLiteral("<b>Running</b>"));
    label.setStyle({kit::Font::Body, true, kit::Align::Left, QStringLiteral("#FF120C")});
    auto *l = widget<QLabel>(label);
    EXPECT_EQ(l->text(), QStringLiteral("<b>Running</b>"));
    EXPECT_EQ(l->textFormat(), Qt::PlainText);
    EXPECT_EQ(l->palette().color(QPalette::Active, QPalette::WindowText), QColor(0xFF, 0x12, 0x0C));
    EXPECT_TRUE(l->font().bold());

    // Visibility and enabling are separate: showing the label again leaves it disabled as set
    // afterwards.
    label.setVisible(false);
    EXPECT_TRUE(l->isHidden());
    label.setVisible(true);
    label.setEnabled(false);
    EXPECT_FALSE(l->isHidden());
    EXPECT_FALSE(l->isEnabled());

    field.setText(QStringLiteral("Report"));
    field.setReadOnly(true);
    EXPECT_EQ(widget<QLineEdit>(field)->text(), QStringLiteral("Report"));
    EXPECT_TRUE(widget<QLineEdit>(field)->isReadOnly());

    button.setCaption(QStringLiteral("Use & Go"));
    // A single ampersand in a push button's text marks a keyboard mnemonic, so the view doubles it
    // to show the caption as written.
    EXPECT_EQ(widget<QPushButton>(button)->text(), QStringLiteral("Use && Go"));

    box.setValue(true);
    EXPECT_TRUE(widget<QCheckBox>(box)->isChecked());
    triangle.setValue(false);
    // A triangle whose value is false points right.
    EXPECT_EQ(widget<QToolButton>(triangle)->arrowType(), Qt::RightArrow);

    combo.addRow(QStringLiteral("Alpha"));
    combo.addRow(QStringLiteral("Beta"));
    combo.setListIndex(1);
    auto *c = widget<QComboBox>(combo);
    EXPECT_EQ(c->count(), 2);
    EXPECT_EQ(c->currentIndex(), 1);
    EXPECT_EQ(c->currentText(), QStringLiteral("Beta"));
    // Emptying the model's rows empties the widget's list as well.
    combo.deleteAllRows();
    EXPECT_EQ(c->count(), 0);
}

// Counts the events of one type that an object is sent.
struct EventCount : QObject
{
    // The type to count is fixed at construction; one filter counts one kind of event.
    explicit EventCount(QEvent::Type counted) : type(counted) {}
    QEvent::Type type;
    int count = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == type)
            ++count;
        // Returning false lets every event go on to its object, so counting changes nothing the
        // test watches.
        return false;
    }
};

// The object that blinks a line edit's caret on its timer.
QObject *caretOf(QLineEdit *edit)
{
    // Looks for the child by class name through inherits and gives null when the line edit has no
    // such child.
    for (QObject *child : edit->children())
        if (child->inherits("QWidgetLineControl"))
            return child;
    return nullptr;
}

// A control parked below the content area, where the focus is put to be out
// of the way, is never seen: its text caret stays still, so nothing wakes
// for it and the window repaints nothing. Once the area grows over it, it is
// drawn and its caret blinks on screen again.
TEST_F(ControlsTest, AControlOutsideTheContentAreaRepaintsNothing)
{
    // Parked at y 276, below the 200-high content area, with a tab index past all the others.
    kit::ComboBox &parked = window.add<kit::ComboBox>(QStringLiteral("Parked"));
    parked.setGeometry(-2, 276, 80, 20);
    parked.setTabIndex(26);
    attachAndShow();
    view->activateWindow();
    parked.setFocus();
    settle();
    auto *edit = widget<QComboBox>(parked)->lineEdit();
    ASSERT_TRUE(edit->hasFocus());
    // A widget with updates disabled asks for no repaints; the view turns them off for the parked
    // control only, and the field inside the area keeps them.
    EXPECT_FALSE(widget(parked)->updatesEnabled());
    EXPECT_TRUE(widget(field)->updatesEnabled());

    // UpdateRequest events on the top-level view count its repaints; Timer events on the caret's
    // object count blink ticks.
    EventCount updates(QEvent::UpdateRequest);
    view->installEventFilter(&updates);
    EventCount blinks(QEvent::Timer);
    QObject *caret = caretOf(edit);
    ASSERT_NE(caret, nullptr);
    caret->installEventFilter(&blinks);
    // The same wait is used below, where at least two ticks must arrive, so zero here means the
    // caret is stopped rather than slow.
    QTest::qWait(1300);
    EXPECT_EQ(updates.count, 0) << "the window repaints for a caret no one sees";
    EXPECT_EQ(blinks.count, 0) << "the caret's timer wakes where no one sees it";
    // Keeping it still does not stop the parked control from taking input into its model.
    QTest::keyClicks(edit, QStringLiteral("ab"));
    EXPECT_EQ(parked.text(), QStringLiteral("ab")) << "it takes typing as before";

    // At height 300 the area reaches y 300, so the control at 276 to 296 lies inside it and gets
    // its updates back.
    window.setHeight(300);
    settle();
    EXPECT_TRUE(widget(parked)->updatesEnabled());
    // Counts start afresh so only what happens while the control is seen is measured.
    updates.count = 0;
    blinks.count = 0;
    QTest::qWait(1300);
    EXPECT_GE(updates.count, 2) << "the caret blinks on screen";
    EXPECT_GE(blinks.count, 2);

    // Moved out of the area it is unseen again; moved back, seen.
    const int desktopPeriod = QGuiApplication::styleHints()->cursorFlashTime();
    EXPECT_GT(desktopPeriod, 0);
    // At x 320 the control lies past the 300-wide area, so leaving it sideways counts as unseen
    // too; setGeometry acts at once, with no event processing needed.
    parked.setGeometry(320, 0, 80, 20);
    EXPECT_FALSE(widget(parked)->updatesEnabled());
    EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), 0) << "unseen again, the caret stays still";
    // At x 290 the control overlaps the area's last 10 columns, and being partly inside counts as
    // seen.
    parked.setGeometry(290, 0, 80, 20);
    EXPECT_TRUE(widget(parked)->updatesEnabled());
    EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), desktopPeriod);

    // The focus leaving a parked field gives the next field its blinking caret.
    parked.setGeometry(-2, 276, 80, 20);
    // Back below a 200-high area while it still holds the focus, the caret is stopped again.
    window.setHeight(200);
    settle();
    ASSERT_TRUE(edit->hasFocus());
    EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), 0);
    // Moving the focus to a field that is seen gives the flash time back its desktop value.
    field.setFocus();
    settle();
    auto *seen = widget<QLineEdit>(field);
    ASSERT_TRUE(seen->hasFocus());
    EXPECT_EQ(QGuiApplication::styleHints()->cursorFlashTime(), desktopPeriod);
    EventCount seenBlinks(QEvent::Timer);
    caretOf(seen)->installEventFilter(&seenBlinks);
    QTest::qWait(1300);
    EXPECT_GE(seenBlinks.count, 2) << "the field with the focus blinks";
}

TEST_F(ControlsTest, ClicksReachTheHandlers)
{
    // One counter per handler, so each click can be checked against the handler it should reach
    // and no other.
    int clicks = 0, ticks = 0, ups = 0, downs = 0, turns = 0;
    button.onAction = [&] { ++clicks; };
    box.onAction = [&] { ++ticks; };
    arrows.onUp = [&] { ++ups; };
    arrows.onDown = [&] { ++downs; };
    triangle.onAction = [&] { ++turns; };
    attachAndShow();
    // The arrows control is two tool buttons; the cases below take the first as up and the second
    // as down.
    const QList<QToolButton *> arrowButtons = widget(arrows)->findChildren<QToolButton *>();
    ASSERT_EQ(arrowButtons.size(), 2);

    struct Case
    {
        const char *what;
        QWidget *target;
        int *count;
    };
    const Case cases[] = {
        {"push button", widget(button), &clicks}, {"check box", widget(box), &ticks},
        {"up arrow", arrowButtons[0], &ups},      {"down arrow", arrowButtons[1], &downs},
        {"triangle", widget(triangle), &turns},
    };
    for (const Case &c : cases) {
        // The click lands at the widget's centre, so each target takes it whole.
        QTest::mouseClick(c.target, Qt::LeftButton);
        EXPECT_EQ(*c.count, 1) << c.what;
    }
    // After its single click the box reads checked and the triangle reads false.
    EXPECT_TRUE(box.value());
    EXPECT_FALSE(triangle.value());

    // A disabled control refuses the click.
    button.setEnabled(false);
    // With the button disabled the click is refused and the count stays at its earlier 1.
    QTest::mouseClick(widget(button), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, TypingGoesThroughTheFieldsRules)
{
    int changes = 0;
    field.onTextChange = [&] { ++changes; };
    attachAndShow();
    // keyClicks sends one key press per character, so the four letters of "Home" make four
    // changes.
    QTest::keyClicks(widget(field), QStringLiteral("Home"));
    EXPECT_EQ(field.text(), QStringLiteral("Home"));
    EXPECT_EQ(changes, 4);
    // Typing in the middle keeps the caret where the user put it.
    widget<QLineEdit>(field)->setCursorPosition(2);
    QTest::keyClicks(widget(field), QStringLiteral("XY"));
    EXPECT_EQ(field.text(), QStringLiteral("HoXYme"));

    // Digits only, at most three of them.
    QTest::keyClicks(widget(digits), QStringLiteral("1a2b34"));
    EXPECT_EQ(digits.text(), QStringLiteral("123"));
    EXPECT_EQ(widget<QLineEdit>(digits)->text(), QStringLiteral("123"));

    // Code writes reach the widget but are no typing.
    changes = 0;
    // The write from code reaches the widget and calls onTextChange once, as the count of 1 shows.
    field.setText(QStringLiteral("Office"));
    EXPECT_EQ(widget<QLineEdit>(field)->text(), QStringLiteral("Office"));
    EXPECT_EQ(changes, 1);
}

TEST_F(ControlsTest, ComboBoxTypingAndChoosing)
{
    int textChanges = 0, choices = 0;
    combo.onTextChanged = [&] { ++textChanges; };
    combo.onChange = [&] { ++choices; };
    combo.addRow(QStringLiteral("Alpha"));
    combo.addRow(QStringLiteral("Beta"));
    attachAndShow();
    auto *c = widget<QComboBox>(combo);
    // With no completer, typed text is never completed to a row, so "Ga" stays as typed and,
    // matching no row, leaves the list index at -1.
    EXPECT_EQ(c->completer(), nullptr);

    QTest::keyClicks(c, QStringLiteral("Ga"));
    EXPECT_EQ(combo.text(), QStringLiteral("Ga"));
    EXPECT_EQ(combo.listIndex(), -1);
    EXPECT_EQ(textChanges, 2);
    EXPECT_EQ(choices, 0);
    EXPECT_EQ(c->count(), 2) << "typing adds no row";

    // Choosing a row with the keyboard is the user's choice.
    c->setFocus();
    // A row picked with the Down key counts as a choice: onChange fires once and the model's text
    // and index follow the widget's.
    QTest::keyClick(c, Qt::Key_Down);
    EXPECT_EQ(choices, 1);
    EXPECT_EQ(combo.text(), c->currentText());
    EXPECT_EQ(combo.listIndex(), c->currentIndex());
}

TEST_F(ControlsTest, ReturnPressesTheDefaultButtonOnly)
{
    int clicks = 0;
    button.onAction = [&] { ++clicks; };
    attachAndShow();
    // Return in a field without a default button in the window clicks nothing.
    QTest::keyClick(widget(field), Qt::Key_Return);
    EXPECT_EQ(clicks, 0) << "no default button yet";

    button.setDefault(true);
    EXPECT_TRUE(widget<QPushButton>(button)->isDefault());
    QTest::keyClick(widget(field), Qt::Key_Return);
    EXPECT_EQ(clicks, 1);

    button.setDefault(false);
    // Unsetting the default in the model clears it on the widget, and Return clicks nothing again.
    EXPECT_FALSE(widget<QPushButton>(button)->isDefault());
    QTest::keyClick(widget(field), Qt::Key_Return);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, FocusFollowsTheModelAndTheUser)
{
    attachAndShow();
    view->activateWindow();
    // Keyboard focus is set only inside the active window, so the test waits for it before setting
    // the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(view));
    field.setFocus();
    EXPECT_TRUE(widget(field)->hasFocus());

    // Focus given to a widget directly is written back to the model's focus.
    widget(combo)->setFocus();
    EXPECT_EQ(window.focus(), &combo);

    // Tab goes by tab index: Hours (0), Add (1), Name (2), Break (3).
    widget(digits)->setFocus();
    // Starting on Hours, each Tab moves to the next tab index; the combo box, at index 4, ends the
    // chain.
    const kit::Control *expected[] = {&button, &field, &box, &combo};
    for (const kit::Control *next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(window.focus(), next) << next->name().toStdString();
    }
    // Labels, the triangle and the arrows take no focus, so Tab never stops on them.
    EXPECT_EQ(widget(label)->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(widget(triangle)->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(widget(arrows)->focusPolicy(), Qt::NoFocus);
}

// ---------------------------------------------------------------- window state

struct ShowCounter : QObject
{
    int shows = 0;
    // Counts Show events only and lets every event through by returning false.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            ++shows;
        return false;
    }
};

TEST_F(ViewFixture, ParkedWindowIsOffScreenAndComesBackAtItsPlace)
{
    attach();
    window.setLeft(70);
    // A top of -1000 parks the window: show leaves the view hidden, and the model keeps -1000 as
    // set.
    window.setTop(-1000);
    window.show();
    settle();
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(window.top(), -1000);

    window.setTop(70);
    window.show();
    settle();
    ASSERT_TRUE(view->isVisible());
    // Unparked, the content's corner sits at the model's place, 70 by 70.
    EXPECT_EQ(view->content()->mapToGlobal(QPoint(0, 0)), QPoint(70, 70));

    // Parking a window that is on screen hides it with no new show call.
    window.setTop(-1000);
    settle();
    EXPECT_FALSE(view->isVisible());
}

TEST_F(ViewFixture, WindowShownAndParkedInOneGoNeverAppears)
{
    attach();
    ShowCounter counter;
    view->installEventFilter(&counter);
    window.setTop(100);
    window.show();
    // Both writes come before the event loop runs, and the view never receives a Show event.
    window.setTop(-1000);
    settle();
    EXPECT_EQ(counter.shows, 0);
    EXPECT_FALSE(view->isVisible());
}

TEST_F(ViewFixture, CloseButtonAsksTheLogicAndNeverClosesByItself)
{
    int closes = 0;
    window.onClose = [&] { ++closes; };
    attachAndShow();
    // close() is passed to onClose once, and the view stays visible, so whether the window closes
    // is left to the handler.
    view->close();
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(view->isVisible());
}

TEST(WindowFrameTest, WindowWithoutCloseButtonCannotBeClosed)
{
    kit::qt::QtPlatform platform;
    // All four frame flags false: the view's flags lack both the close and the minimise button.
    kit::Window log(platform, QStringLiteral("Vellary Log"), 700, 520, kit::WindowFrame{false, false, false, false});
    int closes = 0;
    log.onClose = [&] { ++closes; };
    log.attachView();
    log.show();
    ViewFixture::settle();
    kit::qt::WindowView *view = platform.viewOf(log);
    ASSERT_TRUE(view->isVisible());
    EXPECT_FALSE(view->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(view->windowFlags() & Qt::WindowMinimizeButtonHint);
    // Even close() called on the view gives no call to onClose and leaves it shown.
    view->close();
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(view->isVisible());
}

// A window kept out of sight (the log window, made at launch and parked
// above the screen) gets its widgets only when it first comes on screen, and
// they show what its code set meanwhile: a text, the row chosen in a list,
// the focus, the place.
TEST(LateViewTest, AWindowOutOfSightGetsItsWidgetsWhenItComesOnScreen)
{
    kit::qt::QtPlatform platform;
    // The list box shows the rows of this model, so rows set on it after the window is made reach
    // the widget later.
    QStringListModel names;
    kit::Window log(platform, QStringLiteral("Vellary Log"), 300, 200, kit::WindowFrame{false, false, false, false});
    kit::TextField &note = log.add<kit::TextField>(QStringLiteral("Note"));
    note.setGeometry(10, 10, 100, 22);
    note.setTabIndex(0);
    kit::ListBox &rows = log.add<kit::ListBox>(QStringLiteral("Rows"), names);
    rows.setGeometry(10, 40, 200, 100);
    rows.setTabIndex(1);
    // Counts the top-level views that belong to this window; 0 means none has been made yet.
    auto widgetsOf = [&log] {
        int views = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *view = dynamic_cast<kit::qt::WindowView *>(w); view && &view->window() == &log)
                ++views;
        return views;
    };
    // Shown where it was made and parked by the same handler, as the launch
    // does with the log window.
    log.attachView();
    log.show();
    // Parked in the same turn as it was shown, before the loop runs, as the launch does with the
    // log window.
    log.setTop(-10000);
    ViewFixture::settle();
    EXPECT_EQ(widgetsOf(), 0) << "no widgets while out of sight";

    // Each of these is set while no widgets exist: the model holds it and the view must apply it
    // once made.
    note.setText(QStringLiteral("draft"));
    QStringList texts;
    for (int i = 0; i < 30; ++i)
        texts.append(QStringLiteral("row %1").arg(i));
    names.setStringList(texts);
    rows.setListIndex(25);
    // Scroll position 29 is the last of the 30 rows.
    rows.setScrollPosition(29);
    rows.setFocus();
    log.setLeft(50);
    log.setTop(100);
    log.show();
    ViewFixture::settle();
    // Exactly one view is made, on the first showing.
    ASSERT_EQ(widgetsOf(), 1);
    kit::qt::WindowView *view = platform.viewOf(log);
    ASSERT_TRUE(view->isVisible());
    EXPECT_EQ(view->content()->mapToGlobal(QPoint(0, 0)), QPoint(50, 100));
    EXPECT_EQ(dynamic_cast<QLineEdit *>(view->widgetOf(&note))->text(), QStringLiteral("draft"));
    auto *table = dynamic_cast<QAbstractItemView *>(view->widgetOf(&rows));
    ASSERT_NE(table, nullptr);
    const QModelIndexList chosen = table->selectionModel()->selectedRows();
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.first().row(), 25);
    // A maximum above 0 shows the 30 rows overflow the 100-high list, so being at the maximum
    // really means scrolled to the end.
    EXPECT_GT(table->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(table->verticalScrollBar()->value(), table->verticalScrollBar()->maximum()) << "scrolled to the end";
    EXPECT_EQ(view->focusWidget(), table);
}

TEST_F(ViewFixture, UserMoveIsKeptInTheWindowState)
{
    attachAndShow();
    // attachAndShow put the content at 40, 60; moved by 25 and 15, the model must read 65 and 75.
    view->move(view->pos() + QPoint(25, 15));
    settle();
    EXPECT_EQ(window.left(), 65);
    EXPECT_EQ(window.top(), 75);
}

} // namespace
