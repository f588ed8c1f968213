// Adding, choosing and deleting projects in the control panel.

#include "log_window.h"
#include "text.h"
#include "control_panel.h"

#include <QFile>

namespace vellary {

void ControlPanel::NewProjectName_TextChange()
{
    const bool any = !NewProjectName->text().isEmpty();
    AddProject->setDefault(any);
    AddProject->setEnabled(any);
}

void ControlPanel::AddProject_Action()
{
    const QString name = NewProjectName->text();
    if (name.isEmpty())
        return;
    for (int i = 0; i < ListBox1->listCount(); ++i) {
        if (kit::sameText(name, ListBox1->cell(i, 0))) {
            platform().messageBox(QStringLiteral("That project name already exists.  Choose a unique name."));
            NewProjectName->setText(QString());
            return;
        }
    }
    // The name becomes part of a file name: refuse what cannot be one before
    // anything changes.
    if (const QString problem = Module1::projectNameProblem(name); !problem.isEmpty()) {
        platform().messageBox(problem);
        return;
    }
    Module1 &m = core_.module1();
    // A list that could not be read is not replaced: a log of a name it holds
    // would be replaced too.
    if (m.projectListUnreadable()) {
        core_.files().tellNotSaved(Module1::projectsFileName());
        return;
    }
    ListBox1->addRow(name);
    const int row = ListBox1->lastIndex();
    ComboBox1->addRow(name);
    // The new log first: when it cannot be written, nothing is half-added.
    const bool logMade = m.makeNewLog(name);
    if (!logMade || !m.saveProjects(*ListBox1)) {
        // The project list still reads as before: the new log goes as well.
        if (logMade)
            QFile::remove(core_.files().path(Module1::logFileName(name)));
        ListBox1->removeRow(row);
        ComboBox1->deleteAllRows();
        for (int i = 0; i < ListBox1->listCount(); ++i)
            ComboBox1->addRow(ListBox1->cell(i, 0));
        return;
    }
    NewProjectName->setText(QString());
    ComboBox1->setListIndex(row);
    runningHours->setText(QStringLiteral("0"));
    runningMinutes->setText(QStringLiteral("0"));
    UseProject->setDefault(true);
}

void ControlPanel::ComboBox1_Open()
{
    ComboBox1->setText(core_.module1().myProject());
    ComboBox2->setFocus();
    LogWindow &log = links_.log();
    log.setTop(LogWindow::ParkedTop);
    core_.projectLog().load();
}

void ControlPanel::ComboBox1_TextChanged()
{
    UseProject->setCaption(kit::sameText(ComboBox1->text(), core_.module1().myProject()) ? QStringLiteral("Using")
                                                                                         : QStringLiteral("Use"));
    ComboBox2->setFocus();
}

void ControlPanel::ComboBox1_Change() { ComboBox2->setFocus(); }

void ControlPanel::UseProject_Action()
{
    Module1 &m = core_.module1();
    if (kit::sameText(UseProject->caption(), QStringLiteral("Using")))
        return;
    bool MatchFlag = false;
    for (int i = 0; i < ListBox1->listCount(); ++i)
        if (kit::sameText(ComboBox1->text(), ListBox1->cell(i, 0)))
            MatchFlag = true;
    if (!MatchFlag) {
        platform().messageBox(QStringLiteral("That is not a valid project name!"));
        ComboBox1->setText(QString());
        UseProject->setCaption(QStringLiteral("Use"));
        return;
    }
    const QString name = listedSpelling(ComboBox1->text());
    // A listed name that cannot name a log file is never made current: its
    // rows could not be saved.
    if (Module1::nameProblem(name) != Module1::NameProblem::None) {
        platform().messageBox(Module1::unusableProjectMessage(name, true));
        ComboBox1->setText(QString());
        UseProject->setCaption(QStringLiteral("Use"));
        return;
    }
    m.setMyProject(name);
    ComboBox1->setText(name);
    UseProject->setCaption(QStringLiteral("Using"));
    setTitle(m.myProject() + QStringLiteral(" Vellary"));
    LogWindow &log = links_.log();
    core_.projectLog().load();
    log.setTitle(m.myProject() + QStringLiteral(" Vellary Log"));
    UseProject->setDefault(false);
    core_.restoreClock();
}

QString ControlPanel::listedSpelling(const QString &name) const
{
    QString found;
    for (int i = 0; i < ListBox1->listCount(); ++i) {
        QString listed = ListBox1->cell(i, 0);
        if (listed == name)
            return listed;
        if (found.isEmpty() && kit::sameText(listed, name))
            found = listed;
    }
    return found.isEmpty() ? name : found;
}

void ControlPanel::DeleteSelectedProject_Action()
{
    QString name = listedSpelling(ComboBox1->text());
    if (name.isEmpty())
        return;
    if (core_.module1().projectListUnreadable()) {
        core_.files().tellNotSaved(Module1::projectsFileName());
        return;
    }
    const QString fileName = Module1::logFileName(name);
    if (platform().askYesNo(QStringLiteral("OK to delete Project ") + kit::shownText(name) + QStringLiteral("?")) !=
        kit::Platform::Answer::Yes)
        return;
    setTitle(QStringLiteral("Vellary"));
    // A name that cannot name a log file has no log file to delete.
    if (Module1::projectNameProblem(name).isEmpty()) {
        const QString path = core_.files().path(fileName);
        if (!path.isEmpty() && QFile::exists(path))
            QFile::remove(path);
    }
    show();
    runningHours->setText(QStringLiteral("0"));
    runningMinutes->setText(QStringLiteral("0"));
    name = ComboBox1->text();
    for (int i = 0; i < ListBox1->listCount(); ++i) {
        if (kit::sameText(ListBox1->cell(i, 0), name)) {
            ListBox1->removeRow(i);
            --i;
        }
    }
    ComboBox1->deleteAllRows();
    for (int i = 0; i < ListBox1->listCount(); ++i)
        ComboBox1->addRow(ListBox1->cell(i, 0));
    core_.module1().saveProjects(*ListBox1);
    core_.module1().setMyProject(QString());
    UseProject->setCaption(QStringLiteral("Use"));
    links_.log().setTop(LogWindow::ParkedTop);
    show();
    if (ComboBox1->rowCount() == 0)
        NewProjectName->setFocus();
    else
        ComboBox1->setText(ListBox1->cell(0, 0));
}

} // namespace vellary
