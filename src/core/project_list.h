#pragma once
// The project list "vellaryprojects.txt", the current project, and the
// names of the logs "vellarylog-<project>.txt" (the current project's log is
// ProjectLog). It reads and saves the names; the control panel shows them.

#include <QString>
#include <QStringList>

namespace kit {
class Platform;
}

namespace vellary {

class DataFiles;

class ProjectList
{
public:
    ProjectList(kit::Platform &platform, DataFiles &files);
    ~ProjectList();
    ProjectList(const ProjectList &) = delete;
    ProjectList &operator=(const ProjectList &) = delete;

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

    // The current project; empty when there is none.
    const QString &currentProject() const { return currentProject_; }
    void setCurrentProject(const QString &project) { currentProject_ = project; }
    // The current project as the preferences file names it. A name that
    // cannot name a log file is not taken: there is then no current project,
    // and the user is told when the project list is read.
    void takeCurrentProject(const QString &project);

    // The names of the project list file, in its order; none when it is
    // missing (it is then made empty) or cannot be read (the user is told).
    // The user is told of each name that cannot be used.
    QStringList read();
    // Writes the names, one a line. False when the project list could not be
    // written (the user was told).
    bool save(const QStringList &names);
    // Whether the project list exists but could not be read this run: it is
    // then never saved over, and projects are neither added nor deleted.
    bool projectListUnreadable() const { return projectListUnreadable_; }
    // Writes the log of a new project, the total 0 alone. False when it
    // could not be written (the user was told); nothing is written for an
    // empty name.
    bool makeNewLog(const QString &project);

private:
    kit::Platform &platform_;
    DataFiles &files_;

    QString currentProject_;

    bool projectListUnreadable_ = false;
    // A current project of the preferences file that could not be taken.
    QString refusedCurrent_;
};

} // namespace vellary
