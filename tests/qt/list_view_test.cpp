// The list box over a model and its view: column widths, selection both
// ways and as the model's rows change, in-place edits handed to the model,
// dragging rows to a new place, and scrolling on request.

#include "qt_listview.h"
#include "text.h"
#include "view_fixture.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>
#include <algorithm>
#include <array>
#include <functional>
#include <string>

namespace {

using kit::qt::ListView;

// A small table model of the kind a list box shows: four columns of text,
// the last two editable in place. Each cell is given in its shown form, as
// an editor starts from it and whole; every edit the model is given is kept.
class Rows : public QAbstractTableModel
{
public:
    // One setData call as the model saw it: the cell, the role and the value as text. The
    // defaulted comparison lets a test compare a whole list of edits at once.
    struct Edit
    {
        int row, column, role;
        QString text;
        bool operator==(const Edit &) const = default;
    };
    // setData appends here before it decides anything, so a refused edit is counted too. Code
    // writes through write() never reach this list, which is how the tests tell the two apart.
    std::vector<Edit> edits;
    // Refuses every edit and reads its rows again, as the log does when
    // another program changed its file.
    bool refuseByReading = false;

    // New rows go at the end. Only column 0 gets the given start text; the other three strings of
    // each row's array start empty.
    void append(const QStringList &starts)
    {
        const int first = rowCount();
        beginInsertRows({}, first, first + int(starts.size()) - 1);
        for (const QString &start : starts)
            cells_.push_back({start});
        endInsertRows();
    }
    void remove(int row)
    {
        // The caller keeps row within 0..rowCount()-1; nothing here checks it.
        beginRemoveRows({}, row, row);
        cells_.erase(cells_.begin() + row);
        endRemoveRows();
    }
    void clear()
    {
        // A reset rather than a removal of rows, so the view and the list treat it as all rows
        // anew: the tests expect no chosen row and a scroll back to the top afterwards.
        beginResetModel();
        cells_.clear();
        endResetModel();
    }
    // Written by code: the view is told, and it is no edit.
    void write(int row, int column, const QString &text)
    {
        // No bounds check: row and column must name an existing cell. Only that one cell is
        // reported as changed.
        cells_[size_t(row)][size_t(column)] = text;
        emit dataChanged(index(row, column), index(row, column));
    }

    // A flat table: any valid parent has no rows beneath it, and every top-level row has four
    // columns.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(cells_.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 4; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // The index must be valid; there is no check. The three roles give three forms of the same
        // stored text: cut for display, the editor's start, and the whole cell.
        const QString &whole = cells_[size_t(index.row())][size_t(index.column())];
        if (role == Qt::DisplayRole)
            return kit::shownText(whole);
        if (role == Qt::EditRole)
            return kit::editorText(whole);
        if (role == kit::WholeTextRole)
            return whole;
        return {};
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        edits.push_back({index.row(), index.column(), role, value.toString()});
        // The reset changes no cell but makes the view drop every index it holds, including the
        // one whose editor is open. The false return then tells the view the edit did not take.
        if (refuseByReading) {
            beginResetModel();
            endResetModel();
            return false;
        }
        write(index.row(), index.column(), value.toString());
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // The invalid index stands for the space between and after rows; flagging it as a drop
        // target is what lets the view take a dropped row there.
        if (!index.isValid())
            return Qt::ItemIsDropEnabled;
        const Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
        // Columns 2 and 3 take edits in place; columns 0 and 1 never do, so F2 on them opens no
        // editor.
        return index.column() >= 2 ? f | Qt::ItemIsEditable : f;
    }
    bool moveRows(const QModelIndex &, int from, int, const QModelIndex &, int destination) override
    {
        // Qt gives the destination as a gap, the row before which the moved row goes. to is the
        // row's final index: from 0 to gap 3 in three rows gives to 2.
        const int to = destination > from ? destination - 1 : destination;
        beginMoveRows({}, from, from, {}, destination);
        // Only the single row at from moves; the count argument is not read.
        const auto first = cells_.begin();
        // With a, b, c: from 0 to 2 rotates [0,3) left by one, giving b, c, a. From 2 to 0 rotates
        // [0,3) so c comes first, giving c, a, b.
        if (from < to)
            std::rotate(first + from, first + from + 1, first + to + 1);
        else
            std::rotate(first + to, first + from, first + from + 1);
        endMoveRows();
        return true;
    }

private:
    // One fixed array of four column strings per row, in row order.
    std::vector<std::array<QString, 4>> cells_;
};

