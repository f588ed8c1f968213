#pragma once
// The project list "vellaryprojects.txt", the current project, and the
// names of the logs "vellarylog-<project>.txt" (the current project's log is
// ProjectLog). It holds the names, reads and saves them, and adds, uses and
// deletes projects by their rules; the control panel shows them.

#include "observers.h"
#include "savefile.h"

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
    // Whether the name is the current project's, in any letter case (two
    // empty names are the same).
    bool isCurrent(const QString &name) const;
    // The name the project chooser shows (picked or typed, not yet used):
    // the settings record it as the project the next launch makes current.
    const QString &chosen() const { return chosen_; }
    void choose(const QString &name) { chosen_ = name; }

    // The project names, in the list file's order.
    const QStringList &names() const { return names_; }
    // Whether the name is listed, in any letter case.
    bool isListed(const QString &name) const;
    // The list's own spelling of a name that matches it in any letter case
    // (an exact match first), or the name as it is when none matches: file
    // names tell letter case apart.
    QString listedSpelling(const QString &name) const;
    // What changed in the names: one appended at the end, or any other
    // change (read, deleted, read again after another program changed the
    // file).
    enum class Change { Appended, Reset };
    Observers<Change> &observers() { return observers_; }

    // Add: a new name is listed and its log made, unless a log of that name
    // is on disk already (a project listed again keeps its rows). A name that
    // is listed already (Duplicate) or cannot name a log file is refused with
    // a message; a list that cannot be read or saved, or a log that cannot be
    // made, adds nothing (Refused). The list is read again first when
    // another program changed it.
    enum class AddResult { Added, Duplicate, Refused };
    AddResult add(const QString &name);
    // Use: a listed name, in the list's spelling, becomes the current project.
    // The current project itself changes nothing (AlreadyCurrent); a name not
    // listed, or one that cannot name a log file, is refused with a message.
    enum class UseResult { MadeCurrent, AlreadyCurrent, Refused };
    UseResult use(const QString &name);
    // Delete, once the user has said yes: the project's log file goes, every
    // listed name that matches goes and the list is saved, and no project is
    // current. False when nothing was done: no name, or a list that cannot be
    // read (the user is told).
    bool remove(const QString &name);
    // Whether a project may be deleted: a name, and a readable list (else the
    // user is told).
    bool canRemove(const QString &name);
    // The current project as the preferences file names it. A name that
    // cannot name a log file is not taken: there is then no current project,
    // and the user is told when the project list is read.
    void takeCurrentProject(const QString &project);

    // Reads the names of the project list file, in its order; none when it
    // is missing (it is then made empty) or cannot be read (the user is
    // told). The user is told of each name that cannot be used.
    void read();
    // Writes the names, one a line, and holds them. False when the project
    // list could not be written (the user was told).
    bool save(const QStringList &names);
    // Whether the project list exists but could not be read this run: it is
    // then never saved over, and projects are neither added nor deleted.
    bool projectListUnreadable() const { return projectListUnreadable_; }
    // Writes the log of a new project, the total 0 alone, unless a log of
    // that name exists already (made is then false). False when it could not
    // be written (the user was told); nothing is written for an empty name.
    bool makeNewLog(const QString &project, bool *made = nullptr);

private:
    // The names as the file holds them now, read again when another program
    // changed it since it was last read or written. False when it changed
    // and cannot be read (the user is told): it is then not saved over.
    bool readAgainIfChanged();
    QStringList readNames();
    static QStringList namesOf(const QStringList &lines);

    kit::Platform &platform_;
    DataFiles &files_;

    QString currentProject_;
    QString chosen_;
    QStringList names_;
    Observers<Change> observers_;
    // The list file as it was last read or written.
    kit::FileStamp listStamp_;

    bool projectListUnreadable_ = false;
    // A current project of the preferences file that could not be taken.
    QString refusedCurrent_;
};

} // namespace vellary
