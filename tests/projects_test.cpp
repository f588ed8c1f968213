// Adding, choosing ("Use") and deleting projects in the control panel.

#include "prefs_text.h"
#include "test_app.h"

#include <QDir>
#include <QFile>

namespace {

using headless::TestApp;
using kit::Timer;

// Project names used by the fixture and by the expected file contents.
const QString Report = QStringLiteral("Report");
const QString Budget = QStringLiteral("Budget");
// The project list file, one name per line, read and written in the data folder.
const QString ProjectsFile = QStringLiteral("vellaryprojects.txt");

// The total line of 75 matches the one closed row, from 9:00 to 10:15.
constexpr char ReportLog[] = "75\n1/4/13  9:00 AM\t1/4/13  10:15 AM\t75\tdrafts\n";
constexpr char BudgetLog[] = "30\n1/3/13  1:00 PM\t1/3/13  1:30 PM\t30\tsums\n";

// Two projects, "Report" current, each with one closed row.
class Projects : public ::testing::Test
{
protected:
    // The files are written before launch so the app finds them when it starts; messages from
    // launch are cleared so each test sees only its own.
    void SetUp() override
    {
        t.givenPrefs(headless::PrefsText());
        t.givenProjects("Report\nBudget\n");
        t.givenLog(Report, ReportLog);
        t.givenLog(Budget, BudgetLog);
        t.app.launch();
        t.platform.messages.clear();
    }

    vellary::ControlPanel &w() { return t.panel(); }
    // The raw bytes of the project list file, compared byte for byte.
    QByteArray projectsFile() const { return t.platform.readFile(ProjectsFile); }
    // Adds the way a user does: the name is typed, not set, into the new-name field, then Add is
    // clicked.
    void add(const QString &name)
    {
        w().newProjectName->userType(name);
        w().addProjectButton->userClick();
    }
    // Types a name into the chooser's text and clicks Use, so names that are not listed can be
    // tried.
    void use(const QString &name)
    {
        w().projectChooser->userType(name);
        w().useProjectButton->userClick();
    }
    // Everything that Add must leave alone when it refuses or fails.
    void expectProjectsUnchanged()
    {
        EXPECT_EQ(t.projects().names(), (QStringList{Report, Budget}));
        EXPECT_EQ(w().projectChooser->rows(), (QStringList{Report, Budget}));
        // The file on disk must be unchanged too, not only the list in memory.
        EXPECT_EQ(projectsFile(), QByteArray("Report\nBudget\n"));
        EXPECT_EQ(t.logFile(Report), QByteArray(ReportLog));
        EXPECT_EQ(t.logFile(Budget), QByteArray(BudgetLog));
        // A refused or failed Add never changes the current project.
        EXPECT_EQ(t.projects().currentProject(), Report);
    }

