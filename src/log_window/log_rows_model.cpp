#include "log_rows_model.h"

#include "controls.h"
#include "text.h"

namespace vellary {

using Kind = ProjectLog::Change::Kind;

LogRowsModel::LogRowsModel(ProjectLog &log) : log_(log) { log_.addObserver(*this); }

LogRowsModel::~LogRowsModel() { log_.removeObserver(*this); }

int LogRowsModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : log_.rowCount(); }

int LogRowsModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ProjectLog::Columns; }

QVariant LogRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // A view lays out what it is given on every repaint: a cell of many
    // megabytes (a note read from a file) is shown in its shown form. Only
    // the editor, opened on one cell, gets the cell as stored.
    if (role == Qt::DisplayRole)
        return kit::shownText(log_.cell(index.row(), index.column()));
    if (role == Qt::EditRole)
        return kit::editorText(log_.cell(index.row(), index.column()));
    if (role == kit::WholeTextRole)
        return log_.cell(index.row(), index.column());
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(index.column() == ProjectLog::Minutes ? Qt::Alignment(Qt::AlignCenter)
                                                                         : Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

bool LogRowsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || !(flags(index) & Qt::ItemIsEditable) || (role != Qt::EditRole && role != kit::UserEditRole))
        return false;
    const QString whole = log_.cell(index.row(), index.column());
    const QString typed = value.toString();
    const QString text = role == Qt::EditRole ? kit::TextField::acceptedInput(typed, false, 0) : typed;
    // An editor that gives back what it was given (kit::editorText, the cell
    // as stored, which a very long note is only the start of) changes
    // nothing, at any length; the log itself refuses an edit that leaves the
    // cell as it was.
    if (typed == kit::editorText(whole))
        return false;
    return log_.editCell(index.row(), index.column(), text);
}

Qt::ItemFlags LogRowsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    if (index.column() == ProjectLog::Minutes || index.column() == ProjectLog::Note)
        f |= Qt::ItemIsEditable;
    return f;
}

bool LogRowsModel::moveRows(const QModelIndex &sourceParent, int sourceRow, int count,
                            const QModelIndex &destinationParent, int destinationChild)
{
    if (sourceParent.isValid() || destinationParent.isValid() || count != 1)
        return false;
    // Qt's move notation: the destination is the row before which it lands.
    log_.moveRow(sourceRow, destinationChild > sourceRow ? destinationChild - 1 : destinationChild);
    return true;
}

void LogRowsModel::logChanging(const ProjectLog::Change &change)
{
    switch (change.kind) {
    case Kind::Reset:
        beginResetModel();
        break;
    case Kind::Insert:
        beginInsertRows({}, change.row, change.row);
        break;
    case Kind::Remove:
        beginRemoveRows({}, change.row, change.row);
        break;
    case Kind::Move:
        beginMoveRows({}, change.row, change.row, {}, change.to > change.row ? change.to + 1 : change.to);
        break;
    case Kind::Cell:
    case Kind::Loaded:
        break;
    }
}

void LogRowsModel::logChanged(const ProjectLog::Change &change)
{
    switch (change.kind) {
    case Kind::Reset:
        endResetModel();
        break;
    case Kind::Insert:
        endInsertRows();
        break;
    case Kind::Remove:
        endRemoveRows();
        break;
    case Kind::Move:
        endMoveRows();
        break;
    case Kind::Cell:
        emit dataChanged(index(change.row, change.column), index(change.row, change.column));
        break;
    case Kind::Loaded:
        break;
    }
}

} // namespace vellary
