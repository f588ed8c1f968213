// Editing the log in the log window: cells in place, rows added by hand,
// deleting a row, clearing the log, the note field and Hide Log.

#include "prefs_text.h"
#include "test_app.h"

namespace {

using headless::TestApp;
using kit::Timer;

// The project every test here works on; its name also picks the log file.
const QString Report = QStringLiteral("Report");

constexpr char TwoRows[] = "105\n"
                           "1/4/13  9:00 AM\t1/4/13  10:15 AM\t75\tdrafts\n"
                           "#1/3/13\t\t30\tby hand\n";

// "Report" current with two rows (75 and 30 minutes), the clock stopped.
class LogEditing : public ::testing::Test
{
protected:
    // Each test starts from a fresh app holding the two-row log, with the clock stopped.
    void SetUp() override { t.launchWith(TwoRows); }

    vellary::LogWindow &logWindow() { return t.logWindow(); }
    // Dereferenced without a check; the list exists once SetUp has launched the app.
    kit::ListBox &list() { return *t.logWindow().logList; }
    QByteArray file() const { return t.logFile(Report); }
    // Splits the log file into lines and drops the empty piece after the final newline. Index 0 is
    // then the total line and rows start at index 1.
    QList<QByteArray> fileLines() const
    {
        QList<QByteArray> lines = file().split('\n');
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }
    // Only types into the four fields; nothing is added until a test clicks Add or presses Return.
    void fill(const QString &date, const QString &hours, const QString &minutes, const QString &note)
    {
        logWindow().entryDate->userType(date);
        logWindow().entryHours->userType(hours);
        logWindow().entryMinutes->userType(minutes);
        logWindow().entryNote->userType(note);
    }
    // The running time as the four fields show it, hours then minutes.
    void expectRunningTime(const char *hours, const char *minutes)
    {
        EXPECT_EQ(logWindow().runningHours->text(), QString::fromLatin1(hours));
        EXPECT_EQ(t.panel().runningHours->text(), QString::fromLatin1(hours));
        EXPECT_EQ(logWindow().runningMinutes->text(), QString::fromLatin1(minutes));
        EXPECT_EQ(t.panel().runningMinutes->text(), QString::fromLatin1(minutes));
    }

