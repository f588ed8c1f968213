#include "module1.h"

#include "app.h"
#include "break_overlay.h"
#include "log.h"
#include "log_file.h"
#include "savefile.h"
#include "status_item.h"
#include "text.h"
#include "window1.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace vellary {

namespace {

// The entry row of the log window, emptied when a log is loaded.
void clearEntryFields(Log &log)
{
    log.LogMonDayYr->setText(QString());
    log.LogHours->setText(QString());
    log.LogMinutes->setText(QString());
    log.LogNotes->setText(QString());
}

} // namespace

Module1::Module1(App &app) : app_(app) {}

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
    // A control character is shown by its visible picture (a tab as U+2409).
    QString shown = project;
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

void Module1::getProjects()
{
    Window1 &w = app_.window1();
    const QString path = app_.dataFilePath(projectsFileName());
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
            kit::ListBox::Batch batch(*w.ListBox1);
            w.ListBox1->reserve(w.ListBox1->listCount() + int(names.size()));
            for (const QString &name : names)
                w.ListBox1->addRow(name);
            w.ComboBox1->addRows(names);
        } else if (file.missing) {
            app_.save(projectsFileName(), path, {});
        } else {
            // The names it holds are not known: it is never replaced by a
            // list that lacks them.
            projectListUnreadable_ = true;
            app_.platform().messageBox(
                QStringLiteral("Vellary could not read \"%1\": %2. The project list is not shown, "
                               "and it is not saved over until it can be read.")
                    .arg(projectsFileName(), file.error));
        }
    }
    // A listed name that cannot name a log file stays in the list, where the
    // user sees it, and is never used; the user is told once.
    bool refusedListed = false;
    for (int i = 0; i < w.ListBox1->listCount(); ++i) {
        const QString name = w.ListBox1->cell(i, 0);
        if (nameProblem(name) != NameProblem::None)
            app_.platform().messageBox(unusableProjectMessage(name, true));
        refusedListed = refusedListed || kit::sameText(name, refusedCurrent_);
    }
    if (!refusedCurrent_.isEmpty() && !refusedListed)
        app_.platform().messageBox(unusableProjectMessage(refusedCurrent_, false));
    if (MyProject.isEmpty())
        w.UseProject->setCaption(QStringLiteral("Use"));
}

bool Module1::saveProjects()
{
    Window1 &w = app_.window1();
    const QString path = app_.dataFilePath(projectsFileName());
    if (path.isEmpty())
        return true;
    if (projectListUnreadable_) {
        app_.tellNotSaved(projectsFileName());
        return false;
    }
    QStringList lines;
    for (int i = 0; i <= w.ListBox1->listCount() - 1; ++i)
        lines.append(w.ListBox1->cell(i, 0));
    return app_.save(projectsFileName(), path, lines);
}

bool Module1::makeNewLog()
{
    if (ThisProject.isEmpty())
        return true;
    if (const QString problem = projectNameProblem(ThisProject); !problem.isEmpty()) {
        app_.platform().messageBox(problem);
        return false;
    }
    const QString path = app_.dataFilePath(logFileName(ThisProject));
    if (path.isEmpty())
        return true;
    return app_.save(logFileName(ThisProject), path, {QStringLiteral("0")});
}

void Module1::getLog()
{
    Log &log = app_.log();
    kit::ListBox &list = *log.MyLog;
    unreadableLog_.clear();
    const QString name = logFileName(MyProject);
    const QString path = projectNameProblem(MyProject).isEmpty() ? app_.dataFilePath(name) : QString();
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
        LogScroll();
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
            app_.platform().messageBox(QStringLiteral("Vellary could not read \"%1\": %2. The log is not shown, and it "
                                                      "is not saved over until it can be read.")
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
    LogScroll();
}

void Module1::saveLog()
{
    Log &log = app_.log();
    const kit::ListBox &list = *log.MyLog;
    const QString name = logFileName(MyProject);
    if (!projectNameProblem(MyProject).isEmpty())
        return;
    const QString path = app_.dataFilePath(name);
    if (path.isEmpty())
        return;
    if (MyProject.isEmpty()) {
        // With no current project nothing is written; a log of the empty
        // name is not kept either.
        QFile::remove(path);
        return;
    }
    if (!unreadableLog_.isEmpty() && unreadableLog_ == MyProject) {
        app_.tellNotSaved(name);
        return;
    }
    app_.reportSave(name, LogFile::write(path, app_.prefModule().myMinutes(), list));
}

void Module1::AddMinutes()
{
    Log &log = app_.log();
    const kit::ListBox &list = *log.MyLog;
    std::int64_t total = 0;
    for (int i = 0; i <= list.listCount() - 1; ++i) {
        const QString &minutes = list.allRows()[size_t(i)].cells[2];
        if (minutes == QLatin1String("< 1"))
            continue;
        total += kit::intValue(minutes);
    }
    PrefModule &prefs = app_.prefModule();
    prefs.setMyMinutes(kit::saturate(total));
    const QString minutesText = QString::number(kit::remainder60(prefs.myMinutes()));
    log.Minutes->setText(minutesText);
    app_.window1().Minutes->setText(minutesText);
    const QString hoursText = QString::number(kit::hoursOf(prefs.myMinutes()));
    log.Hours->setText(hoursText);
    app_.window1().Hours->setText(hoursText);
}

void Module1::LogScroll()
{
    Log &log = app_.log();
    const int n = log.MyLog->listCount();
    if (n >= 24) {
        log.MyLog->setScrollPosition(n);
        log.StaticText7->setLeft(280);
    } else {
        log.StaticText7->setLeft(287);
    }
    log.refresh();
}

void Module1::setStatus(const QString &status2)
{
    StatusString2 = status2;
    StatusString = StatusString1 + StatusString2;
    if (e)
        e->setTitle(StatusString);
}

void Module1::SetUpStatusMenu()
{
    e->createMenu(-1.0);
    e->setTitle(StatusString);
    e->setHighlightMode(true);
    static const char *const titles[] = {"Thank You",          "    Start Clock",   "    Stop Clock",
                                         "    Postpone Break", "Time and Settings", "Show Log"};
    std::vector<kit::StatusMenuItem *> menu;
    for (int tag = 1; tag <= 6; ++tag) {
        auto item = std::make_unique<StatusCommandItem>(app_, QString::fromLatin1(titles[tag - 1]), QString());
        item->enabled = true;
        item->tag = tag;
        items.push_back(item.get());
        menu.push_back(item.get());
        menuItems_.push_back(std::move(item));
    }
    e->setMenu(std::move(menu));
}

} // namespace vellary
