#pragma once
// The current project's log as the table model the log list shows: start,
// stop, minutes and note, each cell in its shown form (kit::shownText), the
// minutes centred, minutes and notes editable in place from the cell as
// stored (kit::editorText). The user's edits and moves go back to the log;
// the log's changes come to the view row by row.

#include "project_log.h"

#include <QAbstractTableModel>

namespace vellary {

class LogRowsModel : public QAbstractTableModel, private ProjectLog::Observer
{
public:
    explicit LogRowsModel(ProjectLog &log);
    ~LogRowsModel() override;
    LogRowsModel(const LogRowsModel &) = delete;
    LogRowsModel &operator=(const LogRowsModel &) = delete;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool moveRows(const QModelIndex &sourceParent, int sourceRow, int count, const QModelIndex &destinationParent,
                  int destinationChild) override;

private:
    void logChanging(const ProjectLog::Change &change) override;
    void logChanged(const ProjectLog::Change &change) override;

    ProjectLog &log_;
};

} // namespace vellary