    // Each test gets a fresh app on its own fake platform and data folder.
    TestApp t;
};

// ---------------------------------------------------------------- Add

TEST_F(Projects, NewNameFieldMakesAddTheDefaultButtonWhileItHoldsText)
{
    // At launch, Add is enabled even though the field is empty.
    EXPECT_TRUE(w().addProjectButton->enabled());
    EXPECT_FALSE(w().addProjectButton->isDefault());
    w().newProjectName->userType(QStringLiteral("G"));
    EXPECT_TRUE(w().addProjectButton->isDefault());
    EXPECT_TRUE(w().addProjectButton->enabled());
    // Clearing the field takes away the default and, unlike at launch, disables Add.
    w().newProjectName->userType(QString());
    EXPECT_FALSE(w().addProjectButton->isDefault());
    EXPECT_FALSE(w().addProjectButton->enabled());
}

TEST_F(Projects, AddWithAnEmptyFieldDoesNothing)
{
    w().addProjectButton->userClick();
    EXPECT_TRUE(t.platform.messages.isEmpty());
    expectProjectsUnchanged();
}

TEST_F(Projects, AddOfAListedNameInOtherLetterCaseIsRefused)
{
    // Names are compared in any letter case, so "bUdGeT" matches the listed "Budget".
    add(QStringLiteral("bUdGeT"));
    EXPECT_EQ(t.platform.messages,
              QStringList{QStringLiteral("That project name already exists.  Choose a unique name.")});
    // The field is cleared even when the name is refused.
    EXPECT_TRUE(w().newProjectName->text().isEmpty());
    // No log file is made under the typed spelling.
    EXPECT_FALSE(t.platform.fileExists(vellary::ProjectList::logFileName(QStringLiteral("bUdGeT"))));
    expectProjectsUnchanged();
}

TEST_F(Projects, AddOfANewNameListsItAndMakesItsEmptyLog)
{
    add(QStringLiteral("Garden"));

    EXPECT_TRUE(t.platform.messages.isEmpty());
    EXPECT_EQ(t.projects().names(), (QStringList{Report, Budget, QStringLiteral("Garden")}));
    EXPECT_EQ(w().projectChooser->rows(), (QStringList{Report, Budget, QStringLiteral("Garden")}));
    EXPECT_EQ(projectsFile(), QByteArray("Report\nBudget\nGarden\n"));
    // A new log holds only its total line, "0".
    EXPECT_EQ(t.logFile(QStringLiteral("Garden")), QByteArray("0\n"));
    EXPECT_EQ(w().projectChooser->text(), QStringLiteral("Garden"));
    // Index 2 is the appended third row, which the chooser now shows.
    EXPECT_EQ(w().projectChooser->listIndex(), 2);
    // The caption reads "Use" because the chooser shows a project that is not current.
    EXPECT_EQ(w().useProjectButton->caption(), QStringLiteral("Use"));
    EXPECT_TRUE(w().newProjectName->text().isEmpty());
    EXPECT_EQ(w().runningHours->text(), QStringLiteral("0"));
    EXPECT_EQ(w().runningMinutes->text(), QStringLiteral("0"));
    // Use becomes the default button, so the Return press below triggers it.
    EXPECT_TRUE(w().useProjectButton->isDefault());
    EXPECT_FALSE(w().addProjectButton->isDefault());

    // The new project is not current: the log and its total stay.
    EXPECT_EQ(t.projects().currentProject(), Report);
    EXPECT_EQ(t.logWindow().title(), QStringLiteral("Report Vellary Log"));
    EXPECT_EQ(t.logWindow().logList->listCount(), 1);
    // Report's 75 minutes show as 1 hour and 15 minutes.
    EXPECT_EQ(t.logWindow().runningMinutes->text(), QStringLiteral("15"));
    EXPECT_EQ(t.prefs().projectTotal(), 75);

    // Return now makes it current.
    w().userPressReturn();
    EXPECT_EQ(t.projects().currentProject(), QStringLiteral("Garden"));
    EXPECT_EQ(t.logWindow().logList->listCount(), 0);
    EXPECT_FALSE(w().useProjectButton->isDefault());
}

// A project listed again (the list restored from a backup, its line removed
// by hand) keeps the rows of its log on disk; a failed Add never removes
// such a log.
TEST_F(Projects, AddOfANameWhoseLogIsOnDiskKeepsItsRows)
{
    // The total of 40 is the 25-minute closed row plus the 15-minute manual row.
    const QByteArray alpha = "40\n1/2/13  9:00 AM\t1/2/13  9:25 AM\t25\tplans\n#1/3/13\t\t15\tcalls\n";
    const QString Alpha = QStringLiteral("Alpha");
    // The log exists on disk before its name is listed.
    t.givenLog(Alpha, alpha);

    // The project list cannot be saved (a folder in its place): nothing is
    // added, and the log stays.
    const QString path = t.platform.filePath(ProjectsFile);
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkdir(path));
    add(Alpha);
    // The folder is removed and the list file restored before Add is tried again.
    ASSERT_TRUE(QDir().rmdir(path));
    t.givenProjects("Report\nBudget\n");
    ASSERT_EQ(t.platform.messages.size(), 1);
    EXPECT_EQ(t.logFile(Alpha), alpha);
    EXPECT_EQ(t.projects().names(), (QStringList{Report, Budget}));

    t.platform.messages.clear();
    // Add is clicked without retyping, which works only because a failed save leaves "Alpha" in
    // the field, unlike the refusal above.
    w().addProjectButton->userClick();
    EXPECT_TRUE(t.platform.messages.isEmpty());
    EXPECT_EQ(projectsFile(), QByteArray("Report\nBudget\nAlpha\n"));
    EXPECT_EQ(t.logFile(Alpha), alpha);
    use(Alpha);
    // Use loads both rows already on disk, and the total comes from their first line.
    EXPECT_EQ(t.logWindow().logList->listCount(), 2);
    EXPECT_EQ(t.prefs().projectTotal(), 40);
}

// One refused name: a label for the trace, the text pasted as the name, and the one message
// expected.
struct UnsafeName
{
    const char *what;
    QString name;
    QString message;
};

TEST_F(Projects, NamesThatCannotNameALogFileAreRefusedBeforeAnythingChanges)
{
    const QString slash = QStringLiteral("A project name cannot contain \"/\".");
    const QString control =
        QStringLiteral("A project name cannot contain tabs, line breaks or other control characters.");
    const QString tooLong = QStringLiteral("That project name is too long.  Choose a shorter name.");
    // "vellarylog-" and ".txt" leave 240 bytes of a 255-byte file name.
    const std::vector<UnsafeName> cases{
        {"slash", QStringLiteral("a/b"), slash},
        {"parent folder", QStringLiteral("../vellaryprojects"), slash},
        {"tab", QStringLiteral("a\tb"), control},
        {"line break", QStringLiteral("a\nb"), control},
        {"escape",
         QStringLiteral("a\x1b"
                        "b"),
         control},
        {"delete",
         QStringLiteral("a\x7f"
                        "b"),
         control},
        {"241 bytes", QString(241, QLatin1Char('x')), tooLong},
        {"121 two-byte letters", QString(121, QChar(0xE9)), tooLong},
    };
    // The byte limit counts encoded bytes, not letters: 121 letters of two bytes each make 242
    // bytes, over 240, just as 241 single-byte letters do.
    for (const UnsafeName &c : cases) {
        SCOPED_TRACE(c.what);
        // Messages are cleared for each case, so each case expects exactly one message.
        t.platform.messages.clear();
        // Set as a paste would leave it: typing turns tabs into blanks.
        w().newProjectName->setText(c.name);
        w().addProjectButton->userClick();
        EXPECT_EQ(t.platform.messages, QStringList{c.message});
        expectProjectsUnchanged();
        // The four files written by SetUp (preferences, list and two logs) are all that remain: no
        // log is made for any refused name.
        EXPECT_EQ(QDir(t.platform.folder()).entryList(QDir::Files).size(), 4);
    }
}