// Texts "row 0" to "row n-1", each one a new row's first cell.
QStringList numbered(int n)
{
    QStringList texts;
    for (int i = 0; i < n; ++i)
        texts.append(QStringLiteral("row %1").arg(i));
    return texts;
}

struct ListViewTest : viewtest::ViewFixture
{
    // Declared before list, so it is built before list is initialised with it; reversing the two
    // would hand window.add an unbuilt model.
    Rows rows;
    kit::ListBox &list = window.add<kit::ListBox>(QStringLiteral("logList"), rows);

    ListViewTest()
    {
        list.setGeometry(20, 20, 260, 160);
        list.setTabIndex(0);
        // Percentages of the viewport width, one per column in order.
        list.columnWidths = QStringLiteral("21%, 21%, 10%, 48%");
        rows.append(
            {QStringLiteral("1/5/13 9:00 AM"), QStringLiteral("1/5/13 10:00 AM"), QStringLiteral("1/5/13 11:00 AM")});
    }
    ListView *listView() const { return widget<ListView>(list); }
    // The middle of a cell, in the view's viewport.
    QPoint cellCentre(int row, int column) const { return listView()->visualRect(rows.index(row, column)).center(); }
    // Read through the list control, not the model, so it shows what the control reports as row
    // order.
    std::vector<QString> firstColumn() const
    {
        std::vector<QString> cells;
        for (int r = 0; r < list.listCount(); ++r)
            cells.push_back(list.cell(r, 0));
        return cells;
    }
};

TEST(ListViewRules, ColumnPercentsFromTheLayoutText)
{
    struct Case
    {
        const char *widths;
        int columns;
        std::vector<double> expected;
    };
    // Each case pairs a layout text and a column count with the expected percentages. An empty
    // text gives one column all of 100. Too few entries split what is left evenly over the rest:
    // 30 and 30 over four columns leave 40, so 20 each. Extra entries are dropped, so the sum can
    // pass 100, as 40 and 40 do.
    const Case cases[] = {
        {"21%, 21%, 10%, 48%", 4, {21, 21, 10, 48}},
        {"", 1, {100}},
        {"50%", 2, {50, 50}},
        {"30%, 30%", 4, {30, 30, 20, 20}},
        {"40%, 40%, 40%", 2, {40, 40}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ListView::columnPercents(QString::fromLatin1(c.widths), c.columns), c.expected) << c.widths;
}

TEST(ListViewRules, WhereADroppedRowLands)
{
    struct Case
    {
        int from, gap, to;
    };
    // Three rows; gap g lies before row g, gap 3 after the last row.
    const Case cases[] = {
        {0, 0, -1}, {0, 1, -1}, {0, 2, 1}, {0, 3, 2}, {2, 0, 0}, {2, 2, -1}, {2, 3, -1}, {1, 0, 0}, {1, 3, 2},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ListView::moveTarget(c.from, c.gap), c.to) << "from " << c.from << " gap " << c.gap;
}

TEST_F(ListViewTest, ColumnsShareTheWidthAsTheLayoutSays)
{
    attachAndShow();
    ListView *v = listView();
    EXPECT_TRUE(v->horizontalHeader()->isHidden());
    EXPECT_TRUE(v->verticalHeader()->isHidden());
    EXPECT_EQ(v->gridStyle(), Qt::DotLine);
    const int width = v->viewport()->width();
    // Widths are the percentage of the viewport truncated to whole pixels.
    EXPECT_EQ(v->columnWidth(0), int(width * 0.21));
    EXPECT_EQ(v->columnWidth(2), int(width * 0.10));
    // Because the first three columns truncate, column 3 gets the width minus their sum rather
    // than exactly 48%. The sum therefore always matches the viewport.
    const int total = v->columnWidth(0) + v->columnWidth(1) + v->columnWidth(2) + v->columnWidth(3);
    EXPECT_EQ(total, width) << "the last column takes the rest";

    // A scroll bar narrows the rows; the columns follow, with no sideways scrolling.
    rows.append(numbered(60));
    settle();
    EXPECT_TRUE(v->verticalScrollBar()->isVisible());
    EXPECT_EQ(v->columnWidth(0) + v->columnWidth(1) + v->columnWidth(2) + v->columnWidth(3), v->viewport()->width());
}

TEST_F(ListViewTest, SelectionGoesBothWays)
{
    attachAndShow();
    // A click picks row 2 in the view, and the list control learns it. setListIndex then drives
    // the view's selection the other way, and -1 clears it.
    QTest::mouseClick(listView()->viewport(), Qt::LeftButton, {}, cellCentre(2, 0));
    EXPECT_EQ(list.listIndex(), 2);

    list.setListIndex(1);
    const QModelIndexList selected = listView()->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.first().row(), 1);
    EXPECT_EQ(list.listIndex(), 1);

    list.setListIndex(-1);
    EXPECT_TRUE(listView()->selectionModel()->selectedRows().isEmpty());
}

