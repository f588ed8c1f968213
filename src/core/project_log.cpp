/*
 * Holds the current project's rows in a RowStore and keeps them in step with the log file. load
 * reads the file, skipping the read when the path, the file stamp and the revision match what was
 * last loaded. saveTo writes the rows through DataFiles. readAgainIfChanged compares the file's
 * stamp with diskStamp_, so that another program's write is picked up before a user operation.
 * Each change to the rows reaches the observers through changed, mostly with a changing call
 * before it. User operations store the total in Preferences, show it through RunningTime and save.
 */
#include "project_log.h"

#include "data_files.h"
#include "log_file.h"
#include "project_list.h"
#include "preferences.h"
#include "row_moves.h"
#include "running_time.h"
#include "text.h"
#include "timestamp.h"

#include <QFile>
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
    // Loaded only reports that a load finished. If it raised revision_, the revision load records
    // in loaded_ would be passed at once, and the next load could never skip its read.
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
    // A negative count means every row, and a larger count is cut to the rows there are: asking
    // for 10 rows of a 4-row log totals 4.
    rows = rows < 0 ? rowCount() : std::min(rows, rowCount());
    switch (rule) {
    case Rounding::EachRowWhole: {
        // The minutes are read without making a text of each cell.
        std::int64_t sum = 0;
        // Each row's fraction is dropped before it is added, and the 64-bit sum is saturated into
        // 32 bits: 1.7 and 2.6 give 1 + 2 = 3.
        rows_.forEachNumber(Minutes, rows, [&sum](double minutes) { sum += kit::wholePart(minutes); });
        return kit::saturate(sum);
    }
    case Rounding::RunningSumWhole: {
        std::int32_t sum = 0;
        // The running sum is made whole after each row: for 1.7 and 2.6 it is 1, then 1 + 2.6 =
        // 3.6, which becomes 3.
        rows_.forEachNumber(Minutes, rows, [&sum](double minutes) { sum = kit::wholePart(double(sum) + minutes); });
        return sum;
    }
    }
    // Reached only by a value that is neither rule.
    return 0;
}

std::optional<std::int32_t> ProjectLog::totalSoFar(const QDateTime &now) const
{
    if (rowCount() == 0)
        return std::nullopt;
    const int last = rowCount() - 1;
    // With the last row closed, the stored total stands as it is.
    if (!isOpen(last))
        return prefs_.projectTotal();
    const std::int32_t sum = total(Rounding::RunningSumWhole, last);
    // The open row's elapsed minutes go through minutesText and back through numberValue. They are
    // therefore the value Stop Clock would write into that row if it were counted to the same
    // time.
    return kit::wholePart(double(sum) + kit::numberValue(minutesText(clockMinutes(start(last), now))));
}

void ProjectLog::showTotal(Rounding rule)
{
    prefs_.setProjectTotal(total(rule));
    runningTime_.show(prefs_.projectTotal());
}

QString ProjectLog::pathOf(const QString &project) const
{
    // A name that cannot name a log file gets an empty path, which load treats as a missing file
    // and saveTo as nothing to write.
    if (!ProjectList::projectNameProblem(project).isEmpty())
        return {};
    return files_.path(ProjectList::logFileName(project));
}

void ProjectLog::load() { load(projects_.currentProject(), false); }