TEST_F(Projects, LongestNameThatFitsAFileNameIsAddedClockedSavedAgainAndDeleted)
{
    // "vellarylog-" and ".txt" leave 240 bytes of a 255-byte file name; every
    // save of the log writes over a file of that longest name.
    const QString longest(240, QLatin1Char('x'));
    add(longest);
    EXPECT_EQ(t.logFile(longest), QByteArray("0\n"));
    // toLatin1 is exact here because the name is all "x".
    EXPECT_EQ(projectsFile(), QByteArray("Report\nBudget\n") + longest.toLatin1() + "\n");
    // Use is clicked without typing because Add leaves the new name showing in the chooser.
    w().useProjectButton->userClick();
    ASSERT_EQ(t.projects().currentProject(), longest);
    t.pick(headless::menu::Start);
    // Start writes the open row at once, with empty stop, minutes and notes.
    EXPECT_EQ(t.logFile(longest), QByteArray("0\n1/5/13  9:00 AM\t\t\t\n"));
    t.platform.advanceMinutes(20);
    t.pick(headless::menu::Stop);
    // Stop closes the row at 9:20 and sets the total line to 20.
    EXPECT_EQ(t.logFile(longest), QByteArray("20\n1/5/13  9:00 AM\t1/5/13  9:20 AM\t20\t\n"));
    // Editing the notes cell saves the log again.
    t.logWindow().logList->userEditCell(0, 3, QStringLiteral("long"));
    EXPECT_EQ(t.logFile(longest), QByteArray("20\n1/5/13  9:00 AM\t1/5/13  9:20 AM\t20\tlong\n"));
    // No message appeared, so each save succeeded under the longest name.
    EXPECT_TRUE(t.platform.messages.isEmpty()) << t.platform.messages.join(" | ").toStdString();

    // The Yes answer is queued before the click that asks the question.
    t.platform.answerYes();
    // The chooser still shows the longest name, so that project is the one deleted.
    w().deleteProjectButton->userClick();
    EXPECT_FALSE(t.platform.fileExists(vellary::ProjectList::logFileName(longest)));
    EXPECT_EQ(projectsFile(), QByteArray("Report\nBudget\n"));

    // One character more is refused before anything changes.
    add(longest + QLatin1Char('x'));
    EXPECT_EQ(t.platform.messages,
              QStringList{QStringLiteral("That project name is too long.  Choose a shorter name.")});
    EXPECT_EQ(projectsFile(), QByteArray("Report\nBudget\n"));
}

// Names that arrive through a hand-edited project list or preferences file,
// where Add's rule never saw them.
TEST(UnusableProjects, ANameFromTheFilesThatCannotNameALogIsShownToldOnceAndNeverUsed)
{
    TestApp t;
    const QString longName(241, QLatin1Char('x'));
    // The preferences name an unusable project as current.
    t.givenPrefs(headless::PrefsText().currentProject("a/b"));
    // The list holds a name with a slash, one with a tab and one 241 bytes long.
    t.givenProjects("Report\na/b\nc\td\n" + longName.toLatin1() + "\n");
    t.givenLog(Report, ReportLog);
    t.app.launch();

    // Builds the message expected for one unusable listed name.
    auto told = [](const QString &name, const char *why) {
        return QStringLiteral("Vellary cannot use the project \"%1\": %2. Quit Vellary and rename it in "
                              "\"vellaryprojects.txt\" to use it.")
            .arg(name, QString::fromLatin1(why));
    };
    const QStringList messages{
        told(QStringLiteral("a/b"), "its name contains \"/\""),
        told(QStringLiteral("c\u2409d"), "its name contains a tab, a line break or another control character"),
        told(longName, "its name is too long for a file name"),
    };
    // Listed and seen, each told once; none is the current project.
    EXPECT_EQ(t.projects().names(), (QStringList{Report, "a/b", "c\td", longName}));
    EXPECT_EQ(t.panel().projectChooser->rows(), (QStringList{Report, "a/b", "c\td", longName}));
    // The current project "a/b" is also listed, so it is reported only once, in list order.
    EXPECT_EQ(t.platform.messages, messages);
    EXPECT_TRUE(t.projects().currentProject().isEmpty());
    EXPECT_TRUE(t.panel().projectChooser->text().isEmpty());
    // The title keeps a blank where the empty project name goes.
    EXPECT_EQ(t.panel().title(), QStringLiteral(" Vellary"));
    EXPECT_EQ(t.panel().useProjectButton->caption(), QStringLiteral("Use"));

    // Use refuses each of them as a failed Use does.
    for (int row = 1; row <= 3; ++row) {
        t.platform.messages.clear();
        t.panel().projectChooser->userChoose(row);
        t.panel().useProjectButton->userClick();
        EXPECT_EQ(t.platform.messages, QStringList{messages[row - 1]});
        EXPECT_TRUE(t.projects().currentProject().isEmpty());
        EXPECT_TRUE(t.panel().projectChooser->text().isEmpty());
        EXPECT_EQ(t.panel().useProjectButton->caption(), QStringLiteral("Use"));
    }

    // The list file keeps them until the user renames them.
    t.platform.messages.clear();
    // Row 0, Report, can be used.
    t.panel().projectChooser->userChoose(0);
    t.panel().useProjectButton->userClick();
    EXPECT_EQ(t.projects().currentProject(), Report);
    t.panel().saveAndQuit();
    EXPECT_TRUE(t.platform.readFile(QStringLiteral("vellary.txt")).contains("\n#MyProject Report\n"));
    // The list file still holds every unusable name as it was.
    EXPECT_EQ(t.platform.readFile(ProjectsFile), "Report\na/b\nc\td\n" + longName.toLatin1() + "\n");
    EXPECT_TRUE(t.platform.messages.isEmpty());
}

