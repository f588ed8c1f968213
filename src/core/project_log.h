#pragma once
// The current project's log: its rows (start, stop, minutes, note, and
// whether the user added the row by hand), its file
// "vellarylog-<project>.txt", its totals, and what Start Clock, Stop Clock
// and the user's edits do to it. The rows are held compactly: rows read from
// the file stay the file's bytes until one is changed (RowStore).
// Observers hear of every change to the rows, before and after it.

#include "row_store.h"
#include "savefile.h"

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace kit {
class Platform;
}

namespace vellary {

class DataFiles;
class ProjectList;
class Preferences;
class RunningTime;

class ProjectLog
{
public:
    enum Column { Start = 0, Stop = 1, Minutes = 2, Note = 3 };
    static constexpr int Columns = RowStore::MaxCells;

    // A change to the rows. Reset: all of them (a load, the log cleared);
    // Insert, Remove: one row; Move: one row from `row` to `to`; Cell: one
    // cell. Loaded: a load is done: the file's rows were read afresh, or were
    // held already (`kept`), or no rows could be read (`read` false: a file
    // that could not be read, or none).
    struct Change
    {
        enum class Kind { Reset, Insert, Remove, Move, Cell, Loaded };
        Kind kind = Kind::Reset;
        int row = -1;
        int to = -1;
        int column = -1;
        bool read = false;
        bool kept = false;
    };
    class Observer
    {
    public:
        virtual ~Observer() = default;
        virtual void logChanging(const Change &) {}
        virtual void logChanged(const Change &change) = 0;
    };

    ProjectLog(kit::Platform &platform, DataFiles &files, Preferences &prefs, RunningTime &runningTime,
               const ProjectList &projects);
    ProjectLog(const ProjectLog &) = delete;
    ProjectLog &operator=(const ProjectLog &) = delete;

    void addObserver(Observer &observer);
    void removeObserver(Observer &observer);

    // The rows.
    int rowCount() const { return rows_.size(); }
    QString cell(int row, int column) const;
    QString start(int row) const { return cell(row, Start); }
    QString stop(int row) const { return cell(row, Stop); }
    QString minutes(int row) const { return cell(row, Minutes); }
    QString note(int row) const { return cell(row, Note); }
    // Whether the user added the row by hand ("#" in the file).
    bool manual(int row) const;
    // The row added last (at a load the last row read), followed wherever
    // the user drags it; -1 once it is deleted or the log is loaded empty.
    int lastAdded() const { return lastAdded_; }
    // Changes with every change of a row's content or order.
    quint64 revision() const { return revision_; }
    // The rows as they are held, for the writer of the file.
    const RowStore &store() const { return rows_; }

    // Whether a row is a running clock: a start and no stop or minutes.
    static bool isOpenRow(const QString &start, const QString &stop, const QString &minutes);
    bool isOpen(int row) const { return isOpenRow(start(row), stop(row), minutes(row)); }
    // Whether the last row is a running clock.
    bool lastRowOpen() const { return rowCount() > 0 && isOpen(rowCount() - 1); }

    // The total minutes of the first `rows` rows (all when negative), by
    // one of the two rules in use:
    // - EachRowWhole: each row's minutes with its fraction dropped, summed
    //   (a row of "< 1" adds nothing); the total shown after the user changes
    //   a row.
    // - RunningSumWhole: the minutes added row by row, the fraction of the sum
    //   dropped after each row; the total of a launch, Use, Stop Clock and
    //   the clock tick.
    enum class Rounding { EachRowWhole, RunningSumWhole };
    std::int32_t total(Rounding rule, int rows = -1) const;
    // What the clock tick shows: with an open last row, the total of the
    // rows before it (RunningSumWhole) and that row's minutes so far (never
    // below 0), counted to `now`, else the project's stored total; nothing
    // for a log without rows.
    std::optional<std::int32_t> totalSoFar(const QDateTime &now) const;
    // Sets the project's total to total(rule) and shows it.
    void showTotal(Rounding rule);