void ProjectLog::load(const QString &project, bool force)
{
    unreadableLog_.clear();
    rowsProject_ = project;
    const QString name = ProjectList::logFileName(project);
    const QString path = pathOf(project);
    const kit::FileStamp stamp = path.isEmpty() ? kit::FileStamp{} : kit::fileStamp(path);
    if (!force && stamp.exists && path == loaded_.path && stamp == loaded_.stamp && revision_ == loaded_.revision) {
        // The rows are this file's already.
        changed({Kind::Loaded, -1, -1, -1, true, true});
        return;
    }
    // loaded_ is emptied before the read, so a failed or missing read leaves nothing that the next
    // load could match.
    loaded_ = LoadedLog{};
    kit::BytesResult file;
    // An empty path is handled as a missing file: the rows are cleared and no message is shown.
    file.missing = path.isEmpty();
    if (!file.missing)
        file = kit::readBytes(path);
    // diskStamp_ takes the stamp of what was actually read, so readAgainIfChanged measures changes
    // made since this read.
    diskStamp_ = file.stamp;
    if (!file.ok && !file.missing) {
        // Marking the project makes saveTo refuse to write over the unreadable file.
        unreadableLog_ = project;
        // A log loaded again that fails the same way is told once.
        const QString failure = path + QLatin1Char('\n') + file.error;
        // The path and the error together form the key. toldUnreadable_ keeps it even when no box
        // is shown, and a readable or missing file clears it.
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
        logFile::readRows(rows_, file.bytes);
        // After a read, lastAdded_ is the last row read; it is -1 when the file held no rows.
        lastAdded_ = rowCount() - 1;
    }
    changed({Kind::Reset});
    // loaded_ is set after changed(Reset) has raised revision_, so it records the revision the
    // rows now carry.
    if (file.ok)
        loaded_ = LoadedLog{path, file.stamp, revision_};
    changed({Kind::Loaded, -1, -1, -1, file.ok});
}

void ProjectLog::save() { saveTo(projects_.currentProject()); }

void ProjectLog::saveTo(const QString &project)
{
    const QString name = ProjectList::logFileName(project);
    const QString path = pathOf(project);
    if (path.isEmpty())
        return;
    // The path check has already passed for the empty name, so that file is removed instead of
    // written.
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
    // diskStamp_ follows the write only when the file written holds the rows' own project. A
    // failed save leaves the stamp alone.
    if (files_.save(name, [&] { return logFile::write(path, prefs_.projectTotal(), rows_); }) &&
        project == rowsProject_)
        diskStamp_ = kit::fileStamp(path);
}

void ProjectLog::projectDeleted(const QString &project)
{
    // Once rowsProject_ is cleared, readAgainIfChanged does nothing for these rows, and stopClock
    // falls back to the current project.
    if (project == rowsProject_)
        rowsProject_.clear();
    if (project == clockProject_)
        clockProject_.clear();
}

bool ProjectLog::readAgainIfChanged(const QString &project)
{
    // Only the project whose rows are held is read again, and never a log that could not be read.
    if (project.isEmpty() || project != rowsProject_ || unreadableLog_ == project)
        return false;
    const QString path = pathOf(project);
    if (path.isEmpty())
        return false;
    const kit::FileStamp stamp = kit::fileStamp(path);
    // A log that another program removed is written again from the rows.
    if (!stamp.exists || stamp == diskStamp_)
        return false;
    // Forcing the load bypasses its skip check, which would otherwise compare against loaded_
    // rather than against diskStamp_.
    load(project, true);
    return true;
}

bool ProjectLog::changedElsewhere()
{
    const QString project = projects_.currentProject();
    if (!readAgainIfChanged(project))
        return false;
    showTotal(Rounding::EachRowWhole);
    platform_.messageBox(QStringLiteral("Another program changed \"%1\" since Vellary read it. The log now shows "
                                        "what the file holds, and your change was not made.")
                             .arg(kit::shownText(ProjectList::logFileName(project))));
    return true;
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
    logFile::readRows(rows_, bytes);
    if (rowCount() > before)
        lastAdded_ = rowCount() - 1;
    changed({Kind::Reset});
}

void ProjectLog::startClock(const QDateTime &now)
{
    const QString project = projects_.currentProject();
    // The file is read again first, so that the new row is appended to what the file holds now.
    readAgainIfChanged(project);
    clockProject_ = project;
    RowStore::Row row;
    row.cells[Start] = timeStamp(now);
    append(std::move(row));
    saveTo(project);
}