TEST(UnusableProjects, AnUnlistedCurrentProjectThatCannotNameALogIsToldAndDropped)
{
    TestApp t;
    // The current project named in the preferences is not in the list.
    t.givenPrefs(headless::PrefsText().currentProject("../Report"));
    t.givenProjects("Report\n");
    t.givenLog(Report, ReportLog);
    t.app.launch();
    // An unlisted current project gets a different message, one that names "vellary.txt".
    EXPECT_EQ(t.platform.messages,
              QStringList{QStringLiteral("Vellary cannot use the project \"../Report\" named in \"vellary.txt\": its "
                                         "name contains \"/\". Choose a project and click Use.")});
    EXPECT_TRUE(t.projects().currentProject().isEmpty());
    EXPECT_TRUE(t.panel().projectChooser->text().isEmpty());
    // Rows clocked now stay in the list only, as with no current project.
    t.pick(headless::menu::Start);
    // Start with no current project writes to no log, so Report's log stays as it was.
    EXPECT_EQ(t.logFile(Report), QByteArray(ReportLog));
}

// Moves the data folder aside and puts a regular file in its place, so that
// no file can be written there, even by root; undone on destruction.
class FolderBlocked
{
public:
    // ok_ is true only if the folder was moved and the blocking file was created; if the move
    // fails, the open is never tried.
    explicit FolderBlocked(const QString &folder) : folder_(folder), aside_(folder + QStringLiteral(".aside"))
    {
        ok_ = QDir().rename(folder_, aside_);
        QFile blocker(folder_);
        ok_ = ok_ && blocker.open(QIODevice::WriteOnly);
    }
    // The blocker is removed first, since the folder cannot be renamed back while a file holds its
    // path.
    ~FolderBlocked()
    {
        QFile::remove(folder_);
        QDir().rename(aside_, folder_);
    }
    // Copying is not allowed, so the folder is restored only once.
    FolderBlocked(const FolderBlocked &) = delete;
    FolderBlocked &operator=(const FolderBlocked &) = delete;
    bool ok() const { return ok_; }

private:
    QString folder_, aside_;
    bool ok_ = false;
};

TEST_F(Projects, AddWhoseLogCannotBeWrittenAddsNothing)
{
    {
        // The inner scope restores the folder before the checks below read the files.
        FolderBlocked blocked(t.platform.folder());
        ASSERT_TRUE(blocked.ok());
        add(QStringLiteral("Garden"));
    }
    ASSERT_EQ(t.platform.messages.size(), 1);
    // The message names the log file that could not be written.
    EXPECT_TRUE(t.platform.messages[0].contains(QStringLiteral("vellarylog-Garden.txt")));
    expectProjectsUnchanged();
    EXPECT_FALSE(t.platform.fileExists(vellary::ProjectList::logFileName(QStringLiteral("Garden"))));
    // After the failure the chooser goes back to the current project, Report.
    EXPECT_EQ(w().projectChooser->text(), Report);
    EXPECT_FALSE(w().useProjectButton->isDefault());

    // Once the folder can be written again, the same name is added once.
    t.platform.messages.clear();
    // "Garden" is still in the field, so clicking again retries the same name.
    w().addProjectButton->userClick();
    EXPECT_TRUE(t.platform.messages.isEmpty());
    EXPECT_EQ(t.projects().names(), (QStringList{Report, Budget, QStringLiteral("Garden")}));
    EXPECT_EQ(projectsFile(), QByteArray("Report\nBudget\nGarden\n"));
}

TEST_F(Projects, AddWhoseProjectListCannotBeWrittenAddsNothing)
{
    // A folder where the project list should be: the list cannot be replaced.
    const QString path = t.platform.filePath(ProjectsFile);
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkdir(path));
    add(QStringLiteral("Garden"));
    ASSERT_TRUE(QDir().rmdir(path));
    t.givenProjects("Report\nBudget\n");

    ASSERT_EQ(t.platform.messages.size(), 1);
    // The message names the project list file.
    EXPECT_TRUE(t.platform.messages[0].contains(ProjectsFile));
    expectProjectsUnchanged();
    EXPECT_FALSE(w().useProjectButton->isDefault());

    t.platform.messages.clear();
    w().addProjectButton->userClick();
    EXPECT_TRUE(t.platform.messages.isEmpty());
    EXPECT_EQ(t.projects().names(), (QStringList{Report, Budget, QStringLiteral("Garden")}));
}

