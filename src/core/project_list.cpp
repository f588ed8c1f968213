#include "project_list.h"

#include "data_files.h"
#include "savefile.h"
#include "text.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace vellary {

ProjectList::ProjectList(kit::Platform &platform, DataFiles &files) : platform_(platform), files_(files) {}

ProjectList::~ProjectList() = default;

ProjectList::NameProblem ProjectList::nameProblem(const QString &project)
{
    for (QChar c : project) {
        if (c == QLatin1Char('/'))
            return NameProblem::Slash;
        if (c.unicode() < 32 || c.unicode() == 127)
            return NameProblem::ControlCharacter;
    }
    // File names hold at most 255 bytes: the name sits between "vellarylog-"
    // and ".txt".
    if (logFileName(project).toUtf8().size() > 255)
        return NameProblem::TooLong;
    return NameProblem::None;
}

QString ProjectList::projectNameProblem(const QString &project)
{
    switch (nameProblem(project)) {
    case NameProblem::None:
        break;
    case NameProblem::Slash:
        return QStringLiteral("A project name cannot contain \"/\".");
    case NameProblem::ControlCharacter:
        return QStringLiteral("A project name cannot contain tabs, line breaks or other control characters.");
    case NameProblem::TooLong:
        return QStringLiteral("That project name is too long.  Choose a shorter name.");
    }
    return {};
}

QString ProjectList::unusableProjectMessage(const QString &project, bool listed)
{
    QString why;
    switch (nameProblem(project)) {
    case NameProblem::None:
        return {};
    case NameProblem::Slash:
        why = QStringLiteral("its name contains \"/\"");
        break;
    case NameProblem::ControlCharacter:
        why = QStringLiteral("its name contains a tab, a line break or another control character");
        break;
    case NameProblem::TooLong:
        why = QStringLiteral("its name is too long for a file name");
        break;
    }
    // A control character is shown by its visible picture (a tab as U+2409),
    // and a name of many megabytes by its first characters.
    QString shown = kit::shownText(project);
    for (QChar &c : shown) {
        if (c.unicode() < 32)
            c = QChar(0x2400 + c.unicode());
        else if (c.unicode() == 127)
            c = QChar(0x2421);
    }
    if (listed)
        return QStringLiteral("Vellary cannot use the project \"%1\": %2. Quit Vellary and rename it in "
                              "\"vellaryprojects.txt\" to use it.")
            .arg(shown, why);
    return QStringLiteral("Vellary cannot use the project \"%1\" named in \"vellary.txt\": %2. Choose a project and "
                          "click Use.")
        .arg(shown, why);
}

void ProjectList::takeCurrentProject(const QString &project)
{
    refusedCurrent_.clear();
    currentProject_ = project;
    if (nameProblem(project) != NameProblem::None) {
        refusedCurrent_ = project;
        currentProject_.clear();
    }
}

// The names of the list file's lines: up to the first empty line.
QStringList ProjectList::namesOf(const QStringList &lines)
{
    QStringList names;
    for (const QString &line : lines) {
        if (line.isEmpty())
            break;
        names.append(line);
    }
    return names;
}

QStringList ProjectList::readNames()
{
    QStringList names;
    const QString path = files_.path(projectsFileName());
    if (path.isEmpty())
        return names;
    const kit::ReadResult file = kit::readLines(path);
    if (file.ok) {
        listStamp_ = file.stamp;
        names = namesOf(file.lines);
    } else if (file.missing) {
        files_.save(projectsFileName(), path, {});
        listStamp_ = kit::fileStamp(path);
    } else {
        // The names it holds are not known: it is never replaced by a list
        // that lacks them.
        projectListUnreadable_ = true;
        platform_.messageBox(QStringLiteral("Vellary could not read \"%1\": %2. The project list is not shown, "
                                            "and it is not saved over until it can be read.")
                                 .arg(projectsFileName(), file.error));
    }
    return names;
}

void ProjectList::read()
{
    names_ = readNames();
    // A listed name that cannot name a log file stays in the list, where the
    // user sees it, and is never used; the user is told once.
    bool refusedListed = false;
    for (const QString &name : std::as_const(names_)) {
        if (nameProblem(name) != NameProblem::None)
            platform_.messageBox(unusableProjectMessage(name, true));
        refusedListed = refusedListed || kit::sameText(name, refusedCurrent_);
    }
    if (!refusedCurrent_.isEmpty() && !refusedListed)
        platform_.messageBox(unusableProjectMessage(refusedCurrent_, false));
    observers_.notify(Change::Reset);
}