void ProjectLog::stopClock(const QDateTime &now, const QDateTime &countedTo)
{
    // The clock's project, while its rows are held, whether or not it is
    // still current (another project was deleted meanwhile).
    const QString project =
        !clockProject_.isEmpty() && clockProject_ == rowsProject_ ? clockProject_ : projects_.currentProject();
    // The row the clock added, wherever the user dragged it, as long as it is
    // still open; in a log read again, its last open row. Once the user has
    // typed minutes into it, it is closed already and no row is touched: a
    // closed row is never overwritten.
    int row = lastAdded_;
    // After a fresh read, lastAdded_ is the last row read; the search walks back from the end to
    // the last open row, or stops at -1.
    if (readAgainIfChanged(project)) {
        row = rowCount() - 1;
        while (row >= 0 && !isOpen(row))
            --row;
    }
    // lastAdded_ can be -1, or can point at a row that was since closed, so both the range and the
    // open state are checked.
    if (row >= 0 && row < rowCount() && isOpen(row)) {
        setCell(row, Stop, timeStamp(now));
        setCell(row, Minutes, minutesText(clockMinutes(start(row), countedTo)));
    }
    // The clock's project is forgotten even when no row was closed.
    clockProject_.clear();
    showTotal(Rounding::RunningSumWhole);
    saveTo(project);
}

void ProjectLog::addManualRow(QString date, QString minutes, QString note)
{
    readAgainIfChanged(projects_.currentProject());
    RowStore::Row row;
    row.cells[Start] = std::move(date);
    row.cells[Minutes] = std::move(minutes);
    row.cells[Note] = std::move(note);
    row.manual = true;
    append(std::move(row));
    // The total is stored before save, so the file is written with a total that counts the new
    // row.
    showTotal(Rounding::EachRowWhole);
    save();
}

bool ProjectLog::editCell(int row, int column, const QString &text)
{
    // At most NoteLength characters: a character outside the basic plane
    // counts as one and is never cut in half. An edit that leaves the cell
    // as it was changes nothing and saves nothing.
    const QString cut = kit::firstChars(text, logFile::NoteLength);
    if (cut == cell(row, column))
        return false;
    // This check comes after the no-change test, so an edit that changes nothing never reads the
    // file again or tells the user anything.
    if (changedElsewhere())
        return false;
    setCell(row, column, cut);
    showTotal(Rounding::EachRowWhole);
    save();
    return true;
}

bool ProjectLog::deleteRow(int row)
{
    if (row < 0 || row >= rowCount())
        return false;
    if (changedElsewhere())
        return false;
    changing({Kind::Remove, row});
    rows_.remove(row);
    // The clock's row is followed across the removal.
    lastAdded_ = kit::rowAfterRemoval(lastAdded_, row);
    changed({Kind::Remove, row});
    // The file is written with the total it had; the new total is shown.
    save();
    showTotal(Rounding::EachRowWhole);
    return true;
}

void ProjectLog::moveRow(int from, int to)
{
    const int n = rowCount();
    // A move out of range, or onto the row itself, does nothing. A move neither reads the file
    // again nor saves it.
    if (from < 0 || from >= n || to < 0 || to >= n || from == to)
        return;
    changing({Kind::Move, from, to});
    rows_.move(from, to);
    lastAdded_ = kit::rowAfterMove(lastAdded_, from, to);
    changed({Kind::Move, from, to});
}

bool ProjectLog::clear()
{
    if (changedElsewhere())
        return false;
    changing({Kind::Reset});
    rows_.clear();
    lastAdded_ = -1;
    changed({Kind::Reset});
    // The total is set to 0 directly rather than computed from the empty rows.
    prefs_.setProjectTotal(0);
    runningTime_.show(0);
    save();
    return true;
}

void ProjectLog::setCell(int row, int column, const QString &text)
{
    // Out-of-range cells are ignored. A cell change sends no changing call, only changed.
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
    // A changed mark is reported as a change to the Start cell of that row.
    changed({Kind::Cell, row, -1, Start});
}

} // namespace vellary
