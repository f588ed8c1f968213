/*
 * Shows a ListBox as a table over the list's model and keeps the two in step both ways. Selection
 * and scroll changes from the list arrive through its signals and are applied under a flag, so
 * they do not echo back as user actions. The user's selection, scrolling, typed keys and row drags
 * go to the list's user* calls and onKeyDown. Column widths come from the list's percentages and
 * are set again after every geometry update. An editor whose commit resets the model is marked
 * during commitData, and closeEditor then leaves it alone.
 */
#include "qt_listview.h"

#include "qt_style.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

namespace kit::qt {

ListView::ListView(ListBox &list, QWidget *parent) : QTableView(parent), list_(list)
{
    // The headers are set up before the model comes: hidden headers are
    // never measured against the model's columns.
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setStretchLastSection(true);
    // The list's column percentages rule, however narrow a column comes out.
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The rows are as high as updateRowHeight says, lower than the style's
    // own minimum for a header's section.
    verticalHeader()->setMinimumSectionSize(1);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setShowGrid(true);
    setGridStyle(Qt::DotLine);
    setWordWrap(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed);
    // Tab leaves the list for the next control instead of walking its cells.
    setTabKeyNavigation(false);
    setDragEnabled(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDropIndicatorShown(false);
    updateRowHeight();
    setModel(&list_.model());

    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &ListView::userSelectionChanged);
    // Only a reset that comes while commitData runs marks the editor being committed. A reset at
    // any other time leaves closeEditor as it is.
    connect(&list_.model(), &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        if (committing_ != nullptr)
            droppedEditor_ = committing_;
    });
    connect(&list_, &ListBox::selectionChanged, this, &ListView::selectFromList);
    connect(&list_, &ListBox::scrollRequested, this, &ListView::scrollFromList);
    // The list learns the top visible row. On an empty list rowAt gives -1, which becomes 0.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { list_.userScroll(std::max(0, rowAt(0))); });
    // What the list's code chose before the view was made.
    if (list_.listIndex() >= 0)
        selectFromList(list_.listIndex());
    if (list_.scrollPosition() > 0)
        scrollFromList(list_.scrollPosition());
}

void ListView::commitData(QWidget *editor)
{
    // A model may refuse an edit and read its rows again (a file changed by
    // another program): its reset closes the editor before the delegate asks
    // for that itself.
    droppedEditor_ = nullptr;
    // committing_ is set only for the span of the base commit, so the reset handler can tell a
    // reset caused by this commit.
    committing_ = editor;
    QTableView::commitData(editor);
    committing_ = nullptr;
}

void ListView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // The mark is cleared on first use, so only the one close that follows the reset is skipped.
    if (editor != nullptr && editor == droppedEditor_) {
        droppedEditor_ = nullptr;
        return;
    }
    QTableView::closeEditor(editor, hint);
}

void ListView::updateRowHeight()
{
    const int row = rowHeightFor(font());
    verticalHeader()->setDefaultSectionSize(row);
    // Integer division leaves out a partly shown row. For example, 205 pixels of content and
    // 18-pixel rows give 11 rows.
    list_.setRowsInView(contentsRect().height() / row);
}

// For example, a font 16 pixels high gives rows of 18 pixels.
int ListView::rowHeightFor(const QFont &font) { return QFontMetrics(font).height() + 2; }

void ListView::measureRows(ListBox &list)
{
    const int frame = QApplication::style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    // Works from the list's own height and style font, less the style's frame on both sides. For
    // example, a height of 200, a frame of 1 and 18-pixel rows give 198 / 18 = 11 rows.
    list.setRowsInView((list.height() - 2 * frame) / rowHeightFor(fontOf(list.style())));
}

// Entries past `columns` are ignored. An entry that is not a positive number counts as 0 but still
// takes its column. Example: "21%, 21%" for 4 columns gives 21, 21, then (100 - 42) / 2 = 29 each.
// When the given entries add up past 100, the missing columns get 0.
std::vector<double> ListView::columnPercents(const QString &widths, int columns)
{
    std::vector<double> percents;
    double given = 0;
    for (const QString &part : widths.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (int(percents.size()) == columns)
            break;
        QString number = part.trimmed();
        number.remove(QLatin1Char('%'));
        bool ok = false;
        const double value = number.toDouble(&ok);
        percents.push_back(ok && value > 0 ? value : 0);
        given += percents.back();
    }
    const int missing = columns - int(percents.size());
    for (int i = 0; i < missing; ++i)
        percents.push_back(std::max(0.0, 100.0 - given) / missing);
    return percents;
}

int ListView::moveTarget(int from, int gap)
{
    // Taking the row out shifts every later gap up by one. From 2 to gap 5 gives 4. Gaps 2 and 3
    // both give 2, which is where the row already is, so the result is -1.
    const int to = gap > from ? gap - 1 : gap;
    return to == from ? -1 : to;
}

void ListView::applyColumnWidths()
{
    // Any nested call made while the widths are being set returns at once.
    if (sizingColumns_)
        return;
    sizingColumns_ = true;
    const int columns = list_.model().columnCount();
    const std::vector<double> percents = columnPercents(list_.columnWidths, columns);
    const int width = viewport()->width();
    // The last column stretches over what the rounding leaves.
    for (int c = 0; c + 1 < columns; ++c)
        setColumnWidth(c, int(double(width) * percents[size_t(c)] / 100.0));
    sizingColumns_ = false;
}

void ListView::updateGeometries()
{
    QTableView::updateGeometries();
    // Runs after each base layout pass, so the percentages follow the viewport's current width.
    applyColumnWidths();
}

