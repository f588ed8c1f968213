#pragma once
// `Module1`: the running application's shared state and its two kinds of
// data file, the project list "vellaryprojects.txt" and one log
// "vellarylog-<project>.txt" per project. Its routines take the lists and
// fields they fill or read; they reach no window.

#include "controls.h"
#include "window.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vellary {

class DataFiles;
class PrefModule;
class RunningTime;

// The log window's controls that the log routines fill: the log list, the
// "Minutes" column title, and the entry row for rows added by hand.
struct LogControls
{
    kit::Window &window;
    kit::ListBox &list;
    kit::Label &minutesTitle;
    std::vector<kit::TextField *> entryFields;
};

class Module1
{
public:
    Module1(kit::Platform &platform, DataFiles &files, PrefModule &prefs, RunningTime &runningTime);
    ~Module1();
    Module1(const Module1 &) = delete;
    Module1 &operator=(const Module1 &) = delete;

    static QString projectsFileName() { return QStringLiteral("vellaryprojects.txt"); }
    static QString logFileName(const QString &project)
    {
        return QStringLiteral("vellarylog-") + project + QStringLiteral(".txt");
    }
    // Why a project name cannot name a log file: it must hold no "/", no
    // control character (tab, line break) and fit a file name.
    enum class NameProblem { None, Slash, ControlCharacter, TooLong };
    static NameProblem nameProblem(const QString &project);
    // What Add says of a name that cannot name a log file, or empty when it
    // can.
    static QString projectNameProblem(const QString &project);
    // What the user is told of such a name that came from the project list
    // (listed) or, unlisted, from the preferences file.
    static QString unusableProjectMessage(const QString &project, bool listed);

    // `MyProject`, the current project; empty when there is none.
    const QString &myProject() const { return MyProject; }
    void setMyProject(const QString &project) { MyProject = project; }
    // The current project as the preferences file names it. A name that
    // cannot name a log file is not taken: there is then no current project,
    // and the user is told when the project list is read.
    void takeCurrentProject(const QString &project);

    // Fills the project list and the project chooser from the project list
    // file.
    void getProjects(kit::ListBox &projects, kit::ComboBox &chooser);
    // False when the project list could not be written (the user was told).
    bool saveProjects(const kit::ListBox &projects);
    // Whether the project list exists but could not be read this run: it is
    // then never saved over, and projects are neither added nor deleted.
    bool projectListUnreadable() const { return projectListUnreadable_; }
    // Writes the log of a new project, the total 0 alone. False when it
    // could not be written (the user was told); nothing is written for an
    // empty name.
    bool makeNewLog(const QString &project);
    // Loads the current project's log into the log list.
    void getLog(const LogControls &log);
    // Writes the log list as the current project's log.
    void saveLog(const kit::ListBox &list);
    // Totals the log list's minutes and shows the total.
    void AddMinutes(const kit::ListBox &list);
    // Scrolls a long log to its end and places the "Minutes" title to match.
    void LogScroll(const LogControls &log);

private:
    kit::Platform &platform_;
    DataFiles &files_;
    PrefModule &prefs_;
    RunningTime &runningTime_;

    QString MyProject;

    bool projectListUnreadable_ = false;
    // A current project of the preferences file that could not be taken.
    QString refusedCurrent_;
    // Set while the current log file exists but could not be read, so that a
    // save cannot replace it with the empty list.
    QString unreadableLog_;
    // The path and reason of the last log that could not be read, once the
    // user was told, until a log is read again.
    QString toldUnreadable_;
    // The log file as the list last loaded it, so that loading the same,
    // unchanged file into the unchanged list again reads nothing.
    struct LoadedLog
    {
        QString path;
        qint64 size = -1;
        qint64 modified = 0;
        quint64 revision = 0;
    } loaded_;
};

} // namespace vellary
