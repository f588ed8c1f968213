// Adding, choosing and deleting projects in the control panel.

#include "log_window.h"
#include "text.h"
#include "control_panel.h"

#include <QFile>

namespace vellary {

void ControlPanel::loadProjects()
{
    const QStringList names = core_.projectList().read();
    kit::ListBox::Batch batch(*projectList);
    projectList->reserve(projectList->listCount() + int(names.size()));
    for (const QString &name : names)
        projectList->addRow(name);
    projectChooser->addRows(names);
}

QStringList ControlPanel::listedProjects() const
{
    QStringList names;
    names.reserve(projectList->listCount());
    for (int i = 0; i < projectList->listCount(); ++i)
        names.append(projectList->cell(i, 0));
    return names;
}

void ControlPanel::newProjectNameChanged()
{
    const bool any = !newProjectName->text().isEmpty();
    addProjectButton->setDefault(any);
    addProjectButton->setEnabled(any);
}

void ControlPanel::addProject()
{
    const QString name = newProjectName->text();
    if (name.isEmpty())
        return;
    for (int i = 0; i < projectList->listCount(); ++i) {
        if (kit::sameText(name, projectList->cell(i, 0))) {
            platform().messageBox(QStringLiteral("That project name already exists.  Choose a unique name."));
            newProjectName->setText(QString());
            return;
        }
    }
    // The name becomes part of a file name: refuse what cannot be one before
    // anything changes.
    if (const QString problem = ProjectList::projectNameProblem(name); !problem.isEmpty()) {
        platform().messageBox(problem);
        return;
    }
    ProjectList &projects = core_.projectList();
    // A list that could not be read is not replaced: a log of a name it holds
    // would be replaced too.
    if (projects.projectListUnreadable()) {
        core_.files().tellNotSaved(ProjectList::projectsFileName());
        return;
    }
    projectList->addRow(name);
    const int row = projectList->lastIndex();
    projectChooser->addRow(name);
    // The new log first: when it cannot be written, nothing is half-added.
    const bool logMade = projects.makeNewLog(name);
    if (!logMade || !projects.save(listedProjects())) {
        // The project list still reads as before: the new log goes as well.
        if (logMade)
            QFile::remove(core_.files().path(ProjectList::logFileName(name)));
        projectList->removeRow(row);
        projectChooser->deleteAllRows();
        for (int i = 0; i < projectList->listCount(); ++i)
            projectChooser->addRow(projectList->cell(i, 0));
        return;
    }
    newProjectName->setText(QString());
    projectChooser->setListIndex(row);
    runningHours->setText(QStringLiteral("0"));
    runningMinutes->setText(QStringLiteral("0"));
    useProjectButton->setDefault(true);
}

void ControlPanel::setUpProjectChooser()
{
    projectChooser->setText(core_.projectList().currentProject());
    focusTaker->setFocus();
    LogWindow &log = links_.logWindow();
    log.setTop(LogWindow::ParkedTop);
    core_.projectLog().load();
}

void ControlPanel::projectChooserTextChanged()
{
    useProjectButton->setCaption(kit::sameText(projectChooser->text(), core_.projectList().currentProject())
                                     ? QStringLiteral("Using")
                                     : QStringLiteral("Use"));
    focusTaker->setFocus();
}

void ControlPanel::projectChosen() { focusTaker->setFocus(); }

void ControlPanel::useProject()
{
    ProjectList &projects = core_.projectList();
    if (kit::sameText(useProjectButton->caption(), QStringLiteral("Using")))
        return;
    bool listed = false;
    for (int i = 0; i < projectList->listCount(); ++i)
        if (kit::sameText(projectChooser->text(), projectList->cell(i, 0)))
            listed = true;
    if (!listed) {
        platform().messageBox(QStringLiteral("That is not a valid project name!"));
        projectChooser->setText(QString());
        useProjectButton->setCaption(QStringLiteral("Use"));
        return;
    }
    const QString name = listedSpelling(projectChooser->text());
    // A listed name that cannot name a log file is never made current: its
    // rows could not be saved.
    if (ProjectList::nameProblem(name) != ProjectList::NameProblem::None) {
        platform().messageBox(ProjectList::unusableProjectMessage(name, true));
        projectChooser->setText(QString());
        useProjectButton->setCaption(QStringLiteral("Use"));
        return;
    }
    projects.setCurrentProject(name);
    projectChooser->setText(name);
    useProjectButton->setCaption(QStringLiteral("Using"));
    setTitle(projects.currentProject() + QStringLiteral(" Vellary"));
    LogWindow &log = links_.logWindow();
    core_.projectLog().load();
    log.setTitle(projects.currentProject() + QStringLiteral(" Vellary Log"));
    useProjectButton->setDefault(false);
    core_.restoreClock();
}

QString ControlPanel::listedSpelling(const QString &name) const
{
    QString found;
    for (int i = 0; i < projectList->listCount(); ++i) {
        QString listed = projectList->cell(i, 0);
        if (listed == name)
            return listed;
        if (found.isEmpty() && kit::sameText(listed, name))
            found = listed;
    }
    return found.isEmpty() ? name : found;
}

void ControlPanel::deleteSelectedProject()
{
    QString name = listedSpelling(projectChooser->text());
    if (name.isEmpty())
        return;
    if (core_.projectList().projectListUnreadable()) {
        core_.files().tellNotSaved(ProjectList::projectsFileName());
        return;
    }
    const QString fileName = ProjectList::logFileName(name);
    if (platform().askYesNo(QStringLiteral("OK to delete Project ") + kit::shownText(name) + QStringLiteral("?")) !=
        kit::Platform::Answer::Yes)
        return;
    setTitle(QStringLiteral("Vellary"));
    // A name that cannot name a log file has no log file to delete.
    if (ProjectList::projectNameProblem(name).isEmpty()) {
        const QString path = core_.files().path(fileName);
        if (!path.isEmpty() && QFile::exists(path))
            QFile::remove(path);
    }
    show();
    runningHours->setText(QStringLiteral("0"));
    runningMinutes->setText(QStringLiteral("0"));
    name = projectChooser->text();
    for (int i = 0; i < projectList->listCount(); ++i) {
        if (kit::sameText(projectList->cell(i, 0), name)) {
            projectList->removeRow(i);
            --i;
        }
    }
    projectChooser->deleteAllRows();
    for (int i = 0; i < projectList->listCount(); ++i)
        projectChooser->addRow(projectList->cell(i, 0));
    core_.projectList().save(listedProjects());
    core_.projectList().setCurrentProject(QString());
    useProjectButton->setCaption(QStringLiteral("Use"));
    links_.logWindow().setTop(LogWindow::ParkedTop);
    show();
    if (projectChooser->rowCount() == 0)
        newProjectName->setFocus();
    else
        projectChooser->setText(projectList->cell(0, 0));
}

} // namespace vellary