void ListView::userSelectionChanged()
{
    // Selections made by selectFromList are not reported back to the list as the user's.
    if (syncing_)
        return;
    const QModelIndexList rows = selectionModel()->selectedRows();
    // With single selection, the first selected row is the only one. No selection is reported as
    // -1.
    list_.userSelect(rows.isEmpty() ? -1 : rows.first().row());
}

void ListView::selectFromList(int row)
{
    syncing_ = true;
    if (row < 0)
        clearSelection();
    else
        selectRow(row);
    syncing_ = false;
}

void ListView::scrollFromList(int row)
{
    // An empty list has nothing to scroll to. A row past the end is clamped: row 50 in a 10-row
    // list becomes 9.
    const int last = list_.listCount() - 1;
    if (last < 0)
        return;
    const int target = std::min(row, last);
    // Rows just added or loaded are laid out later: the scroll bar learns
    // their height first, or the scroll stops at the old end.
    executeDelayedItemsLayout();
    // The target row is placed at the bottom edge of the view.
    scrollTo(list_.model().index(target, 0), QAbstractItemView::PositionAtBottom);
    // A hidden view does not know its final size yet: scroll again once shown.
    if (!isVisible())
        pendingScroll_ = target;
}

void ListView::showEvent(QShowEvent *event)
{
    QTableView::showEvent(event);
    if (pendingScroll_ < 0)
        return;
    // Deferred to the event loop, after the show has given the view its size. The row is checked
    // again because the list may have shrunk in the meantime. The pending scroll is cleared either
    // way.
    QTimer::singleShot(0, this, [this] {
        if (pendingScroll_ >= 0 && pendingScroll_ < list_.listCount())
            scrollTo(list_.model().index(pendingScroll_, 0), QAbstractItemView::PositionAtBottom);
        pendingScroll_ = -1;
    });
}

void ListView::keyPressEvent(QKeyEvent *event)
{
    // Only keys that produce text go to onKeyDown, so arrows and other navigation keys always
    // reach the table. A true result consumes the key.
    if (list_.onKeyDown && !event->text().isEmpty() && list_.onKeyDown(event->text())) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

QByteArray ListView::rowDragData(int row) const
{
    // The data is this view's address and the row. For row 3 it is "<address> 3", which draggedRow
    // compares against the receiving view.
    return QByteArray::number(quintptr(this)) + ' ' + QByteArray::number(row);
}

int ListView::draggedRow(const QMimeData *mime) const
{
    if (!mime || !mime->hasFormat(rowMimeType()))
        return -1;
    const QList<QByteArray> parts = mime->data(rowMimeType()).split(' ');
    // Anything other than exactly two parts, the first naming this view, is treated as a drag from
    // elsewhere.
    if (parts.size() != 2 || parts[0] != QByteArray::number(quintptr(this)))
        return -1;
    bool ok = false;
    const int row = parts[1].toInt(&ok);
    // A row no longer in the list, for example after it shrank, is refused as well.
    return ok && row >= 0 && row < list_.listCount() ? row : -1;
}

int ListView::gapAt(const QPoint &pos) const
{
    // Returns the gap index the point falls in. Past the rows, rowAt gives -1: above the top is
    // gap 0, and below the last row is the row count. Inside a row, the upper half is the gap
    // before it. Example: 18-pixel rows, with row 2 starting at y 36; y 40 gives gap 2, and y 50
    // gives gap 3.
    const int row = rowAt(pos.y());
    if (row < 0)
        return pos.y() < 0 ? 0 : list_.listCount();
    return pos.y() < rowViewportPosition(row) + rowHeight(row) / 2 ? row : row + 1;
}

void ListView::startDrag(Qt::DropActions)
{
    // Drags the current row, with a picture of that row's band across the viewport.
    const int row = currentIndex().row();
    if (row < 0)
        return;
    auto *mime = new QMimeData;
    mime->setData(rowMimeType(), rowDragData(row));
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    const QRect band(0, rowViewportPosition(row), viewport()->width(), rowHeight(row));
    drag->setPixmap(viewport()->grab(band));
    drag->exec(Qt::MoveAction);
}

void ListView::dragEnterEvent(QDragEnterEvent *event)
{
    // Refusing a foreign drag here means it never reaches dragMoveEvent or dropEvent for this
    // view.
    if (draggedRow(event->mimeData()) < 0) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void ListView::dragMoveEvent(QDragMoveEvent *event)
{
    if (draggedRow(event->mimeData()) < 0) {
        event->ignore();
        return;
    }
    // dropGap_ is read by paintEvent to draw the insertion line.
    dropGap_ = gapAt(event->position().toPoint());
    viewport()->update();
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void ListView::dragLeaveEvent(QDragLeaveEvent *)
{
    dropGap_ = -1;
    viewport()->update();
}

void ListView::dropEvent(QDropEvent *event)
{
    // The line is cleared before anything is checked, so it goes away even when the drop is
    // refused.
    dropGap_ = -1;
    viewport()->update();
    const int from = draggedRow(event->mimeData());
    if (from < 0) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    const int to = moveTarget(from, gapAt(event->position().toPoint()));
    if (to >= 0)
        list_.userMoveRow(from, to);
}

void ListView::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    if (dropGap_ < 0 || list_.listCount() == 0)
        return;
    const int last = list_.listCount() - 1;
    // A gap before an existing row is drawn at that row's top. Gap == count is drawn at the bottom
    // of the last row: with 5 rows, gap 5 is drawn under row 4.
    const int y = dropGap_ <= last ? rowViewportPosition(dropGap_) : rowViewportPosition(last) + rowHeight(last);
    QPainter p(viewport());
    p.setPen(QPen(palette().color(QPalette::Highlight), 2));
    p.drawLine(0, y, viewport()->width(), y);
}

} // namespace kit::qt
