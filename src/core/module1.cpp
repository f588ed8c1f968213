#include "module1.h"

#include "data_files.h"
#include "log_file.h"
#include "prefs.h"
#include "running_time.h"
#include "savefile.h"
#include "text.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace vellary {

namespace {

// How many rows the log list shows at once as it is laid out, 371 pixels
// of rows in the desktop's default font; until its view has measured them.
constexpr int LogRowsInLayout = 23;

// The entry row of the log window, emptied when a log is loaded.
void clearEntryFields(const LogControls &log)
{
    for (kit::TextField *field : log.entryFields)
        field->setText(QString());
}

} // namespace

Module1::Module1(kit::Platform &platform, DataFiles &files, PrefModule &prefs, RunningTime &runningTime)
    : platform_(platform), files_(files), prefs_(prefs), runningTime_(runningTime)
{}

Module1::~Module1() = default;

Module1::NameProblem Module1::nameProblem(const QString &project)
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

QString Module1::projectNameProblem(const QString &project)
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

QString Module1::unusableProjectMessage(const QString &project, bool listed)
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

void Module1::takeCurrentProject(const QString &project)
{
    refusedCurrent_.clear();
    MyProject = project;
    if (nameProblem(project) != NameProblem::None) {
        refusedCurrent_ = project;
        MyProject.clear();
    }
}

void Module1::getProjects(kit::ListBox &projects, kit::ComboBox &chooser)
{
    const QString path = files_.path(projectsFileName());
    if (!path.isEmpty()) {
        const kit::ReadResult file = kit::readLines(path);
        if (file.ok) {
            // Every name goes into both lists, each told of them once.
            QStringList names;
            for (const QString &line : file.lines) {
                if (line.isEmpty())
                    break;
                names.append(line);
            }
            kit::ListBox::Batch batch(projects);
            projects.reserve(projects.listCount() + int(names.size()));
            for (const QString &name : names)
                projects.addRow(name);
            chooser.addRows(names);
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
    for (int i = 0; i < projects.listCount(); ++i) {
        const QString name = projects.cell(i, 0);
        if (nameProblem(name) != NameProblem::None)
            platform_.messageBox(unusableProjectMessage(name, true));
        refusedListed = refusedListed || kit::sameText(name, refusedCurrent_);
    }
    if (!refusedCurrent_.isEmpty() && !refusedListed)
        platform_.messageBox(unusableProjectMessage(refusedCurrent_, false));
}

bool Module1::saveProjects(const kit::ListBox &projects)
{
    const QString path = files_.path(projectsFileName());
    if (path.isEmpty())
        return true;
    if (projectListUnreadable_) {
        files_.tellNotSaved(projectsFileName());
        return false;
    }
    QStringList lines;
    for (int i = 0; i <= projects.listCount() - 1; ++i)
        lines.append(projects.cell(i, 0));
    return files_.save(projectsFileName(), path, lines);
}

bool Module1::makeNewLog(const QString &project)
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

void Module1::getLog(const LogControls &log)
{
    kit::ListBox &list = log.list;
    unreadableLog_.clear();
    const QString name = logFileName(MyProject);
    const QString path = projectNameProblem(MyProject).isEmpty() ? files_.path(name) : QString();
    const QFileInfo info(path);
    const bool exists = !path.isEmpty() && info.exists();
    const LoadedLog current{path, info.size(), info.lastModified().toMSecsSinceEpoch(), list.revision()};
    if (exists && current.path == loaded_.path && current.size == loaded_.size &&
        current.modified == loaded_.modified && current.revision == loaded_.revision) {
        // The list holds this file's rows already: what a fresh load would
        // change besides the rows is done all the same.
        list.setListIndex(-1);
        list.setScrollPosition(0);
        clearEntryFields(log);
        LogScroll(log);
        return;
    }
    loaded_ = LoadedLog{};
    kit::BytesResult file;
    file.missing = path.isEmpty();
    if (!file.missing)
        file = kit::readBytes(path);
    if (!file.ok && !file.missing) {
        unreadableLog_ = MyProject;
        // The launch loads the log twice: the same failure is told once.
        const QString failure = path + QLatin1Char('\n') + file.error;
        if (failure != toldUnreadable_)
            platform_.messageBox(
                QStringLiteral("Vellary could not read \"%1\": %2. The log is not shown, and it is not "
                               "saved over until it can be read.")
                    .arg(name, file.error));
        toldUnreadable_ = failure;
    } else {
        toldUnreadable_.clear();
    }
    if (file.ok) {
        {
            kit::ListBox::Batch batch(list);
            list.deleteAllRows();
            LogFile::readRows(list, file.bytes);
        }
        loaded_ = current;
        loaded_.revision = list.revision();
        clearEntryFields(log);
    } else {
        list.deleteAllRows();
    }
    LogScroll(log);
}

void Module1::saveLog(const kit::ListBox &list)
{
    const QString name = logFileName(MyProject);
    if (!projectNameProblem(MyProject).isEmpty())
        return;
    const QString path = files_.path(name);
    if (path.isEmpty())
        return;
    if (MyProject.isEmpty()) {
        // With no current project nothing is written; a log of the empty
        // name is not kept either.
        QFile::remove(path);
        return;
    }
    if (!unreadableLog_.isEmpty() && unreadableLog_ == MyProject) {
        files_.tellNotSaved(name);
        return;
    }
    files_.report(name, LogFile::write(path, prefs_.myMinutes(), list));
}

void Module1::AddMinutes(const kit::ListBox &list)
{
    std::int64_t total = 0;
    // A row of "< 1" minutes adds nothing: its number value is 0. The
    // minutes are read without making a text of each cell.
    list.forEachNumber(2, list.listCount(), [&total](double minutes) { total += kit::wholePart(minutes); });
    prefs_.setMyMinutes(kit::saturate(total));
    runningTime_.show(prefs_.myMinutes());
}

void Module1::LogScroll(const LogControls &log)
{
    // A log of more rows than the list shows has a scroll bar: it shows its
    // last rows, and the "Minutes" title moves with the narrower columns.
    // Where the desktop's font makes the rows taller or shorter, the list's
    // view has measured how many it shows.
    const int shown = log.list.rowsInView() > 0 ? log.list.rowsInView() : LogRowsInLayout;
    const int n = log.list.listCount();
    if (n > shown) {
        log.list.setScrollPosition(n);
        log.minutesTitle.setLeft(280);
    } else {
        log.minutesTitle.setLeft(287);
    }
    log.window.refresh();
}

} // namespace vellary
