// The list box view: column widths, selection, in-place edits, dragging rows
// to a new place, and scrolling on request.

#include "qt_listview.h"
#include "view_fixture.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>

namespace {

using kit::qt::ListView;

struct ListViewTest : viewtest::ViewFixture
{
    kit::ListBox &list = window.add<kit::ListBox>(QStringLiteral("logList"), 4);
    std::vector<std::pair<int, int>> edits;

    ListViewTest()
    {
        list.control().setGeometry(20, 20, 260, 160);
        list.control().setTabIndex(0);
        list.columnWidths = QStringLiteral("21%, 21%, 10%, 48%");
        list.setColumnEditable(2, true);
        list.setColumnEditable(3, true);
        list.onCellTextChange = [this](int row, int column) { edits.emplace_back(row, column); };
        for (const char *start : {"1/5/13 9:00 AM", "1/5/13 10:00 AM", "1/5/13 11:00 AM"})
            list.addRow(QString::fromLatin1(start));
    }
    ListView *listView() const { return widget<ListView>(list.control()); }
    // The middle of a cell, in the view's viewport.
    QPoint cellCentre(int row, int column) const { return listView()->visualRect(list.index(row, column)).center(); }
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
    EXPECT_EQ(v->columnWidth(0), int(width * 0.21));
    EXPECT_EQ(v->columnWidth(2), int(width * 0.10));
    const int total = v->columnWidth(0) + v->columnWidth(1) + v->columnWidth(2) + v->columnWidth(3);
    EXPECT_EQ(total, width) << "the last column takes the rest";

    // A scroll bar narrows the rows; the columns follow, with no sideways scrolling.
    for (int i = 0; i < 60; ++i)
        list.addRow(QStringLiteral("row %1").arg(i));
    settle();
    EXPECT_TRUE(v->verticalScrollBar()->isVisible());
    EXPECT_EQ(v->columnWidth(0) + v->columnWidth(1) + v->columnWidth(2) + v->columnWidth(3), v->viewport()->width());
}

TEST_F(ListViewTest, SelectionGoesBothWays)
{
    attachAndShow();
    QTest::mouseClick(listView()->viewport(), Qt::LeftButton, {}, cellCentre(2, 0));
    EXPECT_EQ(list.listIndex(), 2);

    list.setListIndex(1);
    const QModelIndexList rows = listView()->selectionModel()->selectedRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().row(), 1);
    EXPECT_EQ(list.listIndex(), 1);

    list.setListIndex(-1);
    EXPECT_TRUE(listView()->selectionModel()->selectedRows().isEmpty());
}

TEST_F(ListViewTest, UserEditOfACellReachesTheHandlerAndCodeWritesDoNot)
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
    ASSERT_EQ(edits.size(), 1u);
    EXPECT_EQ(edits[0], std::make_pair(1, 2));

    list.setCell(2, 3, QStringLiteral("written by code"));
    EXPECT_EQ(v->model()->data(list.index(2, 3)).toString(), QStringLiteral("written by code"));
    EXPECT_EQ(edits.size(), 1u);

    // The start column is not editable in place.
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, cellCentre(0, 0));
    QTest::keyClick(v, Qt::Key_F2);
    settle();
    EXPECT_EQ(v->viewport()->findChildren<QLineEdit *>().size(), 0);
}

TEST_F(ListViewTest, TheEditorStartsFromTheWholeCellAndAnUnchangedOneIsNoEdit)
{
    // Longer than its shown form, which ends in "…".
    const QString whole = QStringLiteral("0123456789").repeated(40);
    list.setCell(1, 3, whole);
    attachAndShow();
    ListView *v = listView();
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, cellCentre(1, 3));
    auto openEditor = [&] {
        QTest::keyClick(v, Qt::Key_F2);
        return v->viewport()->findChild<QLineEdit *>();
    };
    QLineEdit *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text().toStdString(), whole.toStdString());
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    EXPECT_EQ(list.cell(1, 3).toStdString(), whole.toStdString());
    EXPECT_TRUE(edits.empty());

    editor = openEditor();
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Home);
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    EXPECT_EQ(list.cell(1, 3).toStdString(), whole.mid(1).toStdString());
    EXPECT_EQ(edits.size(), 1u);
}

TEST_F(ListViewTest, DroppingARowMovesItWithinTheList)
{
    attachAndShow();
    ListView *v = listView();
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
    const QRect last = v->visualRect(list.index(2, 0));
    EXPECT_TRUE(drop(v->rowDragData(0), QPoint(last.center().x(), last.bottom() - 2)));
    EXPECT_EQ(firstColumn(), (std::vector<QString>{QStringLiteral("1/5/13 10:00 AM"), QStringLiteral("1/5/13 11:00 AM"),
                                                   QStringLiteral("1/5/13 9:00 AM")}));

    // The last row dropped on the upper half of the first one goes first.
    const QRect first = v->visualRect(list.index(0, 0));
    EXPECT_TRUE(drop(v->rowDragData(2), QPoint(first.center().x(), first.top() + 2)));
    EXPECT_EQ(list.cell(0, 0), QStringLiteral("1/5/13 9:00 AM"));

    // Rows of another list are refused.
    const QByteArray foreign = QByteArray::number(quintptr(&list)) + " 0";
    EXPECT_FALSE(drop(foreign, first.center()));
    EXPECT_EQ(list.cell(0, 0), QStringLiteral("1/5/13 9:00 AM"));
}

TEST_F(ListViewTest, ScrollRequestShowsTheLastRows)
{
    for (int i = 0; i < 200; ++i)
        list.addRow(QStringLiteral("row %1").arg(i));
    attachAndShow();
    ListView *v = listView();
    list.setScrollPosition(list.listCount());
    settle();
    const QRect lastRow = v->visualRect(list.index(list.listCount() - 1, 0));
    EXPECT_TRUE(v->viewport()->rect().contains(lastRow.center()));
    // The list learns the first row shown, not the row asked for.
    EXPECT_GT(list.scrollPosition(), 100);
    EXPECT_LT(list.scrollPosition(), list.listCount() - 1);
}

TEST_F(ListViewTest, ScrollRequestWhileParkedHoldsWhenTheWindowComesBack)
{
    for (int i = 0; i < 200; ++i)
        list.addRow(QStringLiteral("row %1").arg(i));
    attach();
    window.setTop(-1000);
    window.show();
    settle();
    list.setScrollPosition(list.listCount());
    window.setTop(70);
    settle();
    ASSERT_TRUE(view->isVisible());
    ListView *v = listView();
    const QRect lastRow = v->visualRect(list.index(list.listCount() - 1, 0));
    EXPECT_TRUE(v->viewport()->rect().contains(lastRow.center()));
}

TEST_F(ListViewTest, KeysGoToTheKeyHandlerFirst)
{
    QStringList keys;
    list.onKeyDown = [&](const QString &key) {
        keys.append(key);
        return key == QLatin1String("x");
    };
    attachAndShow();
    list.setListIndex(1);
    QTest::keyClick(listView(), Qt::Key_X);
    QTest::keyClick(listView(), Qt::Key_Down);
    EXPECT_EQ(keys, QStringList{QStringLiteral("x")}) << "keys without text are the list's own";
    EXPECT_EQ(list.listIndex(), 2) << "an unhandled key does what the list does";
}

} // namespace
