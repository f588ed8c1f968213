#pragma once
// `Module1`: the running application's shared state and its two kinds of
// data file, the project list "vellaryprojects.txt" and one log
// "vellarylog-<project>.txt" per project. Its routines take the lists and
// fields they fill or read; they reach no window.

#include "break_overlay.h"
#include "controls.h"
#include "statusitem.h"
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

// One command of the status menu: its exact title and what it does.
struct StatusCommand
{
    QString title;
    std::function<void()> action;
};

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

    // The status item's title: `StatusString1` (the sign) followed by
    // `StatusString2` ("Running" or "Stopped") makes `StatusString`.
    const QString &statusString1() const { return StatusString1; }
    void setStatusString1(const QString &sign) { StatusString1 = sign; }
    const QString &statusString2() const { return StatusString2; }
    const QString &statusString() const { return StatusString; }
    // Sets the second part of the status title and gives the whole title to
    // the status item.
    void setStatus(const QString &status2);

    // `TheText`, the break overlay's message.
    const QString &theText() const { return TheText; }
    void setTheText(const QString &text) { TheText = text; }

    // The main screen's usable size and the overlay's text scale, set at
    // launch.
    std::int32_t userScreenWidth() const { return UserScreenWidth; }
    std::int32_t userScreenHeight() const { return UserScreenHeight; }
    void setUserScreen(std::int32_t width, std::int32_t height);
    std::int32_t scale() const { return Scale; }
    void setScale(std::int32_t scale) { Scale = scale; }

    // The status item (`Module1.e`) and the break overlay (`Module1.w`),
    // made at launch; nothing before.
    kit::StatusItem *statusItem() const { return statusItem_.get(); }
    void setStatusItem(std::unique_ptr<kit::StatusItem> item);
    BreakOverlay *overlay() const { return overlay_.get(); }
    void setOverlay(std::unique_ptr<BreakOverlay> overlay);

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
    // Puts the status item into the status area with the commands as its
    // menu, tagged 1 to 6 in order.
    void SetUpStatusMenu(const std::vector<StatusCommand> &commands);

private:
    kit::Platform &platform_;
    DataFiles &files_;
    PrefModule &prefs_;
    RunningTime &runningTime_;

    QString MyProject;
    QString StatusString1, StatusString2, StatusString;
    QString TheText;
    std::int32_t UserScreenWidth = 0, UserScreenHeight = 0, Scale = 0;
    std::unique_ptr<kit::StatusItem> statusItem_;
    std::vector<std::unique_ptr<kit::StatusMenuItem>> menuItems_;
    std::unique_ptr<BreakOverlay> overlay_;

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
