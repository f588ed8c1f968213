// A log or project list that another program changed while Vellary runs (an
// editor saving the log, a backup restored): what either side wrote is kept.

#include "prefs_text.h"
#include "test_app.h"

#include <QFile>
#include <functional>

namespace {

using headless::TestApp;

const QString Report = QStringLiteral("Report");

constexpr char OneRow[] = "75\n1/4/13  9:00 AM\t1/4/13  10:15 AM\t75\tdrafts\n";
// The row another program adds, as a user types it in an editor.
constexpr char TypedRow[] = "#1/4/13\t\t20\ttyped in an editor\n";

// Saves the file as an editor does: a new file renamed over the old one.
void saveAsAnEditor(TestApp &t, const QString &name, const QByteArray &bytes)
{
    const QString aside = t.platform.filePath(QStringLiteral(".editor-copy"));
    QFile file(aside);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
    file.close();
    const QString path = t.platform.filePath(name);
    ASSERT_EQ(::rename(QFile::encodeName(aside).constData(), QFile::encodeName(path).constData()), 0);
}

QByteArray logName() { return vellary::ProjectList::logFileName(Report).toUtf8(); }

// Start Clock, Stop Clock and a row added by hand apply to what the file
// holds now.
TEST(ChangedElsewhere, ClockAndRowsByHandAppendToWhatTheFileHolds)
{
    struct Case
    {
        const char *what;
        std::function<void(TestApp &)> before; // what the user did before the other program
        std::function<void(TestApp &)> after;  // the user's command
        QByteArray file;                       // the log after the command
    };
    const QByteArray theirs = QByteArray(OneRow) + TypedRow;
    const std::vector<Case> cases{
        {"Start Clock", [](TestApp &) {}, [](TestApp &t) { t.pick(headless::menu::Start); },
         theirs + "1/5/13  9:00 AM\t\t\t\n"},
        // The other program's row lands after the running row: Stop closes
        // the running row all the same.
        {"Stop Clock",
         [](TestApp &t) {
             t.pick(headless::menu::Start);
             t.platform.advanceMinutes(30);
         },
         [](TestApp &t) { t.pick(headless::menu::Stop); },
         "125\n1/4/13  9:00 AM\t1/4/13  10:15 AM\t75\tdrafts\n1/5/13  9:00 AM\t1/5/13  9:30 AM\t30\t\n" +
             QByteArray(TypedRow)},
        {"a row added by hand", [](TestApp &) {},
         [](TestApp &t) {
             vellary::LogWindow &w = t.logWindow();
             w.entryDate->userType(QStringLiteral("1/5/13"));
             w.entryHours->userType(QStringLiteral("0"));
             w.entryMinutes->userType(QStringLiteral("10"));
             w.entryNote->userType(QStringLiteral("mine"));
             w.addRowButton->userClick();
         },
         "105\n1/4/13  9:00 AM\t1/4/13  10:15 AM\t75\tdrafts\n" + QByteArray(TypedRow) + "#1/5/13\t\t10\tmine\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TestApp t;
        t.launchWith(OneRow);
        c.before(t);
        QByteArray onDisk = t.logFile(Report);
        saveAsAnEditor(t, QString::fromUtf8(logName()), onDisk + TypedRow);
        c.after(t);
        EXPECT_EQ(t.logFile(Report), c.file);
        EXPECT_TRUE(t.platform.messages.isEmpty());
        // The log window shows what was written.
        EXPECT_EQ(t.logWindow().logList->listCount(), c.file.count('\n') - 1);
    }
}

// An edit, a deleted row or Clear Log may aim at rows that moved: it is not
// made, the log window shows the file's rows, and the user is told.
TEST(ChangedElsewhere, EditsDeletionsAndClearingAreNotAppliedToRowsThatMayHaveMoved)
{
    struct Case
    {
        const char *what;
        std::function<void(TestApp &)> command;
    };
    const std::vector<Case> cases{
        {"a cell edited", [](TestApp &t) { t.logWindow().logList->userEditCell(0, 3, QStringLiteral("mine")); }},
        {"a row deleted",
         [](TestApp &t) {
             t.logWindow().logList->userSelect(0);
             t.platform.answerYes();
             t.logWindow().deleteRowButton->userClick();
         }},
        {"the log cleared",
         [](TestApp &t) {
             t.platform.answerYes();
             t.logWindow().clearLogButton->userClick();
         }},
    };
    const QByteArray theirs = "95\n" + QByteArray(TypedRow) + "1/4/13  9:00 AM\t1/4/13  10:15 AM\t75\tdrafts\n";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TestApp t;
        t.launchWith(OneRow);
        t.pick(headless::menu::ShowLog);
        saveAsAnEditor(t, QString::fromUtf8(logName()), theirs);
        c.command(t);
        EXPECT_EQ(t.logFile(Report), theirs);
        EXPECT_EQ(t.platform.messages,
                  QStringList{QStringLiteral("Another program changed \"vellarylog-Report.txt\" since Vellary read "
                                             "it. The log now shows what the file holds, and your change was not "
                                             "made.")});
        ASSERT_EQ(t.logWindow().logList->listCount(), 2);
        EXPECT_EQ(t.logWindow().logList->cell(0, 3), QStringLiteral("typed in an editor"));
        EXPECT_EQ(t.prefs().projectTotal(), 95);

        // Done again on the rows shown, it is made.
        t.platform.messages.clear();
        c.command(t);
        EXPECT_TRUE(t.platform.messages.isEmpty());
        EXPECT_NE(t.logFile(Report), theirs);
    }
}

// Add and Delete apply to the project list as the file holds it now, and the
// chooser shows it.
TEST(ChangedElsewhere, AddAndDeleteApplyToTheProjectListOnDisk)
{
    TestApp t;
    t.givenReportPrefs();
    t.givenProjects("Report\nBudget\n");
    t.givenLog(Report, OneRow);
    t.app.launch();
    vellary::ControlPanel &w = t.panel();

    saveAsAnEditor(t, QStringLiteral("vellaryprojects.txt"), "Report\nBudget\nGarden\n");
    w.newProjectName->userType(QStringLiteral("Shed"));
    w.addProjectButton->userClick();
    EXPECT_EQ(t.platform.readFile(QStringLiteral("vellaryprojects.txt")), "Report\nBudget\nGarden\nShed\n");
    EXPECT_EQ(w.projectChooser->rows(), (QStringList{Report, "Budget", "Garden", "Shed"}));

    // A name the other program added is refused as a duplicate.
    saveAsAnEditor(t, QStringLiteral("vellaryprojects.txt"), "Report\nGarden\nShed\nPond\n");
    w.newProjectName->userType(QStringLiteral("pond"));
    w.addProjectButton->userClick();
    EXPECT_EQ(t.platform.messages,
              QStringList{QStringLiteral("That project name already exists.  Choose a unique name.")});
    EXPECT_EQ(t.platform.readFile(QStringLiteral("vellaryprojects.txt")), "Report\nGarden\nShed\nPond\n");

    saveAsAnEditor(t, QStringLiteral("vellaryprojects.txt"), "Report\nGarden\nShed\nPond\nLake\n");
    w.projectChooser->userType(QStringLiteral("Garden"));
    t.platform.answerYes();
    w.deleteProjectButton->userClick();
    EXPECT_EQ(t.platform.readFile(QStringLiteral("vellaryprojects.txt")), "Report\nShed\nPond\nLake\n");
    EXPECT_EQ(w.projectChooser->rows(), (QStringList{Report, "Shed", "Pond", "Lake"}));
}

} // namespace
