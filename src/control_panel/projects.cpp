// Adding, choosing and deleting projects in the control panel.

#include "log_window.h"
#include "text.h"
#include "control_panel.h"

namespace vellary {

void ControlPanel::showProjects(ProjectList::Change change)
{
    const QStringList &names = core_.projectList().names();
    // An append adds just the last name as a row; any other change empties the chooser and refills
    // it from the whole list, so the rows keep the list's order.
    if (change == ProjectList::Change::Appended) {
        projectChooser->addRow(names.last());
        return;
    }
    if (projectChooser->rowCount() > 0)
        projectChooser->deleteAllRows();
    projectChooser->addRows(names);
}

void ControlPanel::newProjectNameChanged()
{
    // Any non-empty text, even spaces, enables Add and makes it the default button.
    const bool any = !newProjectName->text().isEmpty();
    addProjectButton->setDefault(any);
    addProjectButton->setEnabled(any);
}

void ControlPanel::addProject()
{
    const QString name = newProjectName->text();
    if (name.isEmpty())
        return;
    // A duplicate clears the field, but a refusal keeps the typed name there to be edited.
    switch (core_.projectList().add(name)) {
    case ProjectList::AddResult::Duplicate:
        newProjectName->setText(QString());
        return;
    case ProjectList::AddResult::Refused:
        return;
    case ProjectList::AddResult::Added:
        break;
    }
    newProjectName->setText(QString());
    // Selects the last row, which is where an appended name goes; the new project has no time yet,
    // and Use becomes the default button.
    projectChooser->setListIndex(projectChooser->rowCount() - 1);
    runningHours->setText(QStringLiteral("0"));
    runningMinutes->setText(QStringLiteral("0"));
    useProjectButton->setDefault(true);
}

void ControlPanel::setUpProjectChooser()
{
    projectChooser->setText(core_.projectList().currentProject());
    focusTaker->setFocus();
}

void ControlPanel::projectChooserTextChanged()
{
    // Each text change chooses in the project list; the caption reads Using only when the text
    // names the current project.
    core_.projectList().choose(projectChooser->text());
    useProjectButton->setCaption(core_.projectList().isCurrent(projectChooser->text()) ? QStringLiteral("Using")
                                                                                       : QStringLiteral("Use"));
    focusTaker->setFocus();
}

void ControlPanel::projectChosen() { focusTaker->setFocus(); }

void ControlPanel::useProject()
{
    ProjectList &projects = core_.projectList();
    // The log window shows the log that Use loads.
    LogWindow &log = links_.logWindow();
    switch (core_.useProject(projectChooser->text())) {
    case ProjectList::UseResult::AlreadyCurrent:
        return;
    // A refused Use empties the chooser and sets the caption back to Use.
    case ProjectList::UseResult::Refused:
        projectChooser->setText(QString());
        useProjectButton->setCaption(QStringLiteral("Use"));
        return;
    case ProjectList::UseResult::MadeCurrent:
        break;
    }
    // The chooser then shows the list's own spelling of the current project, and both window
    // titles take that name.
    projectChooser->setText(projects.currentProject());
    useProjectButton->setCaption(QStringLiteral("Using"));
    setTitle(projects.currentProject() + QStringLiteral(" Vellary"));
    log.setTitle(projects.currentProject() + QStringLiteral(" Vellary Log"));
    useProjectButton->setDefault(false);
}

void ControlPanel::deleteSelectedProject()
{
    ProjectList &projects = core_.projectList();
    const QString typed = projectChooser->text();
    // canRemove is asked about the listed spelling, while deleteProject is given the typed text.
    const QString name = projects.listedSpelling(typed);
    if (!projects.canRemove(name))
        return;
    if (platform().askYesNo(QStringLiteral("OK to delete Project ") + kit::shownText(name) + QStringLiteral("?")) !=
        kit::Platform::Answer::Yes)
        return;
    // Before the delete, the title loses the project name and the running time shows zero.
    setTitle(QStringLiteral("Vellary"));
    show();
    runningHours->setText(QStringLiteral("0"));
    runningMinutes->setText(QStringLiteral("0"));
    core_.deleteProject(typed);
    useProjectButton->setCaption(QStringLiteral("Use"));
    links_.logWindow().setTop(LogWindow::ParkedTop);
    show();
    // With no project left, the focus goes to the new-name field; otherwise the chooser shows the
    // first listed name.
    if (projectChooser->rowCount() == 0)
        newProjectName->setFocus();
    else
        projectChooser->setText(projects.names().first());
}

} // namespace vellary