    TestApp t;
};

// ---------------------------------------------------------------- in place

TEST_F(LogEditing, LongNoteIsCutTo57CharactersInTheListAndTheFile)
{
    // Sixty characters, three over the 57 a note may hold.
    const QString note = QStringLiteral("0123456789").repeated(6);
    list().userEditCell(0, 3, note);
    EXPECT_EQ(list().cell(0, 3), note.left(57));
    // The file holds the same 57-character cut as the list.
    EXPECT_EQ(fileLines().value(1), "1/4/13  9:00 AM\t1/4/13  10:15 AM\t75\t" + note.left(57).toLatin1());
}

// Each case leaves the cell as it was, and the file stays byte for byte the TwoRows text.
TEST_F(LogEditing, AnEditThatLeavesTheCellAsItWasSavesNothing)
{
    // Written by code and not saved: any save would change the file.
    const QString sixty = QStringLiteral("0123456789").repeated(6);
    const QString fiftySeven = sixty.left(57);
    // Row 0's note is exactly 57 characters; row 1's is 60, longer than an edit could leave it.
    t.projectLog().setCell(0, 3, fiftySeven);
    t.projectLog().setCell(1, 3, sixty);
    struct Case
    {
        const char *what;
        int row, column;
        QString typed;
    };
    // In the second case, cutting the typed text back to 57 gives the old note. In the third, the
    // 60 characters typed match the cell exactly and are not cut.
    const Case cases[] = {
        {"the minutes typed again", 0, 2, QStringLiteral("75")},
        {"a note of 57 characters, more typed after it", 0, 3, fiftySeven + QStringLiteral("more")},
        {"a note of 60 characters given back whole", 1, 3, sixty},
    };
    for (const Case &c : cases) {
        const QString before = list().cell(c.row, c.column);
        list().userEditCell(c.row, c.column, c.typed);
        EXPECT_EQ(list().cell(c.row, c.column), before) << c.what;
        EXPECT_EQ(file(), QByteArray(TwoRows)) << c.what;
    }
}

TEST_F(LogEditing, NoteOf57CharactersEndingInAWideCharacterIsKeptWhole)
{
    // 56 letters and one character outside the basic plane: 57 characters.
    const QString note = QString(56, QLatin1Char('a')) + QString::fromUtf8("\xF0\x9F\x93\x9D");
    list().userEditCell(0, 3, note);
    EXPECT_EQ(list().cell(0, 3), note);
    // The note is written to the file as UTF-8.
    EXPECT_EQ(fileLines().value(1), "1/4/13  9:00 AM\t1/4/13  10:15 AM\t75\t" + note.toUtf8());

    // One more character: the wide one is the 57th and stays whole.
    list().userEditCell(1, 3, note + QLatin1Char('b'));
    EXPECT_EQ(list().cell(1, 3), note);
}

TEST_F(LogEditing, MinutesEditRetotalsAndSaves)
{
    // Row 1 goes from 30 to 50, so the total is 75 + 50 = 125, shown as 2 hours 5 minutes.
    list().userEditCell(1, 2, QStringLiteral("50"));
    EXPECT_EQ(t.prefs().projectTotal(), 125);
    expectRunningTime("2", "5");
    EXPECT_EQ(file(), QByteArray("125\n1/4/13  9:00 AM\t1/4/13  10:15 AM\t75\tdrafts\n#1/3/13\t\t50\tby hand\n"));

    // Any text is taken and counts by its leading number.
    list().userEditCell(1, 2, QStringLiteral("-200 oops"));
    EXPECT_EQ(t.prefs().projectTotal(), -125);
    expectRunningTime("-2", "-5");
    EXPECT_TRUE(file().startsWith("-125\n"));
}

TEST_F(LogEditing, MinutesEditWhileTheClockRunsCountsAtOnce)
{
    // After ten running minutes the total is 105 + 10 = 115.
    t.pick(QStringLiteral("    Start Clock"));
    t.platform.advanceMinutes(10);
    ASSERT_EQ(t.prefs().projectTotal(), 115);

    // Setting row 1 to 0 leaves 75 + 0 = 75 for now.
    list().userEditCell(1, 2, QStringLiteral("0"));
    // The open row's elapsed minutes wait for the next tick.
    EXPECT_EQ(t.prefs().projectTotal(), 75);
    expectRunningTime("1", "15");
    EXPECT_EQ(fileLines().value(2), "#1/3/13\t\t0\tby hand");
    EXPECT_EQ(fileLines().value(3), "1/5/13  9:00 AM\t\t\t");
    // Within six seconds the tick adds the open row's 10 elapsed minutes back, giving 85.
    t.platform.advanceSeconds(6);
    EXPECT_EQ(t.prefs().projectTotal(), 85);
    EXPECT_EQ(t.clock().clockTick().mode(), Timer::Mode::Repeating);
}

TEST_F(LogEditing, EditingTheOpenRowsMinutesClosesItForTheTickAndTheNextLaunch)
{
    t.pick(QStringLiteral("    Start Clock"));
    t.platform.advanceMinutes(10);
    // Row 2 is the open row Start Clock added. Giving it 5 minutes makes the total 75 + 30 + 5 =
    // 110.
    list().userEditCell(2, 2, QStringLiteral("5"));
    EXPECT_EQ(t.prefs().projectTotal(), 110);

    // The tick no longer adds elapsed time, though the clock still runs.
    t.platform.advanceMinutes(5);
    EXPECT_EQ(t.prefs().projectTotal(), 110);
    expectRunningTime("1", "50");
    EXPECT_EQ(t.clock().clockTick().mode(), Timer::Mode::Repeating);
    EXPECT_EQ(t.app.core().statusTitle().text(), QStringLiteral("\u25C9Running"));

    // A second app at 11:00 on the same day uses the first one's folder, so it reads the file the
    // edit saved.
    TestApp next(QDateTime(QDate(2013, 1, 5), QTime(11, 0, 0)));
    next.platform.setFolder(t.platform.folder());
    next.app.launch();
    // The saved row now carries minutes, so this launch reads the log as stopped, with a total of
    // 110.
    EXPECT_EQ(next.app.core().statusTitle().text(), QStringLiteral("\u25C9Stopped"));
    EXPECT_EQ(next.clock().clockTick().mode(), Timer::Mode::Off);
    EXPECT_EQ(next.prefs().projectTotal(), 110);
}

TEST_F(LogEditing, TabsAndLineBreaksNeverReachTheFile)
{
    // Typed into a cell: the editor turns them into blanks.
    list().userEditCell(0, 3, QStringLiteral("one\ttwo\nthree"));
    EXPECT_EQ(list().cell(0, 3), QStringLiteral("one two three"));
    // Typed into the note field.
    fill(QStringLiteral("1/5/13"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("a\tb\r\nc"));
    // Each tab, CR and LF becomes one blank, so "\r\n" gives two blanks: "a b  c".
    EXPECT_EQ(logWindow().entryNote->text(), QStringLiteral("a b  c"));
    logWindow().addRowButton->userClick();
    // Put into a cell by code: the writer writes blanks.
    t.projectLog().setCell(1, 3, QStringLiteral("x\ty\nz"));
    t.projectLog().setCell(1, 0, QStringLiteral("1/3/13\t"));
    // This edit saves the file, writing the rows that were set by code as well.
    list().userEditCell(0, 2, QStringLiteral("80"));

    const QList<QByteArray> lines = fileLines();
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[1], "1/4/13  9:00 AM\t1/4/13  10:15 AM\t80\tone two three");
    // The tab typed at the end of the date became a blank.
    EXPECT_EQ(lines[2], "#1/3/13 \t\t30\tx y z");
    EXPECT_EQ(lines[3], "#1/5/13\t\t60\ta b  c");
    // Every row line keeps exactly three tabs, the separators between its four columns.
    for (const QByteArray &line : lines.mid(1))
        EXPECT_EQ(line.count('\t'), 3) << line.toStdString();
}

// ---------------------------------------------------------------- add by hand

struct DateCase
{
    const char *typed;
    const char *taken; // nullptr: refused
};

// Taken: month and day lose leading zeros (05/07 to 5/7), a one-digit year gets a leading zero (3
// to 03), day 31 is taken in February, and trailing text is kept. Refused: no second slash, month
// 0 or 13, day 0 or 32, year 100 or negative, or an empty month.
TEST(AddRowDates, TakenAndRefusedDates)
{
    const std::vector<DateCase> cases{
        {"5/12/13", "5/12/13"},  {"05/07/13", "5/7/13"},     {"12/25/3", "12/25/03"},  {"5/12/", "5/12/"},
        {"2/31/13", "2/31/13"},  {"1/2/13abc", "1/2/13abc"}, {"10/10/99", "10/10/99"}, {"1.5/2/13", "1.5/2/13"},
        {"12/31/0", "12/31/00"}, {"512", nullptr},           {"5/12", nullptr},        {"13/1/13", nullptr},
        {"0/5/13", nullptr},     {"5/0/13", nullptr},        {"5/32/13", nullptr},     {"5/12/100", nullptr},
        {"/5/13", nullptr},      {"5/12/-1", nullptr},
    };
    const QString refusal = QStringLiteral("Enter the date in the form of M/D/YY");
    for (const DateCase &c : cases) {
        SCOPED_TRACE(c.typed);
        TestApp t;
        t.launchWith("0\n");
        vellary::LogWindow &log = t.logWindow();
        log.entryDate->userType(QString::fromLatin1(c.typed));
        log.entryHours->userType(QStringLiteral("1"));
        log.entryMinutes->userType(QStringLiteral("0"));
        log.entryNote->userType(QStringLiteral("n"));
        log.addRowButton->userClick();
        if (c.taken) {
            EXPECT_TRUE(t.platform.messages.isEmpty());
            ASSERT_EQ(log.logList->listCount(), 1);
            EXPECT_EQ(log.logList->cell(0, 0), QString::fromLatin1(c.taken));
            // One hour and no minutes makes 60, and the new row is the log's only one, so the
            // total is also 60.
            EXPECT_EQ(t.logFile(Report), "60\n#" + QByteArray(c.taken) + "\t\t60\tn\n");
        } else {
            // A refused date is emptied and takes the focus; hours typed earlier stay in place.
            EXPECT_EQ(t.platform.messages, QStringList{refusal});
            EXPECT_EQ(log.logList->listCount(), 0);
            EXPECT_TRUE(log.entryDate->text().isEmpty());
            EXPECT_TRUE(log.entryDate->hasFocus());
            EXPECT_EQ(log.entryHours->text(), QStringLiteral("1"));
            EXPECT_EQ(t.logFile(Report), QByteArray("0\n"));
        }
    }
}

struct Refusal
{
    const char *what;
    bool running;
    const char *date, *hours, *minutes, *note;
    const char *message;
    const char *focus;     // the entry field that takes the focus, or nullptr
    const char *dateAfter; // the date field's text afterwards
};

// The checks run in a fixed order: a running clock, then an empty date, then the date's form, then
// hours, minutes and note. Case three shows the form check coming before the empty hours.
TEST(AddRowRefusals, FirstFailingTestShowsItsMessageAndAddsNothing)
{
    const std::vector<Refusal> cases{
        {"clock running", true, "05/07/13", "", "", "",
         "First, you must Stop the Clock!  You can Start the Clock again after you add the row.", nullptr, "05/07/13"},
        {"no date", false, "", "", "", "", "First, enter M/D/YY", "entryDate", ""},
        {"bad date before no hours", false, "512", "", "", "", "Enter the date in the form of M/D/YY", "entryDate", ""},
        {"no hours", false, "05/07/13", "", "15", "n", "First, enter Hours", "entryHours", "5/7/13"},
        {"no minutes", false, "05/07/13", "2", "", "n", "First, enter Minutes", "entryMinutes", "5/7/13"},
        {"no note", false, "05/07/13", "2", "15", "", "First, enter Note", "entryNote", "5/7/13"},
    };
    for (const Refusal &c : cases) {
        SCOPED_TRACE(c.what);
        TestApp t;
        t.launchWith(TwoRows);
        if (c.running)
            t.pick(QStringLiteral("    Start Clock"));
        const QByteArray before = t.logFile(Report);
        const int rows = t.logWindow().logList->listCount();
        vellary::LogWindow &log = t.logWindow();
        log.entryDate->userType(QString::fromLatin1(c.date));
        log.entryHours->userType(QString::fromLatin1(c.hours));
        log.entryMinutes->userType(QString::fromLatin1(c.minutes));
        log.entryNote->userType(QString::fromLatin1(c.note));
        log.addRowButton->userClick();
        EXPECT_EQ(t.platform.messages, QStringList{QString::fromLatin1(c.message)});
        EXPECT_EQ(log.logList->listCount(), rows);
        EXPECT_EQ(t.logFile(Report), before);
        // Once past the date check, the date is rewritten into its taken form (05/07/13 to
        // 5/7/13). The running-clock refusal comes earlier and leaves the date as typed.
        EXPECT_EQ(log.entryDate->text(), QString::fromLatin1(c.dateAfter));
        EXPECT_EQ(log.entryHours->text(), QString::fromLatin1(c.hours));
        EXPECT_EQ(log.entryNote->text(), QString::fromLatin1(c.note));
        if (c.focus)
            EXPECT_EQ(log.focus(), log.control(QString::fromLatin1(c.focus)));
        else
            EXPECT_EQ(log.focus(), nullptr);
    }
}

// 2 hours 15 minutes is 135, so the total becomes 105 + 135 = 240, shown as 4 hours 0 minutes.
TEST_F(LogEditing, AddedRowIsAManualRowAtTheEndAndIsSaved)
{
    t.pick(QStringLiteral("Show Log"));
    fill(QStringLiteral("1/1/13"), QStringLiteral("2"), QStringLiteral("15"), QStringLiteral("planning"));
    logWindow().addRowButton->userClick();

    EXPECT_TRUE(t.platform.messages.isEmpty());
    ASSERT_EQ(list().listCount(), 3);
    EXPECT_EQ(list().cell(2, 0), QStringLiteral("1/1/13"));
    EXPECT_TRUE(list().cell(2, 1).isEmpty());
    EXPECT_EQ(list().cell(2, 2), QStringLiteral("135"));
    EXPECT_EQ(list().cell(2, 3), QStringLiteral("planning"));
    EXPECT_TRUE(t.projectLog().manual(2));
    EXPECT_EQ(t.prefs().projectTotal(), 240);
    expectRunningTime("4", "0");
    for (kit::TextField *f :
         {logWindow().entryDate, logWindow().entryHours, logWindow().entryMinutes, logWindow().entryNote})
        EXPECT_TRUE(f->text().isEmpty()) << f->name().toStdString();
    EXPECT_TRUE(logWindow().entryDate->hasFocus());
    EXPECT_EQ(fileLines().value(0), "240");
    EXPECT_EQ(fileLines().value(3), "#1/1/13\t\t135\tplanning");
    // A hand-added row without minutes is running by the log's last row, but
    // Add never starts the clock.
    EXPECT_EQ(t.clock().clockTick().mode(), Timer::Mode::Off);
}

TEST_F(LogEditing, ZeroHoursAndMinutesAddARowOfZero)
{
    // "000" hours counts as zero, giving a row of 0 minutes.
    fill(QStringLiteral("1/1/13"), QStringLiteral("000"), QStringLiteral("0"), QStringLiteral("call"));
    logWindow().addRowButton->userClick();
    EXPECT_EQ(list().cell(2, 2), QStringLiteral("0"));
    EXPECT_EQ(fileLines().value(3), "#1/1/13\t\t0\tcall");
}

// After the 24th row the list scrolls to position 24 and the minutes title moves from 287 to 280.
TEST(AddRowScroll, TwentyFourthRowScrollsAndMovesTheMinutesTitle)
{
    QByteArray log = "0\n";
    for (int i = 1; i <= 23; ++i)
        log += "1/" + QByteArray::number(i) + "/13  9:00 AM\t1/" + QByteArray::number(i) + "/13  9:10 AM\t10\t\n";
    TestApp t;
    t.launchWith(log);
    vellary::LogWindow &w = t.logWindow();
    ASSERT_EQ(w.logList->listCount(), 23);
    EXPECT_EQ(w.minutesTitle->left(), 287);
    EXPECT_EQ(w.logList->scrollPosition(), 0);

    w.entryDate->userType(QStringLiteral("1/24/13"));
    w.entryHours->userType(QStringLiteral("0"));
    w.entryMinutes->userType(QStringLiteral("10"));
    w.entryNote->userType(QStringLiteral("24th"));
    w.addRowButton->userClick();
    EXPECT_EQ(w.logList->listCount(), 24);
    EXPECT_EQ(w.minutesTitle->left(), 280);
    EXPECT_EQ(w.logList->scrollPosition(), 24);
    EXPECT_EQ(w.runningHours->text(), QStringLiteral("4"));
}

// Hours and minutes keep at most three digits and drop anything else ("12a34" gives 123, "-5"
// gives 5). The note is cut to 57 characters with the wide one kept whole. The date field takes 60
// characters of any kind.
TEST_F(LogEditing, EntryFieldsTakeWhatTheirMasksAllow)
{
    struct Typing
    {
        kit::TextField *field;
        QString typed, kept;
    };
    const QString sixty = QStringLiteral("abcdefghij").repeated(6);
    const QString wide = QString(56, QLatin1Char('n')) + QString::fromUtf8("\xF0\x9F\x93\x9D");
    const std::vector<Typing> cases{
        {logWindow().entryHours, QStringLiteral("12a34"), QStringLiteral("123")},
        {logWindow().entryMinutes, QStringLiteral("-5"), QStringLiteral("5")},
        {logWindow().entryMinutes, QStringLiteral("9999"), QStringLiteral("999")},
        {logWindow().entryNote, sixty, sixty.left(57)},
        {logWindow().entryNote, wide + QStringLiteral("xyz"), wide},
        {logWindow().entryDate, sixty, sixty},
    };
    for (const Typing &c : cases) {
        c.field->userType(c.typed);
        EXPECT_EQ(c.field->text(), c.kept) << c.field->name().toStdString() << " " << c.typed.toStdString();
    }
}

// ---------------------------------------------------------------- delete row

TEST_F(LogEditing, DeleteRowRefusesWhileTheClockRunsEvenWithASelection)
{
    // The running clock is refused before any question is asked, even with row 0 selected.
    t.pick(QStringLiteral("    Start Clock"));
    list().userSelect(0);
    logWindow().deleteRowButton->userClick();
    EXPECT_EQ(t.platform.messages,
              QStringList{QStringLiteral(
                  "First, you must Stop the Clock!  You can Start the Clock again after you delete the row.")});
    EXPECT_TRUE(t.platform.questions.isEmpty());
    EXPECT_EQ(list().listCount(), 3);
}

TEST_F(LogEditing, DeleteRowWithoutSelectionAsksForOne)
{
    logWindow().deleteRowButton->userClick();
    EXPECT_EQ(t.platform.messages, QStringList{QStringLiteral("First, select a row!")});
    EXPECT_TRUE(t.platform.questions.isEmpty());
    EXPECT_EQ(file(), QByteArray(TwoRows));
}

TEST_F(LogEditing, DestructiveCommandsAnsweredNoChangeNothing)
{
    struct Question
    {
        kit::PushButton *button;
        const char *question;
    };
    list().userSelect(0);
    // Both buttons are tried in turn with row 0 selected, each answered No.
    for (const Question &q : {Question{logWindow().deleteRowButton, "OK to delete the row?"},
                              Question{logWindow().clearLogButton, "OK to clear the log?"}}) {
        SCOPED_TRACE(q.question);
        t.platform.questions.clear();
        // The answer is set before the click, so the question the click raises gets No.
        t.platform.answerNo();
        q.button->userClick();
        EXPECT_EQ(t.platform.questions, QStringList{QString::fromLatin1(q.question)});
        EXPECT_EQ(list().listCount(), 2);
        EXPECT_EQ(file(), QByteArray(TwoRows));
        // 105 minutes is 1 hour 45.
        expectRunningTime("1", "45");
    }
}

TEST_F(LogEditing, DeleteRowSavesBeforeItRetotals)
{
    list().userSelect(0);
    t.platform.answerYes();
    logWindow().deleteRowButton->userClick();
    ASSERT_EQ(list().listCount(), 1);
    EXPECT_EQ(list().cell(0, 3), QStringLiteral("by hand"));
    // After a delete no row is selected.
    EXPECT_EQ(list().listIndex(), -1);
    EXPECT_EQ(t.prefs().projectTotal(), 30);
    expectRunningTime("0", "30");
    // Line 1 keeps the total from before the deletion.
    EXPECT_EQ(file(), QByteArray("105\n#1/3/13\t\t30\tby hand\n"));
}

// ---------------------------------------------------------------- clear log

TEST_F(LogEditing, ClearLogRefusesWhileTheClockRuns)
{
    // One set of checks for both ways a clock can be running; each run has three rows, counting
    // the open one.
    auto expectRefused = [](TestApp &app, const char *why) {
        app.logWindow().clearLogButton->userClick();
        EXPECT_EQ(app.platform.messages, QStringList{QStringLiteral("You must first stop the clock!")}) << why;
        EXPECT_TRUE(app.platform.questions.isEmpty()) << why;
        EXPECT_EQ(app.logWindow().logList->listCount(), 3) << why;
    };
    t.pick(QStringLiteral("    Start Clock"));
    expectRefused(t, "started from the status menu");

    TestApp found;
    // The extra open row at the end makes the clock run from launch.
    found.launchWith(QByteArray(TwoRows) + "1/5/13  8:00 AM\t\t\t\n");
    expectRefused(found, "found running at launch");
}

TEST_F(LogEditing, ClearLogEmptiesTheLogAndSavesBothFiles)
{
    t.platform.answerYes();
    logWindow().clearLogButton->userClick();
    EXPECT_EQ(list().listCount(), 0);
    expectRunningTime("0", "0");
    EXPECT_EQ(t.prefs().projectTotal(), 0);
    EXPECT_EQ(file(), QByteArray("0\n"));
    // Clearing also saves the preferences file, with the total now zero and the current project
    // unchanged.
    const QByteArray prefs = t.platform.readFile(QStringLiteral("vellary.txt"));
    EXPECT_TRUE(prefs.contains("#MyMinutes 0\n")) << prefs.toStdString();
    EXPECT_TRUE(prefs.contains("#MyProject Report\n")) << prefs.toStdString();
}

TEST(ClearLogOtherProject, ComboShowingAnotherProjectKeepsTheCurrentOne)
{
    TestApp t;
    // The default preferences text with three keys left out.
    t.givenPrefs(headless::PrefsText().without("Window1Position").without("MyMinutes").without("ShrinkWindow"));
    t.givenProjects("Report\nBudget\n");
    t.givenLog(Report, TwoRows);
    t.givenLog(QStringLiteral("Budget"), "30\n1/3/13  1:00 PM\t1/3/13  1:30 PM\t30\tsums\n");
    t.app.launch();
    // Typing into the chooser changes what the combo shows, but Clear still acts on the current
    // project, Report.
    t.panel().projectChooser->userType(QStringLiteral("Budget"));

    t.platform.answerYes();
    t.logWindow().clearLogButton->userClick();
    EXPECT_EQ(t.projects().currentProject(), Report);
    EXPECT_EQ(t.logFile(Report), QByteArray("0\n"));
    EXPECT_EQ(t.logFile(QStringLiteral("Budget")), QByteArray("30\n1/3/13  1:00 PM\t1/3/13  1:30 PM\t30\tsums\n"));
    EXPECT_EQ(t.logWindow().title(), QStringLiteral("Report Vellary Log"));
}

// ---------------------------------------------------------------- note, hide

TEST_F(LogEditing, NoteMakesAddTheDefaultButtonWhileItHoldsText)
{
    EXPECT_FALSE(logWindow().addRowButton->isDefault());
    logWindow().entryNote->userType(QStringLiteral("x"));
    // Any text in the note makes Add the default button; emptying the note undoes that.
    EXPECT_TRUE(logWindow().addRowButton->isDefault());
    logWindow().entryNote->userType(QString());
    EXPECT_FALSE(logWindow().addRowButton->isDefault());

    // Return adds the row once a note is typed.
    fill(QStringLiteral("2/2/13"), QStringLiteral("0"), QStringLiteral("45"), QStringLiteral("review"));
    // Return acts as Add. The add empties the note, so Add stops being the default.
    logWindow().userPressReturn();
    EXPECT_EQ(list().listCount(), 3);
    EXPECT_FALSE(logWindow().addRowButton->isDefault());
}

TEST_F(LogEditing, HideLogParksTheWindowEmptiesTheEntryFieldsAndShowsTheControlPanel)
{
    t.pick(QStringLiteral("Show Log"));
    fill(QStringLiteral("2/2/13"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("half"));
    // The control panel has been on screen since the launch: only a show
    // request of its own tells that Hide Log brings it to the front (from
    // behind other windows, or minimised).
    int panelShows = 0;
    QObject::connect(&t.panel(), &kit::Window::showRequested, [&] { ++panelShows; });
    // Hide Log leaves the window shown but moves it to top -1000, empties the four entry fields
    // and keeps the rows.
    logWindow().hideLogButton->userClick();
    EXPECT_EQ(logWindow().top(), -1000);
    EXPECT_TRUE(logWindow().isShown());
    for (kit::TextField *f :
         {logWindow().entryDate, logWindow().entryHours, logWindow().entryMinutes, logWindow().entryNote})
        EXPECT_TRUE(f->text().isEmpty()) << f->name().toStdString();
    EXPECT_EQ(list().listCount(), 2);
    EXPECT_EQ(panelShows, 1);
    EXPECT_TRUE(t.panel().isShown());

    t.pick(QStringLiteral("Show Log"));
    // Show Log brings it back to top 70, and the note field is still empty.
    EXPECT_EQ(logWindow().top(), 70);
    EXPECT_TRUE(logWindow().entryNote->text().isEmpty());
}

} // namespace
