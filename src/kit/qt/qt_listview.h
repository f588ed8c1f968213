#pragma once
// The view of a list box: a table over the list's model, one line per row
// with no widget per row, so that logs of many thousand rows stay quick.

#include "controls.h"

#include <QTableView>
#include <vector>

namespace kit::qt {

class ListView : public QTableView
{
public:
    ListView(ListBox &list, QWidget *parent);

    ListBox &list() const { return list_; }
    // Rows are as high as the font asks, all of them the same; the list
    // learns how many the view shows.
    void updateRowHeight();
    // A row's height in this font: its text and one pixel more, over the
    // grid line that closes the row.
    static int rowHeightFor(const QFont &font);
    // Tells the list how many rows its view will show, before the view is
    // made: the window's code may scroll it before it comes on screen.
    static void measureRows(ListBox &list);

    // The column widths as percentages, read from the list's columnWidths
    // ("21%, 21%, 10%, 48%"); columns it leaves out share the rest.
    static std::vector<double> columnPercents(const QString &widths, int columns);
    // Where a row dragged from `from` lands when dropped in the gap before
    // row `gap` (gap == row count: after the last row); -1 when it stays.
    static int moveTarget(int from, int gap);
    // The mime type of a dragged row; the data names the view and the row.
    static QString rowMimeType() { return QStringLiteral("application/x-vellary-list-row"); }
    QByteArray rowDragData(int row) const;

protected:
    void updateGeometries() override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void commitData(QWidget *editor) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void applyColumnWidths();
    void selectFromList(int row);
    void scrollFromList(int row);
    void userSelectionChanged();
    // The dragged row when the drag came from this view, else -1.
    int draggedRow(const QMimeData *mime) const;
    int gapAt(const QPoint &pos) const;

    ListBox &list_;
    bool syncing_ = false;
    bool sizingColumns_ = false;
    int pendingScroll_ = -1;
    int dropGap_ = -1;
    // An editor whose commit made the model read its rows again: the reset
    // has already closed it, and it is no longer this view's to close.
    QWidget *committing_ = nullptr;
    QWidget *droppedEditor_ = nullptr;
};

} // namespace kit::qt