    // Loads the current project's log; an unchanged file already held is
    // not read again.
    void load();
    // Writes the rows as the current project's log.
    void save();

    // The clock was found running in the rows (at launch or on Use), or not.
    void clockFound(bool running) { clockProject_ = running ? rowsProject_ : QString(); }
    // A project was deleted: rows of its log are no longer saved to it.
    void projectDeleted(const QString &project);

    // Every operation of the user below saves the log. When another program
    // changed the log file since it was last read or written, the file is
    // read again first: Start Clock, Stop Clock and a row added by hand are
    // applied to what it holds; an edit, a deleted row or Clear Log is not
    // applied (its rows may have moved), the user is told, and false is
    // returned.

    // Start Clock: a row with the start stamp alone, saved.
    void startClock(const QDateTime &now);
    // Stop Clock: the clock's row, when it is still open, gets the wall
    // clock's reading `now` as its stop stamp, and as its minutes those from
    // its start stamp to `countedTo` (MeasuredNow), never below 0; the total
    // is shown, and the log saved.
    void stopClock(const QDateTime &now, const QDateTime &countedTo);
    // A row added by hand: its date, minutes and note, marked; totalled,
    // saved.
    // The texts are copies: reading the log again empties the entry fields
    // they may come from.
    void addManualRow(QString date, QString minutes, QString note);
    // The user's edit of a cell: cut to NoteLength characters, totalled,
    // saved. False when nothing changed: the cut text is the cell's, or
    // another program changed the log (the user is told).
    bool editCell(int row, int column, const QString &text);
    // The user deletes a row: saved, then totalled.
    bool deleteRow(int row);
    // The user drags a row to another place; saved with the next change.
    void moveRow(int from, int to);
    // Clear Log: no rows, a total of 0 shown, saved.
    bool clear();

    // Rows written by code, as the user never does: no total, no save.
    void setCell(int row, int column, const QString &text);
    void setManual(int row, bool manual);
    void appendRow(const RowStore::Row &row);
    void setRows(const std::vector<RowStore::Row> &rows);
    // Appends the rows of log file bytes.
    void appendFile(const QByteArray &bytes);

private:
    void changing(const Change &change);
    void changed(const Change &change);
    void append(RowStore::Row row);
    // The path of a project's log; empty when it has none.
    QString pathOf(const QString &project) const;
    // Loads a project's log; force reads the file even when it seems held.
    void load(const QString &project, bool force);
    void saveTo(const QString &project);
    // Reads the project's log again when it holds the rows and another
    // program changed its file; true when it did.
    bool readAgainIfChanged(const QString &project);
    // Reads the log again when another program changed it and tells the
    // user that the change was not made; true when it did.
    bool changedElsewhere();

    kit::Platform &platform_;
    DataFiles &files_;
    Preferences &prefs_;
    RunningTime &runningTime_;
    const ProjectList &projects_;
    std::vector<Observer *> observers_;

    RowStore rows_;
    int lastAdded_ = -1;
    quint64 revision_ = 0;

    // Set while the current log file exists but could not be read, so that a
    // save cannot replace it with no rows.
    QString unreadableLog_;
    // The path and reason of the last log that could not be read, once the
    // user was told, until a log is read again.
    QString toldUnreadable_;
    // The log file as the rows last loaded it, so that loading the same,
    // unchanged file into the unchanged rows again reads nothing.
    struct LoadedLog
    {
        QString path;
        kit::FileStamp stamp;
        quint64 revision = 0;
    } loaded_;
    // The log file as it was last read or written, to tell another program's
    // change.
    kit::FileStamp diskStamp_;
    // The project whose log the rows are (the current project when they were
    // loaded); empty once that project is deleted.
    QString rowsProject_;
    // The project whose log holds the running clock's row: the current one
    // when the clock started or was found running. Stop Clock closes the row
    // there, even when no project is current any more.
    QString clockProject_;
};

} // namespace vellary