// The chosen row stays on its row as the model's owner takes rows out or
// moves them, with or without a view; a reset chooses none. Once the chosen
// row is taken out, none is chosen; on screen the table chooses the row that
// takes its place, as Qt's table views do.
TEST_F(ListViewTest, TheChosenRowFollowsTheModelsRows)
{
    // chosen is the expected row without a view, chosenOnScreen with one. They differ only when
    // the chosen row is taken out: the control alone reports -1, while the shown table's selection
    // moves to the row that slid into its place.
    struct Case
    {
        const char *what;
        std::function<void(ListViewTest &)> change;
        int chosen;
        int chosenOnScreen;
    };
    const Case cases[] = {
        {"a row above taken out", [](ListViewTest &t) { t.rows.remove(0); }, 0, 0},
        {"the chosen row taken out", [](ListViewTest &t) { t.rows.remove(1); }, -1, 1},
        {"a row below taken out", [](ListViewTest &t) { t.rows.remove(2); }, 1, 1},
        {"the chosen row moved down", [](ListViewTest &t) { t.list.userMoveRow(1, 2); }, 2, 2},
        {"a row moved from above to below", [](ListViewTest &t) { t.list.userMoveRow(0, 2); }, 0, 0},
        {"a row moved from below to above", [](ListViewTest &t) { t.list.userMoveRow(2, 0); }, 2, 2},
        {"all rows anew", [](ListViewTest &t) { t.rows.clear(); }, -1, -1},
    };
    // Each case is run first with no view at all, then again once the window is shown. Every run
    // rebuilds rows a, b, c and chooses row 1, "b".
    for (const bool shown : {false, true}) {
        if (shown)
            attachAndShow();
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.what) + (shown ? ", shown" : ""));
            // Clearing first means the chosen row from the last case cannot carry over. The reset
            // leaves none chosen before row 1 is set.
            rows.clear();
            rows.append({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
            list.setListIndex(1);
            c.change(*this);
            const int chosen = shown ? c.chosenOnScreen : c.chosen;
            EXPECT_EQ(list.listIndex(), chosen);
            // userMoveRow takes a final index, not a gap. Moving 0 to 2 gives b, c, a, so "b" is
            // chosen at row 0. Checking that the chosen row still holds "b" proves the choice
            // moved with the row.
            if (c.chosen >= 0) {
                EXPECT_EQ(list.cell(c.chosen, 0), QStringLiteral("b"));
            }
            if (shown) {
                const QModelIndexList selected = listView()->selectionModel()->selectedRows();
                EXPECT_EQ(selected.isEmpty() ? -1 : selected.first().row(), chosen) << "the view shows the same row";
            }
        }
    }
    list.setScrollPosition(2);
    rows.clear();
    EXPECT_EQ(list.scrollPosition(), 0) << "a reset scrolls to the top";
}

TEST_F(ListViewTest, UserEditOfACellReachesTheModelAndCodeWritesDoNot)
{
    attachAndShow();
    ListView *v = listView();
    // The user clicks the cell and asks for its editor with the edit key.
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, cellCentre(1, 2));
    QTest::keyClick(v, Qt::Key_F2);
    auto *editor = v->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("42"));
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    EXPECT_EQ(list.cell(1, 2), QStringLiteral("42"));
    // An edit made in the view reaches the model once, with Qt::EditRole.
    EXPECT_EQ(rows.edits, (std::vector<Rows::Edit>{{1, 2, Qt::EditRole, QStringLiteral("42")}}));

    // A write by code shows through the view's model, but the edit list stays at one.
    rows.write(2, 3, QStringLiteral("written by code"));
    EXPECT_EQ(v->model()->data(rows.index(2, 3)).toString(), QStringLiteral("written by code"));
    EXPECT_EQ(rows.edits.size(), 1u);

    // The start column is not editable in place.
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, cellCentre(0, 0));
    QTest::keyClick(v, Qt::Key_F2);
    settle();
    EXPECT_EQ(v->viewport()->findChildren<QLineEdit *>().size(), 0);
}

