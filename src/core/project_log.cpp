#include "project_log.h"

#include "data_files.h"
#include "log_file.h"
#include "project_list.h"
#include "preferences.h"
#include "row_moves.h"
#include "running_time.h"
#include "timestamp.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace vellary {

using Kind = ProjectLog::Change::Kind;

ProjectLog::ProjectLog(kit::Platform &platform, DataFiles &files, Preferences &prefs, RunningTime &runningTime,
                       const ProjectList &projects)
    : platform_(platform), files_(files), prefs_(prefs), runningTime_(runningTime), projects_(projects)
{}

void ProjectLog::addObserver(Observer &observer) { observers_.push_back(&observer); }

void ProjectLog::removeObserver(Observer &observer) { std::erase(observers_, &observer); }

void ProjectLog::changing(const Change &change)
{
    for (Observer *o : observers_)
        o->logChanging(change);
}

void ProjectLog::changed(const Change &change)
{
    if (change.kind != Kind::Loaded)
        ++revision_;
    for (Observer *o : observers_)
        o->logChanged(change);
}

QString ProjectLog::cell(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= Columns)
        return {};
    return rows_.cell(row, column);
}

bool ProjectLog::manual(int row) const { return row >= 0 && row < rowCount() && rows_.manual(row); }

bool ProjectLog::isOpenRow(const QString &start, const QString &stop, const QString &minutes)
{
    return !start.isEmpty() && stop.isEmpty() && minutes.isEmpty();
}

std::int32_t ProjectLog::total(Rounding rule, int rows) const
{
    rows = rows < 0 ? rowCount() : std::min(rows, rowCount());
    switch (rule) {
    case Rounding::EachRowWhole: {
        // The minutes are read without making a text of each cell.
        std::int64_t sum = 0;
        rows_.forEachNumber(Minutes, rows, [&sum](double minutes) { sum += kit::wholePart(minutes); });
        return kit::saturate(sum);
    }
    case Rounding::RunningSumWhole: {
        std::int32_t sum = 0;
        rows_.forEachNumber(Minutes, rows, [&sum](double minutes) { sum = kit::wholePart(double(sum) + minutes); });
        return sum;
    }
    }
    return 0;
}

std::optional<std::int32_t> ProjectLog::totalSoFar(const QDateTime &now) const
{
    if (rowCount() == 0)
        return std::nullopt;
    const int last = rowCount() - 1;
    if (!isOpen(last))
        return prefs_.myMinutes();
    const std::int32_t sum = total(Rounding::RunningSumWhole, last);
    return kit::wholePart(double(sum) + kit::numberValue(minutesText(elapsedMinutes(start(last), now))));
}

void ProjectLog::showTotal(Rounding rule)
{
    prefs_.setMyMinutes(total(rule));
    runningTime_.show(prefs_.myMinutes());
}

void ProjectLog::load()
{
    const QString project = projects_.currentProject();
    unreadableLog_.clear();
    const QString name = ProjectList::logFileName(project);
    const QString path = ProjectList::projectNameProblem(project).isEmpty() ? files_.path(name) : QString();
    const QFileInfo info(path);
    const bool exists = !path.isEmpty() && info.exists();
    const LoadedLog current{path, info.size(), info.lastModified().toMSecsSinceEpoch(), revision_};
    if (exists && current.path == loaded_.path && current.size == loaded_.size &&
        current.modified == loaded_.modified && current.revision == loaded_.revision) {
        // The rows are this file's already.
        changed({Kind::Loaded, -1, -1, -1, true, true});
        return;
    }
    loaded_ = LoadedLog{};
    kit::BytesResult file;
    file.missing = path.isEmpty();
    if (!file.missing)
        file = kit::readBytes(path);
    if (!file.ok && !file.missing) {
        unreadableLog_ = project;
        // The launch loads the log twice: the same failure is told once.
        const QString failure = path + QLatin1Char('\n') + file.error;
        if (failure != toldUnreadable_)
            platform_.messageBox(
                QStringLiteral("Vellary could not read \"%1\": %2. The log is not shown, and it is not "
                               "saved over until it can be read.")
                    .arg(name, file.error));
        toldUnreadable_ = failure;
    } else {
        toldUnreadable_.clear();
    }
    changing({Kind::Reset});
    rows_.clear();
    lastAdded_ = -1;
    if (file.ok) {
        LogFile::readRows(rows_, file.bytes);
        lastAdded_ = rowCount() - 1;
    }
    changed({Kind::Reset});
    if (file.ok) {
        loaded_ = current;
        loaded_.revision = revision_;
    }
    changed({Kind::Loaded, -1, -1, -1, file.ok});
}