// ---------------------------------------------------------------- Use

TEST_F(Projects, CaptionReadsUsingExactlyWhileTheComboShowsTheCurrentProject)
{
    // At launch the chooser shows the current project, so the caption reads "Using".
    EXPECT_EQ(w().projectChooser->text(), Report);
    EXPECT_EQ(w().useProjectButton->caption(), QStringLiteral("Using"));
    // A whole name in any letter case gives "Using"; a part of the name, another name or an empty
    // text gives "Use".
    const std::vector<std::pair<QString, const char *>> typed{
        {Budget, "Use"}, {QStringLiteral("rEPORT"), "Using"}, {QStringLiteral("Repor"), "Use"}, {QString(), "Use"}};
    for (const auto &[text, caption] : typed) {
        w().projectChooser->userType(text);
        EXPECT_EQ(w().useProjectButton->caption(), QString::fromLatin1(caption)) << text.toStdString();
    }
    // Choosing row 0 from the list shows Report again.
    w().projectChooser->userChoose(0);
    EXPECT_EQ(w().useProjectButton->caption(), QStringLiteral("Using"));
    // After a choice, focus moves to focusTaker.
    EXPECT_TRUE(w().focusTaker->hasFocus());
}

TEST_F(Projects, UseWhileTheCaptionReadsUsingDoesNothing)
{
    // The row is changed only in memory, so a reload from disk would lose the change.
    t.projectLog().setCell(0, 3, QStringLiteral("changed in memory"));
    w().useProjectButton->userClick();
    EXPECT_TRUE(t.platform.messages.isEmpty());
    EXPECT_EQ(t.logWindow().logList->cell(0, 3), QStringLiteral("changed in memory"));
}

TEST_F(Projects, UseOfAnUnlistedNameIsRefused)
{
    // The clock is started first, to show that a refused Use leaves it running.
    t.pick(QStringLiteral("    Start Clock"));
    use(QStringLiteral("Garden"));
    EXPECT_EQ(t.platform.messages, QStringList{QStringLiteral("That is not a valid project name!")});
    // A refused Use clears the chooser's text.
    EXPECT_TRUE(w().projectChooser->text().isEmpty());
    EXPECT_EQ(w().useProjectButton->caption(), QStringLiteral("Use"));
    EXPECT_EQ(t.projects().currentProject(), Report);
    // Two rows: the closed row and the open row that Start added.
    EXPECT_EQ(t.logWindow().logList->listCount(), 2);
    EXPECT_EQ(t.clock().clockTick().mode(), Timer::Mode::Repeating);
    EXPECT_EQ(t.app.core().statusTitle().state(), QStringLiteral("Running"));
}

TEST_F(Projects, UseMakesTheProjectCurrentAndLoadsItsLog)
{
    // This call only makes Use the default, so the test can check that Use takes the default away.
    add(QStringLiteral("Garden")); // makes Use the default button
    use(Budget);
    EXPECT_TRUE(t.platform.messages.isEmpty());
    EXPECT_EQ(t.projects().currentProject(), Budget);
    EXPECT_EQ(w().useProjectButton->caption(), QStringLiteral("Using"));
    EXPECT_FALSE(w().useProjectButton->isDefault());
    EXPECT_EQ(w().title(), QStringLiteral("Budget Vellary"));
    EXPECT_EQ(t.logWindow().title(), QStringLiteral("Budget Vellary Log"));
    ASSERT_EQ(t.logWindow().logList->listCount(), 1);
    EXPECT_EQ(t.logWindow().logList->cell(0, 3), QStringLiteral("sums"));
    EXPECT_EQ(t.prefs().projectTotal(), 30);
    // The control panel and the log window both show Budget's 30 minutes.
    for (kit::TextField *f : {w().runningMinutes, t.logWindow().runningMinutes})
        EXPECT_EQ(f->text(), QStringLiteral("30"));
    // Budget's log ends in a closed row, so the status reads "Stopped".
    EXPECT_EQ(t.app.core().statusTitle().state(), QStringLiteral("Stopped"));
}

TEST_F(Projects, UseOfANameTypedInOtherLetterCaseTakesTheListedSpelling)
{
    // Names match in any letter case, file names do not: the listed spelling
    // names the log, the titles and the current project of the next launch.
    use(QStringLiteral("bUdGeT"));
    EXPECT_TRUE(t.platform.messages.isEmpty());
    EXPECT_EQ(t.projects().currentProject(), Budget);
    EXPECT_EQ(w().projectChooser->text(), Budget);
    EXPECT_EQ(w().useProjectButton->caption(), QStringLiteral("Using"));
    EXPECT_EQ(w().title(), QStringLiteral("Budget Vellary"));
    EXPECT_EQ(t.logWindow().title(), QStringLiteral("Budget Vellary Log"));
    ASSERT_EQ(t.logWindow().logList->listCount(), 1);
    EXPECT_EQ(t.logWindow().logList->cell(0, 3), QStringLiteral("sums"));
    EXPECT_EQ(t.prefs().projectTotal(), 30);

    t.pick(headless::menu::Start);
    // The open row goes to the file under the listed spelling, and no file is made under the typed
    // one.
    EXPECT_EQ(t.logFile(Budget), QByteArray(BudgetLog) + "1/5/13  9:00 AM\t\t\t\n");
    EXPECT_EQ(QDir(t.platform.folder()).entryList({QStringLiteral("vellarylog-*")}, QDir::Files),
              (QStringList{QStringLiteral("vellarylog-Budget.txt"), QStringLiteral("vellarylog-Report.txt")}));

    // The combo box showing the current project in other letter case still
    // saves the listed spelling.
    w().projectChooser->userType(QStringLiteral("BUDGET"));
    EXPECT_EQ(w().useProjectButton->caption(), QStringLiteral("Using"));
    w().saveAndQuit();
    EXPECT_TRUE(t.platform.readFile(QStringLiteral("vellary.txt")).contains("\n#MyProject Budget\n"));
}

