#pragma once
// `Module1`: the project list "vellaryprojects.txt", the current project,
// and the names of the logs "vellarylog-<project>.txt" (the current
// project's log is ProjectLog). Its routines take the lists they fill or
// read; they reach no window.

#include "controls.h"
#include "window.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vellary {

class DataFiles;

class Module1
{
public:
    Module1(kit::Platform &platform, DataFiles &files);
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

private:
    kit::Platform &platform_;
    DataFiles &files_;

    QString MyProject;

    bool projectListUnreadable_ = false;
    // A current project of the preferences file that could not be taken.
    QString refusedCurrent_;
};

} // namespace vellary