TEST_F(ListViewTest, AnEditTheModelRefusesByReadingItsRowsAgainClosesTheEditorQuietly)
{
    // Static because the handler must be a lambda with no captures to convert to QtMessageHandler.
    // It keeps only messages that mention the editor, whether spelled with a capital or not.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
            if (text.contains(QStringLiteral("ditor")))
                warnings.append(text);
        });
    rows.refuseByReading = true;
    attachAndShow();
    ListView *v = listView();
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, cellCentre(1, 3));
    QTest::keyClick(v, Qt::Key_F2);
    auto *editor = v->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("typed"));
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    // The previous handler comes back before the checks, so later messages go where they did
    // before this test.
    qInstallMessageHandler(previous);
    EXPECT_EQ(rows.edits.size(), 1u);
    // Columns other than 0 start empty, and the refused edit leaves (1,3) that way.
    EXPECT_EQ(list.cell(1, 3), QString());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(v->viewport()->findChildren<QLineEdit *>().size(), 0);
    // The view edits again afterwards.
    rows.refuseByReading = false;
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, cellCentre(1, 3));
    QTest::keyClick(v, Qt::Key_F2);
    editor = v->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("kept"));
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    EXPECT_EQ(list.cell(1, 3), QStringLiteral("kept"));
}

// userEditCell edits with no view involved. A typed text is cleaned of tabs and line breaks and
// given with kit::UserEditRole. A column without ItemIsEditable, a row past the third, or a fifth
// column all give no setData call at all.
TEST_F(ListViewTest, AnEditWithoutTheViewReachesTheModelAsAFieldLetsItIn)
{
    struct Case
    {
        const char *what;
        int row, column;
        QString typed;
        std::vector<Rows::Edit> given;
    };
    const Case cases[] = {
        {"tabs and line breaks become blanks",
         1,
         3,
         QStringLiteral("one\ttwo\nthree"),
         {{1, 3, kit::UserEditRole, QStringLiteral("one two three")}}},
        {"a column the model keeps from the user", 1, 0, QStringLiteral("1/6/13"), {}},
        {"no such row", 3, 3, QStringLiteral("x"), {}},
        {"no such column", 0, 4, QStringLiteral("x"), {}},
    };
    for (const Case &c : cases) {
        rows.edits.clear();
        list.userEditCell(c.row, c.column, c.typed);
        EXPECT_EQ(rows.edits, c.given) << c.what;
    }
}

// The model tells an unchanged cell by the text it gave the editor.
TEST_F(ListViewTest, TheEditorStartsFromTheWholeCellAndGivesItBackAsTyped)
{
    // Longer than its shown form, which ends in "…".
    const QString whole = QStringLiteral("0123456789").repeated(40);
    rows.write(1, 3, whole);
    attachAndShow();
    ListView *v = listView();
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, cellCentre(1, 3));
    auto openEditor = [&] {
        QTest::keyClick(v, Qt::Key_F2);
        return v->viewport()->findChild<QLineEdit *>();
    };
    EXPECT_NE(v->model()->data(rows.index(1, 3)).toString(), whole) << "shown cut";
    QLineEdit *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    // Compared as std::string so that a failure prints both texts.
    EXPECT_EQ(editor->text().toStdString(), whole.toStdString());
    // Return on an untouched editor still commits. The model receives the whole text, so it can
    // compare that with what it gave out and tell nothing changed.
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    EXPECT_EQ(list.cell(1, 3).toStdString(), whole.toStdString());
    ASSERT_EQ(rows.edits.size(), 1u);
    EXPECT_EQ(rows.edits.back().text.toStdString(), whole.toStdString());

    editor = openEditor();
    ASSERT_NE(editor, nullptr);
    // Home then Delete removes only the first character. The edit then arrives with Qt::EditRole,
    // unlike userEditCell's role.
    QTest::keyClick(editor, Qt::Key_Home);
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    EXPECT_EQ(list.cell(1, 3).toStdString(), whole.mid(1).toStdString());
    ASSERT_EQ(rows.edits.size(), 2u);
    EXPECT_EQ(rows.edits.back().role, int(Qt::EditRole));
}