bool ProjectList::readAgainIfChanged()
{
    if (projectListUnreadable_)
        return true;
    const QString path = files_.path(projectsFileName());
    if (path.isEmpty())
        return true;
    const kit::FileStamp stamp = kit::fileStamp(path);
    // A list that another program removed is written again from the names.
    if (!stamp.exists || stamp == listStamp_)
        return true;
    const kit::ReadResult file = kit::readLines(path);
    if (!file.ok) {
        // What it holds now is not known: it is not saved over.
        platform_.messageBox(QStringLiteral("Vellary could not read \"%1\": %2. The project list is not changed.")
                                 .arg(projectsFileName(), file.error));
        return false;
    }
    listStamp_ = file.stamp;
    const QStringList names = namesOf(file.lines);
    if (names != names_) {
        names_ = names;
        observers_.notify(Change::Reset);
    }
    return true;
}

bool ProjectList::isCurrent(const QString &name) const { return kit::sameText(name, currentProject_); }

bool ProjectList::isListed(const QString &name) const
{
    return std::any_of(names_.begin(), names_.end(), [&name](const QString &n) { return kit::sameText(n, name); });
}

QString ProjectList::listedSpelling(const QString &name) const
{
    QString found;
    for (const QString &listed : names_) {
        if (listed == name)
            return listed;
        if (found.isEmpty() && kit::sameText(listed, name))
            found = listed;
    }
    return found.isEmpty() ? name : found;
}

ProjectList::AddResult ProjectList::add(const QString &name)
{
    if (!readAgainIfChanged())
        return AddResult::Refused;
    if (isListed(name)) {
        platform_.messageBox(QStringLiteral("That project name already exists.  Choose a unique name."));
        return AddResult::Duplicate;
    }
    // The name becomes part of a file name: refuse what cannot be one before
    // anything changes.
    if (const QString problem = projectNameProblem(name); !problem.isEmpty()) {
        platform_.messageBox(problem);
        return AddResult::Refused;
    }
    // A list that could not be read is not replaced: a log of a name it holds
    // would be replaced too.
    if (projectListUnreadable_) {
        files_.tellNotSaved(projectsFileName());
        return AddResult::Refused;
    }
    // The log first: when it cannot be written, nothing is half-added.
    bool logMade = false;
    if (!makeNewLog(name, &logMade))
        return AddResult::Refused;
    QStringList names = names_;
    names.append(name);
    if (!save(names)) {
        // The project list still reads as before: a log made for it goes as
        // well, a log that was there stays.
        if (logMade)
            QFile::remove(files_.path(logFileName(name)));
        return AddResult::Refused;
    }
    observers_.notify(Change::Appended);
    return AddResult::Added;
}

ProjectList::UseResult ProjectList::use(const QString &name)
{
    if (isCurrent(name))
        return UseResult::AlreadyCurrent;
    if (!isListed(name)) {
        platform_.messageBox(QStringLiteral("That is not a valid project name!"));
        return UseResult::Refused;
    }
    const QString listed = listedSpelling(name);
    // A listed name that cannot name a log file is never made current: its
    // rows could not be saved.
    if (nameProblem(listed) != NameProblem::None) {
        platform_.messageBox(unusableProjectMessage(listed, true));
        return UseResult::Refused;
    }
    currentProject_ = listed;
    return UseResult::MadeCurrent;
}

bool ProjectList::canRemove(const QString &name)
{
    if (name.isEmpty())
        return false;
    if (projectListUnreadable_) {
        files_.tellNotSaved(projectsFileName());
        return false;
    }
    return true;
}

bool ProjectList::remove(const QString &name)
{
    if (!canRemove(name) || !readAgainIfChanged())
        return false;
    const QString listed = listedSpelling(name);
    // A name that cannot name a log file has no log file to delete.
    if (projectNameProblem(listed).isEmpty()) {
        const QString path = files_.path(logFileName(listed));
        if (!path.isEmpty() && QFile::exists(path))
            QFile::remove(path);
    }
    QStringList names = names_;
    names.removeIf([&name](const QString &n) { return kit::sameText(n, name); });
    save(names);
    currentProject_.clear();
    observers_.notify(Change::Reset);
    return true;
}

bool ProjectList::save(const QStringList &names)
{
    const QString path = files_.path(projectsFileName());
    if (path.isEmpty()) {
        // Without a settings folder the names live for this run only.
        names_ = names;
        return true;
    }
    if (projectListUnreadable_) {
        files_.tellNotSaved(projectsFileName());
        return false;
    }
    if (!files_.save(projectsFileName(), path, names))
        return false;
    names_ = names;
    listStamp_ = kit::fileStamp(path);
    return true;
}

bool ProjectList::makeNewLog(const QString &project, bool *made)
{
    if (made)
        *made = false;
    if (project.isEmpty())
        return true;
    if (const QString problem = projectNameProblem(project); !problem.isEmpty()) {
        platform_.messageBox(problem);
        return false;
    }
    const QString path = files_.path(logFileName(project));
    if (path.isEmpty())
        return true;
    // A log on disk of a project listed again (a list restored from a backup,
    // a line removed by hand) keeps its rows.
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        return true;
    if (!files_.save(logFileName(project), path, {QStringLiteral("0")}))
        return false;
    if (made)
        *made = true;
    return true;
}

} // namespace vellary
