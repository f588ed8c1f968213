#include "project_list.h"

#include "data_files.h"
#include "savefile.h"
#include "text.h"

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

QStringList ProjectList::read()
{
    QStringList names;
    const QString path = files_.path(projectsFileName());
    if (!path.isEmpty()) {
        const kit::ReadResult file = kit::readLines(path);
        if (file.ok) {
            for (const QString &line : file.lines) {
                if (line.isEmpty())
                    break;
                names.append(line);
            }
        } else if (file.missing) {
            files_.save(projectsFileName(), path, {});
        } else {
            // The names it holds are not known: it is never replaced by a
            // list that lacks them.
            projectListUnreadable_ = true;
            platform_.messageBox(QStringLiteral("Vellary could not read \"%1\": %2. The project list is not shown, "
                                                "and it is not saved over until it can be read.")
                                     .arg(projectsFileName(), file.error));
        }
    }
    // A listed name that cannot name a log file stays in the list, where the
    // user sees it, and is never used; the user is told once.
    bool refusedListed = false;
    for (const QString &name : std::as_const(names)) {
        if (nameProblem(name) != NameProblem::None)
            platform_.messageBox(unusableProjectMessage(name, true));
        refusedListed = refusedListed || kit::sameText(name, refusedCurrent_);
    }
    if (!refusedCurrent_.isEmpty() && !refusedListed)
        platform_.messageBox(unusableProjectMessage(refusedCurrent_, false));
    return names;
}

bool ProjectList::save(const QStringList &names)
{
    const QString path = files_.path(projectsFileName());
    if (path.isEmpty())
        return true;
    if (projectListUnreadable_) {
        files_.tellNotSaved(projectsFileName());
        return false;
    }
    return files_.save(projectsFileName(), path, names);
}

bool ProjectList::makeNewLog(const QString &project)
{
    if (project.isEmpty())
        return true;
    if (const QString problem = projectNameProblem(project); !problem.isEmpty()) {
        platform_.messageBox(problem);
        return false;
    }
    const QString path = files_.path(logFileName(project));
    if (path.isEmpty())
        return true;
    return files_.save(logFileName(project), path, {QStringLiteral("0")});
}

} // namespace vellary