TEST_F(Projects, AProjectPickedInTheChooserWithoutUseIsTheNextLaunchsProject)
{
    // The settings record the project that the chooser shows at quit, used
    // or not: it is the one the next launch makes current.
    use(Budget);
    // The chooser shows Report, but Budget stays current because Use was not clicked.
    w().projectChooser->userChoose(0);
    EXPECT_EQ(t.projects().currentProject(), Budget);
    w().saveAndQuit();
    EXPECT_TRUE(t.platform.readFile(QStringLiteral("vellary.txt")).contains("\n#MyProject Report\n"));
}

TEST_F(Projects, SwitchingNeverClosesTheOtherProjectsClock)
{
    // Report's clock starts at 9:00; Budget's log ends in a row left open at 8:00.
    t.givenLog(Budget, "30\n1/3/13  1:00 PM\t1/3/13  1:30 PM\t30\tsums\n1/5/13  8:00 AM\t\t\t\n");
    t.pick(QStringLiteral("    Start Clock"));
    const QByteArray reportRunning = t.logFile(Report);
    // Start writes Report's open row at 9:00.
    ASSERT_TRUE(reportRunning.endsWith("1/5/13  9:00 AM\t\t\t\n"));

    t.platform.advanceMinutes(10);
    use(Budget);
    // At 9:10 the switch leaves Report's open row untouched.
    EXPECT_EQ(t.logFile(Report), reportRunning);
    // Budget's log ends in an open row, so Budget shows as running.
    EXPECT_EQ(t.app.core().statusTitle().state(), QStringLiteral("Running"));
    EXPECT_EQ(t.clock().clockTick().mode(), Timer::Mode::Repeating);
    EXPECT_EQ(w().runningLabel->text(), QStringLiteral("Running"));
    // The break reminder is armed afresh.
    EXPECT_EQ(t.platform.virtualTimers().remaining(t.clock().breakReminder()), 45 * 60 * 1000);
    // Advancing 6 seconds lets the repeating tick run before the total is read.
    t.platform.advanceSeconds(6);
    // Budget's open row, from 8:00 to 9:10, adds 70 minutes to its closed 30.
    EXPECT_EQ(t.prefs().projectTotal(), 30 + 70);

    t.platform.advanceMinutes(10);
    use(Report);
    EXPECT_EQ(t.app.core().statusTitle().state(), QStringLiteral("Running"));
    EXPECT_TRUE(t.logFile(Budget).endsWith("1/5/13  8:00 AM\t\t\t\n"));
    t.platform.advanceSeconds(6);
    // At 9:20, Report's row opened at 9:00 adds 20 minutes to its 75, making 95, shown as 1 hour
    // and 35 minutes.
    EXPECT_EQ(t.prefs().projectTotal(), 75 + 20);
    for (kit::TextField *f : {w().runningHours, t.logWindow().runningHours})
        EXPECT_EQ(f->text(), QStringLiteral("1"));
    for (kit::TextField *f : {w().runningMinutes, t.logWindow().runningMinutes})
        EXPECT_EQ(f->text(), QStringLiteral("35"));
}

TEST_F(Projects, UseOfAStoppedProjectWhileAnotherClockRunsStopsOnlyTheDisplay)
{
    // Report's clock starts at 9:00 and has run 15 minutes when Budget, whose last row is closed,
    // is used.
    t.pick(QStringLiteral("    Start Clock"));
    t.platform.advanceMinutes(15);
    use(Budget);
    EXPECT_EQ(t.app.core().statusTitle().state(), QStringLiteral("Stopped"));
    EXPECT_EQ(t.clock().clockTick().mode(), Timer::Mode::Off);
    EXPECT_EQ(t.clock().breakReminder().mode(), Timer::Mode::Off);
    EXPECT_TRUE(w().runningLabel->text().isEmpty());
    // Report's row stays open on disk while Budget shows as stopped.
    EXPECT_TRUE(t.logFile(Report).endsWith("1/5/13  9:00 AM\t\t\t\n"));

    t.platform.advanceMinutes(15);
    use(Report);
    t.platform.advanceSeconds(6);
    // Back on Report at 9:30, its open row counts 30 minutes on top of 75.
    EXPECT_EQ(t.prefs().projectTotal(), 75 + 30);
    t.pick(QStringLiteral("    Stop Clock"));
    // Stop closes the row that was opened before the switches.
    EXPECT_TRUE(t.logFile(Report).endsWith("1/5/13  9:00 AM\t1/5/13  9:30 AM\t30\t\n"));
}