TEST_F(ListViewTest, DroppingARowMovesItWithinTheList)
{
    attachAndShow();
    ListView *v = listView();
    // Sends enter, move and drop straight to the viewport, as a real drag would, carrying data of
    // the list's row type. It returns whether the view accepted the drop.
    auto drop = [&](const QByteArray &data, QPoint at) {
        QMimeData mime;
        mime.setData(ListView::rowMimeType(), data);
        QDragEnterEvent enter(at, Qt::MoveAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(v->viewport(), &enter);
        QDragMoveEvent move(at, Qt::MoveAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(v->viewport(), &move);
        QDropEvent dropped(at, Qt::MoveAction, &mime, Qt::LeftButton, {});
        QCoreApplication::sendEvent(v->viewport(), &dropped);
        return dropped.isAccepted();
    };
    // The first row dropped on the lower half of the last one goes to the end.
    const QRect last = v->visualRect(rows.index(2, 0));
    // Two pixels above the last row's bottom is its lower half, so gap 3; row 0 to gap 3 lands at
    // index 2.
    EXPECT_TRUE(drop(v->rowDragData(0), QPoint(last.center().x(), last.bottom() - 2)));
    EXPECT_EQ(firstColumn(), (std::vector<QString>{QStringLiteral("1/5/13 10:00 AM"), QStringLiteral("1/5/13 11:00 AM"),
                                                   QStringLiteral("1/5/13 9:00 AM")}));

    // The last row dropped on the upper half of the first one goes first.
    const QRect first = v->visualRect(rows.index(0, 0));
    // Two pixels below the first row's top is gap 0; row 2 to gap 0 lands at index 0, bringing the
    // 9:00 row back to the top.
    EXPECT_TRUE(drop(v->rowDragData(2), QPoint(first.center().x(), first.top() + 2)));
    EXPECT_EQ(list.cell(0, 0), QStringLiteral("1/5/13 9:00 AM"));

    // Rows of another list are refused.
    const QByteArray foreign = QByteArray::number(quintptr(&list)) + " 0";
    EXPECT_FALSE(drop(foreign, first.center()));
    EXPECT_EQ(list.cell(0, 0), QStringLiteral("1/5/13 9:00 AM"));
}

TEST_F(ListViewTest, ScrollRequestShowsTheLastRows)
{
    rows.append(numbered(200));
    attachAndShow();
    ListView *v = listView();
    // The request names a position past the last row. The view scrolls so the last row can be
    // seen, and scrollPosition then reports the first row shown. With 203 rows that lies above 100
    // and below the last row.
    list.setScrollPosition(list.listCount());
    settle();
    const QRect lastRow = v->visualRect(rows.index(list.listCount() - 1, 0));
    EXPECT_TRUE(v->viewport()->rect().contains(lastRow.center()));
    // The list learns the first row shown, not the row asked for.
    EXPECT_GT(list.scrollPosition(), 100);
    EXPECT_LT(list.scrollPosition(), list.listCount() - 1);
}

TEST_F(ListViewTest, ScrollRequestWhileParkedHoldsWhenTheWindowComesBack)
{
    rows.append(numbered(200));
    attach();
    // Moving the window far above the screen shows it without the list being on screen. The scroll
    // request is made then, and it must still hold once the window moves back.
    window.setTop(-1000);
    window.show();
    settle();
    list.setScrollPosition(list.listCount());
    window.setTop(70);
    settle();
    ASSERT_TRUE(view->isVisible());
    ListView *v = listView();
    const QRect lastRow = v->visualRect(rows.index(list.listCount() - 1, 0));
    EXPECT_TRUE(v->viewport()->rect().contains(lastRow.center()));
}

TEST_F(ListViewTest, KeysGoToTheKeyHandlerFirst)
{
    QStringList keys;
    // Gets each key's text and returns true to use it up. Here "x" is used up, so the list does
    // nothing more with it.
    list.onKeyDown = [&](const QString &key) {
        keys.append(key);
        return key == QLatin1String("x");
    };
    attachAndShow();
    list.setListIndex(1);
    QTest::keyClick(listView(), Qt::Key_X);
    // Down carries no text, so it skips the handler and moves the chosen row from 1 to 2.
    QTest::keyClick(listView(), Qt::Key_Down);
    EXPECT_EQ(keys, QStringList{QStringLiteral("x")}) << "keys without text are the list's own";
    EXPECT_EQ(list.listIndex(), 2) << "an unhandled key does what the list does";
}

} // namespace