void ProjectLog::save()
{
    const QString project = projects_.currentProject();
    const QString name = ProjectList::logFileName(project);
    if (!ProjectList::projectNameProblem(project).isEmpty())
        return;
    const QString path = files_.path(name);
    if (path.isEmpty())
        return;
    if (project.isEmpty()) {
        // With no current project nothing is written; a log of the empty
        // name is not kept either.
        QFile::remove(path);
        return;
    }
    if (!unreadableLog_.isEmpty() && unreadableLog_ == project) {
        files_.tellNotSaved(name);
        return;
    }
    files_.report(name, LogFile::write(path, prefs_.myMinutes(), rows_));
}

void ProjectLog::append(RowStore::Row row)
{
    const int at = rowCount();
    changing({Kind::Insert, at});
    rows_.append(std::move(row));
    lastAdded_ = at;
    changed({Kind::Insert, at});
}

void ProjectLog::appendRow(const RowStore::Row &row) { append(row); }

void ProjectLog::setRows(const std::vector<RowStore::Row> &rows)
{
    changing({Kind::Reset});
    rows_.clear();
    for (const RowStore::Row &row : rows)
        rows_.append(row);
    lastAdded_ = rowCount() - 1;
    changed({Kind::Reset});
}

void ProjectLog::appendFile(const QByteArray &bytes)
{
    changing({Kind::Reset});
    const int before = rowCount();
    LogFile::readRows(rows_, bytes);
    if (rowCount() > before)
        lastAdded_ = rowCount() - 1;
    changed({Kind::Reset});
}

void ProjectLog::startClock(const QDateTime &now)
{
    RowStore::Row row;
    row.cells[Start] = TimeStamp(now);
    append(std::move(row));
    save();
}

void ProjectLog::stopClock(const QDateTime &now)
{
    // The row the clock added, wherever the user dragged it, as long as it is
    // still open. Once the user has typed minutes into it, it is closed
    // already and no row is touched: a closed row is never overwritten.
    const int row = lastAdded_;
    if (row >= 0 && row < rowCount() && isOpen(row)) {
        setCell(row, Stop, TimeStamp(now));
        setCell(row, Minutes, minutesText(elapsedMinutes(start(row), now)));
    }
    showTotal(Rounding::RunningSumWhole);
    save();
}

void ProjectLog::addManualRow(const QString &date, const QString &minutes, const QString &note)
{
    RowStore::Row row;
    row.cells[Start] = date;
    row.cells[Minutes] = minutes;
    row.cells[Note] = note;
    row.manual = true;
    append(std::move(row));
    showTotal(Rounding::EachRowWhole);
}

void ProjectLog::editCell(int row, int column, const QString &text)
{
    // At most NoteLength characters: a character outside the basic plane
    // counts as one and is never cut in half.
    setCell(row, column, kit::firstChars(text, LogFile::NoteLength));
    showTotal(Rounding::EachRowWhole);
    save();
}

void ProjectLog::deleteRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    changing({Kind::Remove, row});
    rows_.remove(row);
    lastAdded_ = kit::rowAfterRemoval(lastAdded_, row);
    changed({Kind::Remove, row});
    // The file is written with the total it had; the new total is shown.
    save();
    showTotal(Rounding::EachRowWhole);
}

void ProjectLog::moveRow(int from, int to)
{
    const int n = rowCount();
    if (from < 0 || from >= n || to < 0 || to >= n || from == to)
        return;
    changing({Kind::Move, from, to});
    rows_.move(from, to);
    lastAdded_ = kit::rowAfterMove(lastAdded_, from, to);
    changed({Kind::Move, from, to});
}

void ProjectLog::clear()
{
    changing({Kind::Reset});
    rows_.clear();
    lastAdded_ = -1;
    changed({Kind::Reset});
    prefs_.setMyMinutes(0);
    runningTime_.show(0);
}

void ProjectLog::setCell(int row, int column, const QString &text)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= Columns)
        return;
    rows_.setCell(row, column, text);
    changed({Kind::Cell, row, -1, column});
}

void ProjectLog::setManual(int row, bool manual)
{
    if (row < 0 || row >= rowCount())
        return;
    rows_.setManual(row, manual);
    changed({Kind::Cell, row, -1, Start});
}

} // namespace vellary