// ---------------------------------------------------------------- Delete

TEST_F(Projects, DeleteAnsweredNoChangesNothing)
{
    // Row 1 is Budget, which is not the current project.
    w().projectChooser->userChoose(1);
    t.platform.answerNo();
    w().deleteProjectButton->userClick();
    // The question names the project the chooser shows.
    EXPECT_EQ(t.platform.questions, QStringList{QStringLiteral("OK to delete Project Budget?")});
    expectProjectsUnchanged();
    // Report is still current, since the title is unchanged.
    EXPECT_EQ(w().title(), QStringLiteral("Report Vellary"));
    EXPECT_EQ(w().projectChooser->text(), Budget);
}

TEST_F(Projects, DeleteWithAnEmptyComboTextAsksNothing)
{
    // With an empty name the delete is dropped before any question is asked.
    w().projectChooser->userType(QString());
    w().deleteProjectButton->userClick();
    EXPECT_TRUE(t.platform.questions.isEmpty());
    expectProjectsUnchanged();
}

TEST_F(Projects, DeleteOfAnotherProjectLeavesNoCurrentProject)
{
    t.pick(QStringLiteral("Show Log"));
    // Show Log has put the log window at top 70.
    ASSERT_EQ(t.logWindow().top(), 70);
    w().projectChooser->userChoose(1);
    t.platform.answerYes();
    w().deleteProjectButton->userClick();

    // After this delete the title has no leading blank, unlike the launch with no current project.
    EXPECT_EQ(w().title(), QStringLiteral("Vellary"));
    EXPECT_FALSE(t.platform.fileExists(vellary::ProjectList::logFileName(Budget)));
    EXPECT_EQ(t.logFile(Report), QByteArray(ReportLog));
    EXPECT_EQ(t.projects().names(), QStringList{Report});
    EXPECT_EQ(w().projectChooser->rows(), QStringList{Report});
    EXPECT_EQ(projectsFile(), QByteArray("Report\n"));
    // Deleting a project that is not current still leaves no current project.
    EXPECT_TRUE(t.projects().currentProject().isEmpty());
    EXPECT_EQ(w().useProjectButton->caption(), QStringLiteral("Use"));
    // The log window is moved to top -1000.
    EXPECT_EQ(t.logWindow().top(), -1000);
    EXPECT_EQ(w().runningHours->text(), QStringLiteral("0"));
    EXPECT_EQ(w().runningMinutes->text(), QStringLiteral("0"));
    // The chooser shows the only name left, which is not current, so the caption reads "Use".
    EXPECT_EQ(w().projectChooser->text(), Report);
    EXPECT_TRUE(w().isShown());
    // The log list is not touched.
    EXPECT_EQ(t.logWindow().logList->listCount(), 1);

    // With no current project Show Log refuses, and Use makes one current.
    t.pick(QStringLiteral("Show Log"));
    EXPECT_EQ(t.platform.messages, QStringList{QStringLiteral("First, choose a project!")});
    // The chooser already shows Report, so clicking Use makes it current.
    w().useProjectButton->userClick();
    EXPECT_EQ(t.projects().currentProject(), Report);
}

// Deleting another project leaves no project current; the clock that runs
// in Report's log is still stopped there, and found stopped at the next
// launch.
TEST_F(Projects, StopAfterDeletingAnotherProjectClosesTheRunningRow)
{
    // Report's row opens at 9:00, and Budget is deleted at 9:29.
    t.pick(QStringLiteral("    Start Clock"));
    t.platform.advanceMinutes(29);
    w().projectChooser->userChoose(1);
    t.platform.answerYes();
    w().deleteProjectButton->userClick();
    ASSERT_TRUE(t.projects().currentProject().isEmpty());
    ASSERT_FALSE(t.platform.fileExists(vellary::ProjectList::logFileName(Budget)));

    t.pick(QStringLiteral("    Stop Clock"));
    // Stop still closes Report's open row: 75 + 29 gives a total of 104.
    EXPECT_EQ(t.logFile(Report), "104\n1/4/13  9:00 AM\t1/4/13  10:15 AM\t75\tdrafts\n"
                                 "1/5/13  9:00 AM\t1/5/13  9:29 AM\t29\t\n");
    // No log file is made for the empty project name.
    EXPECT_FALSE(t.platform.fileExists(vellary::ProjectList::logFileName(QString())));
    t.panel().userClose();

    // A second app starts at 10:00 on the same folder; Report becomes current because the chooser
    // showed it when the first app closed.
    TestApp again(QDateTime(QDate(2013, 1, 5), QTime(10, 0, 0)));
    again.platform.setFolder(t.platform.folder());
    again.app.launch();
    EXPECT_EQ(again.projects().currentProject(), Report);
    // The row was closed by Stop, so the clock is not running after the relaunch.
    EXPECT_FALSE(again.clock().running());
    EXPECT_EQ(again.prefs().projectTotal(), 104);
}

