#pragma once
// The running application's shared state and its two kinds of data file: the
// project list "vellaryprojects.txt" and one log "vellarylog-<project>.txt"
// per project.

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace vellary {

class App;
class StatusItem;
class StatusCommandItem;
class BreakOverlay;

class Module1
{
public:
    explicit Module1(App &app);
    ~Module1();

    QString MyProject;
    QString ThisProject;
    std::int32_t ThisRow = 0;
    bool MatchFlag = false;
    std::int32_t MyHours = 0;
    QString StatusString1, StatusString2, StatusString;
    QString TheText;
    StatusItem *e = nullptr;
    // Element 0 stays empty; the six status menu items are elements 1 to 6.
    std::vector<StatusCommandItem *> items{nullptr};
    BreakOverlay *w = nullptr;
    std::int32_t UserScreenWidth = 0, UserScreenHeight = 0, Scale = 0;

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
    // The current project as the preferences file names it. A name that
    // cannot name a log file is not taken: there is then no current project,
    // and the user is told when the project list is read.
    void takeCurrentProject(const QString &project);

    void getProjects();
    // False when the project list could not be written (the user was told).
    bool saveProjects();
    // Whether the project list exists but could not be read this run: it is
    // then never saved over, and projects are neither added nor deleted.
    bool projectListUnreadable() const { return projectListUnreadable_; }
    // False when the new log could not be written (the user was told).
    bool makeNewLog();
    void getLog();
    void saveLog();
    void AddMinutes();
    void LogScroll();
    void SetUpStatusMenu();
    // Sets the second part of the status title and gives the whole title to
    // the status item.
    void setStatus(const QString &status2);

private:
    App &app_;
    std::unique_ptr<StatusItem> statusItem_;
    std::vector<std::unique_ptr<StatusCommandItem>> menuItems_;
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
    friend class App;
};

} // namespace vellary