TEST_F(Projects, DeleteOfTheLastProjectEmptiesTheListsAndAsksForANewName)
{
    // Budget goes first, so the second delete removes the current project.
    for (const QString &name : {Budget, Report}) {
        w().projectChooser->userType(name);
        t.platform.answerYes();
        w().deleteProjectButton->userClick();
    }
    EXPECT_TRUE(t.projects().names().isEmpty());
    EXPECT_EQ(w().projectChooser->rowCount(), 0);
    EXPECT_EQ(projectsFile(), QByteArray());
    // The list file remains but is empty.
    EXPECT_TRUE(t.platform.fileExists(ProjectsFile));
    EXPECT_FALSE(t.platform.fileExists(vellary::ProjectList::logFileName(Report)));
    EXPECT_FALSE(t.platform.fileExists(vellary::ProjectList::logFileName(Budget)));
    // Focus goes to the new-name field so a project can be added.
    EXPECT_TRUE(w().newProjectName->hasFocus());
    EXPECT_TRUE(t.projects().currentProject().isEmpty());
}

TEST_F(Projects, DeleteOfAnUnlistedTypedNameDeletesItsLogFile)
{
    // Old's log is on disk but Old is not listed.
    t.givenLog(QStringLiteral("Old"), "5\n1/1/13  1:00 PM\t1/1/13  1:05 PM\t5\t\n");
    w().projectChooser->userType(QStringLiteral("Old"));
    t.platform.answerYes();
    w().deleteProjectButton->userClick();
    EXPECT_EQ(t.platform.questions, QStringList{QStringLiteral("OK to delete Project Old?")});
    EXPECT_FALSE(t.platform.fileExists(vellary::ProjectList::logFileName(QStringLiteral("Old"))));
    EXPECT_EQ(t.projects().names(), (QStringList{Report, Budget}));
    EXPECT_EQ(projectsFile(), QByteArray("Report\nBudget\n"));
    EXPECT_EQ(t.logFile(Report), QByteArray(ReportLog));
    // Even deleting an unlisted name leaves no current project.
    EXPECT_TRUE(t.projects().currentProject().isEmpty());
    EXPECT_EQ(w().projectChooser->text(), Report);
}

TEST_F(Projects, DeleteOfANameTypedInOtherLetterCaseDeletesTheListedProject)
{
    // The question and the deleted file use the listed spelling, "Budget".
    w().projectChooser->userType(QStringLiteral("bUdGeT"));
    t.platform.answerYes();
    w().deleteProjectButton->userClick();
    EXPECT_EQ(t.platform.questions, QStringList{QStringLiteral("OK to delete Project Budget?")});
    EXPECT_FALSE(t.platform.fileExists(vellary::ProjectList::logFileName(Budget)));
    EXPECT_EQ(t.projects().names(), QStringList{Report});
    EXPECT_EQ(projectsFile(), QByteArray("Report\n"));
    EXPECT_EQ(t.logFile(Report), QByteArray(ReportLog));
}

TEST_F(Projects, DeleteOfAnUnsafeTypedNameTouchesNoOtherFile)
{
    // The typed name holds slashes and parent-folder steps.
    w().projectChooser->userType(QStringLiteral("x/../../vellaryprojects"));
    t.platform.answerYes();
    w().deleteProjectButton->userClick();
    EXPECT_EQ(projectsFile(), QByteArray("Report\nBudget\n"));
    EXPECT_EQ(t.logFile(Report), QByteArray(ReportLog));
    // Every file is left as it was.
    EXPECT_EQ(t.logFile(Budget), QByteArray(BudgetLog));
}

TEST_F(Projects, DeleteWhileTheClockRunsKeepsItRunning)
{
    // Report's row opens at 9:00, and Report, the current project, is deleted at 9:10.
    t.pick(QStringLiteral("    Start Clock"));
    t.platform.advanceMinutes(10);
    w().projectChooser->userType(Report);
    t.platform.answerYes();
    w().deleteProjectButton->userClick();

    EXPECT_EQ(t.app.core().statusTitle().state(), QStringLiteral("Running"));
    EXPECT_EQ(t.clock().clockTick().mode(), Timer::Mode::Repeating);
    EXPECT_EQ(w().runningLabel->text(), QStringLiteral("Running"));
    // The list keeps the closed row and the open row.
    EXPECT_EQ(t.logWindow().logList->listCount(), 2);
    // Right after the delete the display reads 0 minutes.
    EXPECT_EQ(w().runningMinutes->text(), QStringLiteral("0"));
    t.platform.advanceSeconds(6);
    // The next tick counts the rows still in the list: 75 plus 10 open minutes make 85, shown as 1
    // hour and 25 minutes.
    EXPECT_EQ(w().runningHours->text(), QStringLiteral("1"));
    EXPECT_EQ(w().runningMinutes->text(), QStringLiteral("25"));

    // Stopping writes no log file: there is no current project.
    t.pick(QStringLiteral("    Stop Clock"));
    EXPECT_EQ(t.app.core().statusTitle().state(), QStringLiteral("Stopped"));
    // Report's log was deleted, and Stop writes no file in its place.
    EXPECT_FALSE(t.platform.fileExists(vellary::ProjectList::logFileName(Report)));
    EXPECT_FALSE(t.platform.fileExists(vellary::ProjectList::logFileName(QString())));
}

} // namespace
