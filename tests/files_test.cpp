// The project list "vellaryprojects.txt" and the logs "vellarylog-<project>.txt":
// their reading, their writing byte for byte, the totals, the names that can
// never become a file, saves that fail, and the data folder removed while the
// program runs.

#include "log_file.h"
#include "special_files.h"
#include "prefs_text.h"
#include "test_app.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <functional>
#include <ostream>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

namespace {

using headless::TestApp;

// One row of the log list as the user sees it, with its manual mark.
struct LogRow
{
    // The four text cells are in the order a log line holds them. The defaulted == compares all
    // four cells and the manual mark, so EXPECT_EQ on vectors of rows checks every field of every
    // row.
    QString start, stop, minutes, notes;
    bool manual = false;
    bool operator==(const LogRow &) const = default;
};

// Lets gtest print a LogRow when an expectation fails. A manual row is prefixed with "manual", so
// a row that differs only in its mark still shows a visible difference.
std::ostream &operator<<(std::ostream &os, const LogRow &r)
{
    return os << (r.manual ? "manual " : "") << "[" << r.start.toStdString() << " | " << r.stop.toStdString() << " | "
              << r.minutes.toStdString() << " | " << r.notes.toStdString() << "]";
}

// Closed and ClosedLine are the same row, once in memory and once on disk. The line holds the four
// fields joined by tabs, with no # mark and no line end; the tests append the line end themselves.
const LogRow Closed{"1/5/13  9:05 AM", "1/5/13  10:20 AM", "75", "Report draft"};
const QByteArray ClosedLine = "1/5/13  9:05 AM\t1/5/13  10:20 AM\t75\tReport draft";

// An application launched on an empty folder, with "Report" then made the
// current project.
struct LogFile : ::testing::Test
{
    // Messages from the launch are cleared so that each test counts only its own. Making Report
    // current points load(), file() and saveLog() at the Report log.
    void SetUp() override
    {
        t.app.launch();
        t.platform.messages.clear();
        t.projects().setCurrentProject(QStringLiteral("Report"));
    }

    // Reads every row back through the log's per-column getters. The comparison therefore sees
    // what the model holds, not what the list widget draws.
    std::vector<LogRow> rows()
    {
        std::vector<LogRow> out;
        const vellary::ProjectLog &log = t.projectLog();
        for (int i = 0; i < log.rowCount(); ++i)
            out.push_back({log.start(i), log.stop(i), log.minutes(i), log.note(i), log.manual(i)});
        return out;
    }
    // Converts test rows into the store's row shape, four cells followed by the manual flag. It
    // replaces the whole log in memory at once and writes nothing to disk.
    void setRows(const std::vector<LogRow> &rows)
    {
        std::vector<vellary::RowStore::Row> held;
        for (const LogRow &r : rows)
            held.push_back({{r.start, r.stop, r.minutes, r.notes}, r.manual});
        t.projectLog().setRows(held);
    }
    // Puts the given bytes on disk as the Report log, then has the application load that file the
    // way it loads any log.
    void load(const QByteArray &file)
    {
        t.givenLog(QStringLiteral("Report"), file);
        t.loadLog();
    }
    QByteArray file() const { return t.logFile(QStringLiteral("Report")); }

    // A fresh application for each test, built before SetUp runs and destroyed after the test
    // ends.
    TestApp t;
};

TEST_F(LogFile, ReadsRowsAfterTheFirstLineUpToAnEmptyLine)
{
    struct Case
    {
        const char *why;
        QByteArray file;
        std::vector<LogRow> rows;
    };
    // This note is longer than the 57 characters the writer keeps. It checks that reading never
    // cuts a note.
    const QString note60 = QString(60, QLatin1Char('n'));
    // Rules the cases trace. The first line holds the total and is skipped whatever it holds. Each
    // later line splits on tabs into at most four fields, and fields past the fourth are dropped.
    // A leading # sets the manual flag and is removed once, so "##x" gives the manual start "#x".
    // The first empty line ends the rows.
    const std::vector<Case> cases{
        {"a new project's log", "0\n", {}},
        {"an empty file", "", {}},
        {"one closed row", "75\n" + ClosedLine + "\n", {Closed}},
        {"the first line is skipped even when empty", "\n" + ClosedLine + "\n", {Closed}},
        {"the first line is skipped even when it looks like a row", ClosedLine + "\n" + ClosedLine + "\n", {Closed}},
        {"an open row", "0\n1/5/13  9:05 AM\t\t\t\n", {{"1/5/13  9:05 AM", "", "", ""}}},
        {"a line without a tab is the start alone", "0\nhello\n", {{"hello", "", "", ""}}},
        {"fewer than three tabs leave the rest empty", "0\na\tb\n", {{"a", "b", "", ""}}},
        {"a tab inside the note ends it", "0\na\tb\t5\tnote\tmore\n", {{"a", "b", "5", "note"}}},
        {"a # alone is a manual row with no start", "0\n#\n", {{"", "", "", "", true}}},
        {"a manual row", "0\n#5/7/13\t\t30\tby hand\n", {{"5/7/13", "", "30", "by hand", true}}},
        {"only a leading # marks a row", "0\n #x\t\t\t\nx#\t\t\t\n", {{" #x", "", "", ""}, {"x#", "", "", ""}}},
        {"only the first # is the mark", "0\n##x\t\t\t\n", {{"#x", "", "", "", true}}},
        {"an empty line ends the rows",
         "0\nr1\t\t\t\nr2\t\t\t\n\nr3\t\t\t\n",
         {{"r1", "", "", ""}, {"r2", "", "", ""}}},
        {"Windows line ends",
         "75\r\n" + ClosedLine + "\r\n#5/7/13\t\t30\tby hand\r\n",
         {Closed, {"5/7/13", "", "30", "by hand", true}}},
        {"no line break after the last row", "75\n" + ClosedLine, {Closed}},
        {"a note in UTF-8",
         "0\na\t\t\tCaf\xc3\xa9 \xe2\x98\x95 na\xc3\xafve\n",
         {{"a", "", "", QStringLiteral("Caf\u00e9 \u2615 na\u00efve")}}},
        {"a longer note than the writer writes is loaded whole",
         "0\na\t\t\t" + note60.toUtf8() + "\n",
         {{"a", "", "", note60}}},
    };
    // Each case first plants a stale row. An empty expected result then proves that the load
    // replaced the list instead of leaving it alone; for "an empty file" the stale row must be
    // gone.
    for (const Case &c : cases) {
        setRows({{"stale", "", "", ""}});
        load(c.file);
        EXPECT_EQ(rows(), c.rows) << c.why;
    }
    // None of these shapes counts as a read failure, not even an empty file, so no message may
    // appear.
    EXPECT_TRUE(t.platform.messages.isEmpty());
}

TEST_F(LogFile, EveryKindOfLineEndIsReadWholeAndWrittenBackWithLineFeeds)
{
    // Line feeds, Windows line ends, carriage returns alone (older editors),
    // and a carriage return that another program put inside a note: every
    // row is read, none is split, and a save writes them all with line feeds.
    const QByteArray outline = "1/5/13  9:05 AM\t1/5/13  10:20 AM\t75\tDrafted";
    const QByteArray reviewed = "#1/6/13\t\t60\tReviewed";
    const LogRow outlineRow{"1/5/13  9:05 AM", "1/5/13  10:20 AM", "75", "Drafted"};
    const LogRow reviewedRow{"1/6/13", "", "60", "Reviewed", true};
    LogRow twoLineNote = outlineRow;
    twoLineNote.notes = QStringLiteral("Drafted\rthe outline");
    // The save expected for every case whose two rows survive: the total 135 set below, then both
    // rows, each ended by a line feed whatever ended it in the input.
    const QByteArray saved = "135\n" + outline + "\n" + reviewed + "\n";
    struct Case
    {
        const char *why;
        QByteArray file;
        std::vector<LogRow> rows;
        QByteArray saved;
    };
    // A lone carriage return ends a line only in a file with no line feed. In the line-feed and
    // Windows cases it stays inside the note, as twoLineNote shows, and the writer turns it into a
    // blank: "Drafted\rthe outline" is saved as "Drafted the outline". An empty line ends the rows
    // here too, so the reviewed row is dropped from the save.
    const std::vector<Case> cases{
        {"line feeds", "135\n" + outline + "\n" + reviewed + "\n", {outlineRow, reviewedRow}, saved},
        {"Windows line ends", "135\r\n" + outline + "\r\n" + reviewed + "\r\n", {outlineRow, reviewedRow}, saved},
        {"carriage returns alone", "135\r" + outline + "\r" + reviewed + "\r", {outlineRow, reviewedRow}, saved},
        {"carriage returns alone, none after the last row",
         "135\r" + outline + "\r" + reviewed,
         {outlineRow, reviewedRow},
         saved},
        {"carriage returns alone, an empty line ends the rows",
         "135\r" + outline + "\r\r" + reviewed + "\r",
         {outlineRow},
         "135\n" + outline + "\n"},
        {"a carriage return inside a note, line feeds",
         "135\n" + outline + "\rthe outline\n" + reviewed + "\n",
         {twoLineNote, reviewedRow},
         "135\n" + outline + " the outline\n" + reviewed + "\n"},
        {"a carriage return inside a note, Windows line ends",
         "135\r\n" + outline + "\rthe outline\r\n" + reviewed + "\r\n",
         {twoLineNote, reviewedRow},
         "135\n" + outline + " the outline\n" + reviewed + "\n"},
    };
    for (const Case &c : cases) {
        load(c.file);
        EXPECT_EQ(rows(), c.rows) << c.why;
        // The writer writes whatever total the preferences hold, so the total is set before each
        // save. 135 is the 75 plus 60 minutes of the two rows.
        t.prefs().setProjectTotal(135);
        t.saveLog();
        EXPECT_EQ(file(), c.saved) << c.why;
    }
    EXPECT_TRUE(t.platform.messages.isEmpty());
}

TEST(LogFileAtLaunch, ALogOfCarriageReturnsKeepsEveryRowWhenTheClockStarts)
{
    // A log an older editor saved: its rows are shown, and Start Clock
    // writes them back with the new row.
    TestApp t;
    // The log is given before the launch, with every line ended by a lone carriage return.
    t.launchWith("135\r1/5/13  9:05 AM\t1/5/13  10:20 AM\t75\tDrafted the outline\r"
                 "1/6/13  9:00 AM\t1/6/13  10:00 AM\t60\tReviewed\r");
    EXPECT_EQ(t.logWindow().logList->listCount(), 2);
    // The running time of 2 hours and 15 minutes is the 135 minutes of the two rows, 75 plus 60.
    EXPECT_EQ(t.logWindow().runningHours->text(), QStringLiteral("2"));
    EXPECT_EQ(t.logWindow().runningMinutes->text(), QStringLiteral("15"));
    // Start Clock appends an open row stamped with the test clock's time and saves it at once. The
    // expected file keeps the first line and both old rows, now ended by line feeds. The new row
    // follows with an empty stop, minutes and note.
    t.pick(headless::menu::Start);
    EXPECT_EQ(t.logFile(QStringLiteral("Report")), "135\n1/5/13  9:05 AM\t1/5/13  10:20 AM\t75\tDrafted the outline\n"
                                                   "1/6/13  9:00 AM\t1/6/13  10:00 AM\t60\tReviewed\n"
                                                   "1/5/13  9:00 AM\t\t\t\n");
    EXPECT_TRUE(t.platform.messages.isEmpty()) << t.platform.messages.join(" | ").toStdString();
}

TEST_F(LogFile, LoadingEmptiesTheEntryRowButAMissingFileLeavesIt)
{
    vellary::LogWindow &log = t.logWindow();
    auto typeEntry = [&] {
        log.entryDate->setText(QStringLiteral("5/7/13"));
        log.entryHours->setText(QStringLiteral("1"));
        log.entryMinutes->setText(QStringLiteral("30"));
        log.entryNote->setText(QStringLiteral("by hand"));
    };
    // Snapshot of the four entry fields in screen order, compared as one list.
    auto entry = [&] {
        return QStringList{log.entryDate->text(), log.entryHours->text(), log.entryMinutes->text(),
                           log.entryNote->text()};
    };

    typeEntry();
    // A load that finds an existing file clears whatever was typed into the entry row.
    load("0\n" + ClosedLine + "\n");
    EXPECT_EQ(entry(), QStringList({"", "", "", ""}));

    typeEntry();
    // This project has no log file. Loading it empties the list, keeps the typed entry, and does
    // not create the file.
    t.projects().setCurrentProject(QStringLiteral("No log yet"));
    t.loadLog();
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(entry(), QStringList({"5/7/13", "1", "30", "by hand"}));
    EXPECT_FALSE(t.platform.fileExists(vellary::ProjectList::logFileName(QStringLiteral("No log yet"))));
}

TEST_F(LogFile, TwentyFourRowsOrMoreScrollToTheEnd)
{
    struct Case
    {
        int rows;
        int titleLeft;
        int scroll;
    };
    // Each case gives the row count, the left edge expected for the minutes title and the expected
    // scroll position. With 0 to 23 rows the title sits at 287 and nothing scrolls. From 24 rows
    // on, the title moves to 280 and the list scrolls to the row count, so 100 rows scroll to 100.
    for (const Case &c : std::vector<Case>{{0, 287, 0}, {1, 287, 0}, {23, 287, 0}, {24, 280, 24}, {100, 280, 100}}) {
        QByteArray text = "0\n";
        for (int i = 0; i < c.rows; ++i)
            text += ClosedLine + "\n";
        load(text);
        ASSERT_EQ(t.logWindow().logList->listCount(), c.rows);
        EXPECT_EQ(t.logWindow().minutesTitle->left(), c.titleLeft) << c.rows << " rows";
        EXPECT_EQ(t.logWindow().logList->scrollPosition(), c.scroll) << c.rows << " rows";
    }
}

TEST_F(LogFile, ALogOfMoreRowsThanTheListShowsScrollsToTheEnd)
{
    // The list's view has measured how many rows its font lets it show.
    struct Case
    {
        int shown;
        int rows;
        int titleLeft;
        int scroll;
    };
    for (const Case &c : std::vector<Case>{
             {20, 20, 287, 0}, {20, 21, 280, 21}, {26, 24, 287, 0}, {26, 26, 287, 0}, {26, 27, 280, 27}}) {
        // The view's capacity decides when scrolling starts. With 20 rows shown, 21 rows scroll to
        // 21. With 26 shown, 24 and 26 rows still fit and stay at 287. Only 27 rows scroll, to 27.
        t.logWindow().logList->setRowsInView(c.shown);
        QByteArray text = "0\n";
        for (int i = 0; i < c.rows; ++i)
            text += ClosedLine + "\n";
        load(text);
        ASSERT_EQ(t.logWindow().logList->listCount(), c.rows);
        EXPECT_EQ(t.logWindow().minutesTitle->left(), c.titleLeft) << c.rows << " rows, " << c.shown << " shown";
        EXPECT_EQ(t.logWindow().logList->scrollPosition(), c.scroll) << c.rows << " rows, " << c.shown << " shown";
    }
}

TEST_F(LogFile, WritesTheTotalThenOneLinePerRow)
{
    // Three rows: a closed row, an open row whose empty trailing fields still get their tabs, and
    // a manual row written with a leading #.
    setRows({Closed, {"1/6/13  8:00 AM", "", "", ""}, {"5/7/13", "", "30", "by hand", true}});
    // The writer takes the total from the preferences, so it is set here. 105 happens to equal the
    // 75 and 30 minutes of the rows.
    t.prefs().setProjectTotal(105);
    t.saveLog();
    EXPECT_EQ(file(), "105\n" + ClosedLine + "\n1/6/13  8:00 AM\t\t\t\n#5/7/13\t\t30\tby hand\n");
    EXPECT_TRUE(t.platform.messages.isEmpty());
}

TEST_F(LogFile, WritesTheTotalAsTheCallerLeftIt)
{
    // The writer computes no total: an empty list writes the total alone.
    for (const std::int32_t total : {0, 42, -5}) {
        // Zero, a positive and a negative total are each written alone as a decimal line. For
        // example, -5 gives "-5\n", with no rows after it.
        setRows({});
        t.prefs().setProjectTotal(total);
        t.saveLog();
        EXPECT_EQ(file(), QByteArray::number(total) + "\n");
    }
}

TEST_F(LogFile, WritesTheFirst57CharactersOfANoteAndKeepsItWhole)
{
    struct Case
    {
        QString note;
        QString written;
    };
    // A character outside the Basic Multilingual Plane, held in QString as two UTF-16 units.
    const QString emoji = QStringLiteral("\U0001F600");
    // The limit is 57 characters, not bytes or UTF-16 units. 60 n become 57 n. 60 é become 57 é,
    // though each é takes two UTF-8 bytes. 60 emoji become 57 emoji, never half a pair. "a" plus
    // 59 emoji is 60 characters, so "a" plus 56 emoji remain.
    const std::vector<Case> cases{
        {QString(60, QLatin1Char('n')), QString(57, QLatin1Char('n'))},
        {QString(57, QLatin1Char('n')), QString(57, QLatin1Char('n'))},
        {QString(60, QChar(0xe9)), QString(57, QChar(0xe9))}, // characters, not bytes
        {emoji.repeated(60), emoji.repeated(57)},             // never half a character
        {QStringLiteral("a") + emoji.repeated(59), QStringLiteral("a") + emoji.repeated(56)},
    };
    for (const Case &c : cases) {
        setRows({{"a", "", "", c.note}});
        t.prefs().setProjectTotal(0);
        t.saveLog();
        EXPECT_EQ(QString::fromUtf8(file()), QStringLiteral("0\na\t\t\t") + c.written + QLatin1Char('\n'));
        // Only the file is cut. The row in memory still holds the whole note after the save.
        EXPECT_EQ(rows().front().notes, c.note) << "the list keeps the whole note";
    }
}

TEST_F(LogFile, ATabOrLineBreakInACellIsWrittenAsABlank)
{
    // A field can never shift or split: the file reads back as four fields.
    setRows({{"1/5/13\t9:05 AM", "1/5/13\n10:20 AM", "7\r5", "two\tfields\r\nand lines"}});
    t.saveLog();
    // Each tab, line feed or carriage return inside a cell becomes one blank, so the "\r\n" in the
    // note becomes two blanks.
    EXPECT_EQ(file(), "0\n1/5/13 9:05 AM\t1/5/13 10:20 AM\t7 5\ttwo fields  and lines\n");
    EXPECT_EQ(rows().front().start, QStringLiteral("1/5/13\t9:05 AM")) << "the list itself is not changed";
    // Reloading reads the blanked text, so after a round trip the cells hold their written form.
    t.loadLog();
    EXPECT_EQ(rows(), (std::vector<LogRow>{{"1/5/13 9:05 AM", "1/5/13 10:20 AM", "7 5", "two fields  and lines"}}));
}

TEST_F(LogFile, WhatIsWrittenReadsBackTheSame)
{
    // Rows chosen to hit the edges: a manual row, a manual row with every field empty, a minutes
    // cell of "< 1", and a note with a character outside the Basic Multilingual Plane.
    const std::vector<LogRow> written{Closed,
                                      {"5/7/13", "", "30", "by hand", true},
                                      {"", "", "", "", true},
                                      {"1/6/13  8:00 AM", "1/6/13  8:00 AM", "< 1", ""},
                                      {"1/7/13  8:00 AM", "", "", QStringLiteral("Caf\u00e9 \U0001F600")}};
    setRows(written);
    t.saveLog();
    // The list is emptied first, so the comparison can only see rows read back from the file.
    setRows({});
    t.loadLog();
    EXPECT_EQ(rows(), written);
}

TEST_F(LogFile, ALoadAndASaveKeepEveryCharacterWhateverTheEncodingOfALine)
{
    // Lines in UTF-8 are written back byte for byte; a line that is not UTF-8
    // (a note written by another program in Latin-1 or Windows-1252) keeps its
    // characters and is written in UTF-8; a U+FEFF that starts a field stays.
    const QByteArray bom = "\xef\xbb\xbf";
    struct Line
    {
        const char *why;
        QByteArray read, written;
    };
    const std::vector<Line> lines{
        {"UTF-8", "1/5/13  9:05 AM\t1/5/13  10:20 AM\t75\tCaf\xc3\xa9 \xe2\x98\x95", {}},
        {"a replacement character that was in the file", "1/5/13  9:05 AM\t1/5/13  9:06 AM\t1\t\xef\xbf\xbd", {}},
        {"Latin-1", "1/6/13  9:05 AM\t1/6/13  9:35 AM\t30\tCaf\xe9 na\xefve",
         "1/6/13  9:05 AM\t1/6/13  9:35 AM\t30\tCaf\xc3\xa9 na\xc3\xafve"},
        {"Windows-1252",
         "#5/7/13\t\t30\t\x93"
         "by hand\x94 \x80 5",
         "#5/7/13\t\t30\t\xe2\x80\x9c"
         "by hand\xe2\x80\x9d \xe2\x82\xac 5"},
        {"a byte order mark starting each field",
         bom + "1/7/13  8:00 AM\t" + bom + "x\t" + bom + "5\t" + bom + "note",
         {}},
        {"a stop that is a byte order mark alone", "1/8/13  8:00 AM\t" + bom + "\t\t", {}},
    };
    // The expected output is built from the input lines. A line whose written field is empty must
    // come back byte for byte. The others must come back in their UTF-8 form.
    QByteArray read = "75\n", written = "75\n";
    for (const Line &l : lines) {
        read += l.read + "\n";
        written += (l.written.isEmpty() ? l.read : l.written) + "\n";
    }
    load(read);
    // Row 2 is the Latin-1 line and row 3 the Windows-1252 line. Row 5 has a stop holding only
    // U+FEFF, which must be kept as a character, not stripped.
    ASSERT_EQ(t.logWindow().logList->listCount(), int(lines.size()));
    EXPECT_EQ(rows()[2].notes, QStringLiteral("Caf\u00e9 na\u00efve"));
    EXPECT_EQ(rows()[3].notes, QStringLiteral("\u201cby hand\u201d \u20ac 5"));
    EXPECT_EQ(rows()[5].stop, QStringLiteral("\ufeff"));
    // The last row has a stop: no clock runs.
    t.app.core().restoreClock();
    EXPECT_EQ(t.app.core().statusTitle().state(), QStringLiteral("Stopped"));

    t.prefs().setProjectTotal(75);
    t.saveLog();
    EXPECT_EQ(file(), written);
    // Loading the written bytes and saving them again must give the same bytes. The conversion
    // therefore settles after one round.
    load(written);
    t.saveLog();
    EXPECT_EQ(file(), written) << "a second round changes nothing";
    EXPECT_TRUE(t.platform.messages.isEmpty());
}

TEST_F(LogFile, LoadingAgainReadsTheFileWheneverTheFileOrTheListChanged)
{
    // Loading the same file twice in a row may skip reading it, but never
    // when the rows in memory or the file on disk changed since.
    const LogRow other{"1/6/13  9:00 AM", "1/6/13  9:30 AM", "30", "Other work"};
    load("75\n" + ClosedLine + "\n");
    // A selection made before the reload must be cleared by it, even though the file has not
    // changed.
    t.logWindow().logList->setListIndex(0);
    t.loadLog();
    EXPECT_EQ(rows(), std::vector<LogRow>{Closed});
    EXPECT_EQ(t.logWindow().logList->listIndex(), -1);

    // Column 3 is the note. Changing it in memory must make the next load read the file again,
    // which brings back the note of Closed.
    t.projectLog().setCell(0, 3, QStringLiteral("changed in memory"));
    t.loadLog();
    EXPECT_EQ(rows(), std::vector<LogRow>{Closed});

    // An appended row also forces a real read, and that read drops the row.
    t.projectLog().appendRow({{QStringLiteral("1/7/13  8:00 AM"), {}, {}, {}}, {}});
    t.loadLog();
    EXPECT_EQ(rows(), std::vector<LogRow>{Closed});

    // A file that changed on disk is read again; here the new file adds a second row.
    load("105\n" + ClosedLine + "\n1/6/13  9:00 AM\t1/6/13  9:30 AM\t30\tOther work\n");
    EXPECT_EQ(rows(), (std::vector<LogRow>{Closed, other}));
}

TEST_F(LogFile, NoCurrentProjectWritesNothing)
{
    t.platform.writeFile(vellary::ProjectList::logFileName(QString()), "0\nstale\t\t\t\n");
    t.projects().setCurrentProject(QString());
    setRows({Closed});
    // With no current project, the save must leave no log file in the folder and raise no message.
    t.saveLog();
    EXPECT_EQ(QDir(t.platform.folder()).entryList({QStringLiteral("vellarylog-*")}, QDir::Files), QStringList());
    EXPECT_TRUE(t.platform.messages.isEmpty());
}

TEST_F(LogFile, ANewProjectStartsWithTheTotalZeroAlone)
{
    vellary::ProjectList &projects = t.projects();
    bool made = false;
    // makeNewLog reports through made whether it created a file. A new project's log holds only
    // the total 0.
    EXPECT_TRUE(projects.makeNewLog(QStringLiteral("Alpha"), &made));
    EXPECT_TRUE(made);
    EXPECT_EQ(t.logFile(QStringLiteral("Alpha")), "0\n");
    // A log on disk already keeps its rows.
    t.givenLog(QStringLiteral("Beta"), "90\nleft from before\t\t\t\n");
    // An existing log keeps its bytes and made is false, yet the call still reports success.
    EXPECT_TRUE(projects.makeNewLog(QStringLiteral("Beta"), &made));
    EXPECT_FALSE(made);
    EXPECT_EQ(t.logFile(QStringLiteral("Beta")), "90\nleft from before\t\t\t\n");

    const QStringList before = QDir(t.platform.folder()).entryList(QDir::Files);
    // An empty name succeeds but creates nothing: the folder listing stays the same.
    EXPECT_TRUE(projects.makeNewLog(QString()));
    EXPECT_EQ(QDir(t.platform.folder()).entryList(QDir::Files), before);
    EXPECT_TRUE(t.platform.messages.isEmpty());
}

TEST_F(LogFile, TheTotalAfterAnEditAddsEachRowsWholeMinutes)
{
    struct Case
    {
        std::vector<const char *> cells;
        std::int32_t total;
        const char *minutes;
        const char *hours;
    };
    // Tracing the second case: 75 counts 75, "< 1" 0, "" 0, "2.9" 2 and "abc" 0, so 77 minutes,
    // shown as 1 hour and 17 minutes. Negative totals split toward zero: -70 is -1 hour and -10
    // minutes. Two maximum int32 cells stop at 2147483647, which is 35791394 hours and 7 minutes.
    // A leading blank is accepted, as " 30" shows.
    const std::vector<Case> cases{
        {{}, 0, "0", "0"},
        {{"75", "< 1", "", "2.9", "abc"}, 77, "17", "1"},
        {{"2.9", "2.9"}, 4, "4", "0"}, // each cell drops its fraction before it is added
        {{"125"}, 125, "5", "2"},
        {{"-5"}, -5, "-5", "0"},
        {{"-70"}, -70, "-10", "-1"},
        {{"60", "-61"}, -1, "-1", "0"},
        {{"<1", "< 1 ", " 30"}, 30, "30", "0"},
        {{"2147483647", "2147483647"}, 2147483647, "7", "35791394"}, // saturates, never wraps
        {{"-2147483648", "-1"}, -2147483647 - 1, "-8", "-35791394"},
    };
    for (const Case &c : cases) {
        std::vector<LogRow> list;
        for (const char *cell : c.cells)
            list.push_back({"1/5/13  9:05 AM", "1/5/13  9:05 AM", cell, ""});
        setRows(list);
        // Re-totalling puts the sum into the preferences and into both running displays, in the
        // log window and in the panel. It writes nothing to disk.
        t.projectLog().showTotal(vellary::ProjectLog::Rounding::EachRowWhole);
        const std::string cells = ::testing::PrintToString(c.cells);
        EXPECT_EQ(t.prefs().projectTotal(), c.total) << cells;
        EXPECT_EQ(t.logWindow().runningMinutes->text(), QString::fromLatin1(c.minutes)) << cells;
        EXPECT_EQ(t.panel().runningMinutes->text(), QString::fromLatin1(c.minutes)) << cells;
        EXPECT_EQ(t.logWindow().runningHours->text(), QString::fromLatin1(c.hours)) << cells;
        EXPECT_EQ(t.panel().runningHours->text(), QString::fromLatin1(c.hours)) << cells;
    }
    EXPECT_FALSE(t.platform.fileExists(vellary::ProjectList::logFileName(QStringLiteral("Report"))))
        << "re-totalling writes nothing";
}

TEST(ProjectNames, OnlyNamesThatCanNameALogFile)
{
    struct Case
    {
        QString name;
        bool ok;
    };
    // Slashes and the control characters tab, line feed, carriage return, NUL and DEL are refused.
    // A backslash, a colon, ".." and the empty name are accepted. The length is checked in UTF-8
    // bytes of the whole file name, 255 at most, so 120 é at two bytes each pass where 121 fail.
    const std::vector<Case> cases{
        {QStringLiteral("Report"), true},
        {QStringLiteral("Big Client: 2013 (draft) \\ v2"), true},
        {QStringLiteral(".."), true}, // "vellarylog-...txt" stays in the folder
        {QStringLiteral("Caf\u00e9 \u2615"), true},
        {QString(), true},
        {QStringLiteral("a/b"), false},
        {QStringLiteral("../vellary"), false},
        {QStringLiteral("a\tb"), false},
        {QStringLiteral("a\nb"), false},
        {QStringLiteral("a\rb"), false},
        {QStringLiteral("a") + QChar(0) + QStringLiteral("b"), false},
        {QStringLiteral("a\x7f"), false},
        {QString(240, QLatin1Char('x')), true}, // 11 + 240 + 4 = 255 bytes
        {QString(241, QLatin1Char('x')), false},
        {QString(120, QChar(0xe9)), true}, // two bytes each: 240
        {QString(121, QChar(0xe9)), false},
    };
    // A name is accepted exactly when projectNameProblem returns an empty text. Any other text is
    // the reason for refusing it.
    for (const Case &c : cases)
        EXPECT_EQ(vellary::ProjectList::projectNameProblem(c.name).isEmpty(), c.ok)
            << "\"" << c.name.left(20).toStdString() << "\" of " << c.name.size() << " characters";
}

TEST_F(LogFile, ANameThatCannotBeAFileIsNeverReadNorWritten)
{
    // A folder "vellarylog-x" holds "y.txt": the project "x/y" would reach it.
    ASSERT_TRUE(QDir(t.platform.folder()).mkdir(QStringLiteral("vellarylog-x")));
    t.platform.writeFile(QStringLiteral("vellarylog-x/y.txt"), "0\n" + ClosedLine + "\n");
    t.platform.writeFile(QStringLiteral("vellarylog-a\tb.txt"), "0\n" + ClosedLine + "\n");
    // Three refused names. The slash name would reach the planted file inside the subfolder. The
    // tab name matches the planted file whose name has a tab. The 241-character name is too long
    // for a file name.
    for (const QString &name : {QStringLiteral("x/y"), QStringLiteral("a\tb"), QString(241, QLatin1Char('x'))}) {
        // The listing, subfolders included, must stay the same through load, save, Start and Stop.
        // Nothing may be created or replaced.
        const QStringList before = QDir(t.platform.folder()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
        t.projects().setCurrentProject(name);
        setRows({{"stale", "", "", ""}});
        t.loadLog();
        // The load gives no rows, even where a file by that exact name exists.
        EXPECT_TRUE(rows().empty()) << name.left(20).toStdString();
        setRows({Closed});
        t.saveLog();
        t.pick(QStringLiteral("    Start Clock"));
        t.pick(QStringLiteral("    Stop Clock"));
        EXPECT_EQ(QDir(t.platform.folder()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), before);
    }
    EXPECT_EQ(t.platform.readFile(QStringLiteral("vellarylog-x/y.txt")), "0\n" + ClosedLine + "\n");
    EXPECT_EQ(t.platform.readFile(QStringLiteral("vellarylog-a\tb.txt")), "0\n" + ClosedLine + "\n");
    EXPECT_TRUE(t.platform.messages.isEmpty()) << t.platform.messages.join(" | ").toStdString();

    // Nor is a log made for such a name: the user is told why.
    EXPECT_FALSE(t.projects().makeNewLog(QStringLiteral("x/z")));
    // The refusal tells the user which character is not allowed, here the slash.
    EXPECT_EQ(t.platform.messages, QStringList{QStringLiteral("A project name cannot contain \"/\".")});
    EXPECT_FALSE(QFile::exists(t.platform.filePath(QStringLiteral("vellarylog-x/z.txt"))));
}

TEST_F(LogFile, ALogThatCannotBeReadIsNeverSavedOver)
{
    // A folder where the log should be: it exists and cannot be read.
    const QString name = vellary::ProjectList::logFileName(QStringLiteral("Report"));
    // A directory at the log's path exists but cannot be read as a file. The file inside it is
    // what must survive.
    ASSERT_TRUE(QDir(t.platform.folder()).mkdir(name));
    ASSERT_TRUE(QFile(t.platform.filePath(name + QStringLiteral("/keep"))).open(QIODevice::WriteOnly));
    t.loadLog();
    EXPECT_TRUE(rows().empty());
    ASSERT_EQ(t.platform.messages.size(), 1);
    EXPECT_TRUE(
        t.platform.messages.first().startsWith(QStringLiteral("Vellary could not read \"vellarylog-Report.txt\": ")))
        << t.platform.messages.first().toStdString();

    // Starting the clock saves the log. That save is refused with a second message, and the
    // directory is left untouched.
    t.pick(QStringLiteral("    Start Clock"));
    ASSERT_EQ(t.platform.messages.size(), 2);
    EXPECT_EQ(t.platform.messages.last(), QStringLiteral("Vellary did not save \"vellarylog-Report.txt\": the file "
                                                         "could not be read, and saving would replace it."));
    EXPECT_TRUE(QFile::exists(t.platform.filePath(name + QStringLiteral("/keep"))));
    EXPECT_EQ(t.logWindow().logList->listCount(), 1) << "the running clock stays in the list";

    // Once it can be read it loads and saves as any other.
    ASSERT_TRUE(QDir(t.platform.filePath(name)).removeRecursively());
    load("0\n" + ClosedLine + "\n");
    EXPECT_EQ(rows(), std::vector<LogRow>{Closed});
    t.prefs().setProjectTotal(75);
    t.saveLog();
    EXPECT_EQ(file(), "75\n" + ClosedLine + "\n");
    EXPECT_EQ(t.platform.messages.size(), 2);
}

TEST_F(LogFile, ALogThatIsNoRegularFileOrTooLargeIsToldOnceNotReadAndNeverSavedOver)
{
    const QString name = vellary::ProjectList::logFileName(QStringLiteral("Report"));
    // Each kind from the test harness has a label, a reason text, and a way to put a file in place
    // that is not a regular file or is too large.
    for (const headless::Unreadable &kind : headless::unreadableKinds()) {
        SCOPED_TRACE(kind.what);
        // Read once as a log, then replaced.
        load("0\n" + ClosedLine + "\n");
        ASSERT_TRUE(QFile::remove(t.platform.filePath(name)));
        headless::UnreadableFile file(kind, t.platform.filePath(name));
        ASSERT_TRUE(file.made());
        t.platform.messages.clear();
        // Two loads in a row must give one message, not two, even though the file replaced one
        // that loaded well just before.
        t.loadLog();
        t.loadLog();
        EXPECT_TRUE(rows().empty());
        EXPECT_EQ(t.platform.messages,
                  QStringList{QStringLiteral("Vellary could not read \"vellarylog-Report.txt\": %1. The log is not "
                                             "shown, and it is not saved over until it can be read.")
                                  .arg(kind.reason)});
        // Start Clock tries to save and is refused with a second message. intact() and rescued()
        // then check that the planted file was left as it was.
        t.pick(headless::menu::Start);
        EXPECT_EQ(t.platform.messages.size(), 2);
        EXPECT_TRUE(file.intact());
        EXPECT_FALSE(file.rescued()) << "the log was read from a FIFO";
        // Stopping the clock lets the next kind begin with no clock running.
        t.pick(headless::menu::Stop);
    }
}

TEST(ProjectListFile, ReadsOneNamePerLineUpToAnEmptyLine)
{
    struct Case
    {
        const char *why;
        QByteArray file;
        QStringList names;
    };
    const std::vector<Case> cases{
        {"two projects", "Report\nAlpha\n", {"Report", "Alpha"}},
        {"no line break after the last", "Report\nAlpha", {"Report", "Alpha"}},
        {"Windows line ends", "Report\r\nAlpha\r\n", {"Report", "Alpha"}},
        {"an empty first line: no projects", "\nReport\n", {}},
        {"an empty line ends the list", "Report\n\nAlpha\n", {"Report"}},
        {"names with blanks and UTF-8",
         "Big Client\nCaf\xc3\xa9 \xe2\x98\x95\n",
         {"Big Client", QStringLiteral("Caf\u00e9 \u2615")}},
        {"an empty file", "", {}},
    };
    // Each case launches a fresh application on the given list. The chooser's rows must equal the
    // names read, its edit text must stay empty, and the button must read Use.
    for (const Case &c : cases) {
        TestApp t;
        t.givenProjects(c.file);
        t.app.launch();
        const QStringList combo = t.panel().projectChooser->rows();
        EXPECT_EQ(t.projects().names(), c.names) << c.why;
        EXPECT_EQ(combo, c.names) << c.why;
        EXPECT_EQ(t.panel().projectChooser->text(), QString()) << c.why << ": the combo box's own text is not set";
        EXPECT_EQ(t.panel().useProjectButton->caption(), QStringLiteral("Use")) << c.why;
    }
}

TEST(ProjectListFile, EveryKindOfLineEndIsReadWholeAndWrittenBackWithLineFeeds)
{
    // A carriage return inside a name of a file of line feeds stays in the
    // name: such a name is listed, never used, and written back as it was.
    struct Case
    {
        const char *why;
        QByteArray file;
        QStringList names;
        QByteArray saved;
    };
    // A lone carriage return ends a name only in a file with no line feed. In a file with line
    // feeds it stays inside the name. Every save ends each line with a line feed.
    const std::vector<Case> cases{
        {"line feeds", "Report\nAlpha\n", {"Report", "Alpha"}, "Report\nAlpha\n"},
        {"Windows line ends", "Report\r\nAlpha\r\n", {"Report", "Alpha"}, "Report\nAlpha\n"},
        {"carriage returns alone", "Report\rAlpha\r", {"Report", "Alpha"}, "Report\nAlpha\n"},
        {"carriage returns alone, none after the last", "Report\rAlpha", {"Report", "Alpha"}, "Report\nAlpha\n"},
        {"a carriage return inside a name, line feeds",
         "Report\nBig\rClient\n",
         {"Report", "Big\rClient"},
         "Report\nBig\rClient\n"},
        {"a carriage return inside a name, Windows line ends",
         "Report\r\nBig\rClient\r\n",
         {"Report", "Big\rClient"},
         "Report\nBig\rClient\n"},
    };
    for (const Case &c : cases) {
        TestApp t;
        t.givenProjects(c.file);
        t.app.launch();
        EXPECT_EQ(t.panel().projectChooser->rows(), c.names) << c.why;
        EXPECT_TRUE(t.projects().save(t.projects().names())) << c.why;
        EXPECT_EQ(t.platform.readFile(QStringLiteral("vellaryprojects.txt")), c.saved) << c.why;
    }
}

TEST(ProjectListFile, AListThatCannotBeReadIsToldOnceAndNeverSavedOver)
{
    for (const headless::Unreadable &kind : headless::unreadableKinds()) {
        SCOPED_TRACE(kind.what);
        TestApp t;
        headless::UnreadableFile list(kind, t.platform.filePath(QStringLiteral("vellaryprojects.txt")));
        ASSERT_TRUE(list.made());
        // The preferences naming Report and a Report log are given, so the launch still has a
        // current project although the list cannot be read.
        t.givenReportPrefs();
        t.givenLog(QStringLiteral("Report"), "0\n" + ClosedLine + "\n");
        t.app.launch();
        // One message, and not the first-run hint: the list is not empty.
        EXPECT_EQ(t.platform.messages,
                  QStringList{QStringLiteral("Vellary could not read \"vellaryprojects.txt\": %1. The project list is "
                                             "not shown, and it is not saved over until it can be read.")
                                  .arg(kind.reason)});
        EXPECT_TRUE(t.projects().names().isEmpty());
        EXPECT_EQ(t.projects().currentProject(), QStringLiteral("Report")) << "the current project is still used";

        // Neither Add nor Delete replaces the list; both change nothing.
        const QString notSaved = QStringLiteral("Vellary did not save \"vellaryprojects.txt\": the file could not be "
                                                "read, and saving would replace it.");
        t.platform.messages.clear();
        // Add tries to save the list and is refused with the not-saved message, and no name is
        // held.
        t.panel().newProjectName->userType(QStringLiteral("Report"));
        t.panel().addProjectButton->userClick();
        EXPECT_EQ(t.platform.messages, QStringList{notSaved});
        EXPECT_TRUE(t.projects().names().isEmpty());
        t.platform.messages.clear();
        // Delete is refused the same way before any confirmation question is asked. The Report log
        // file stays as it was.
        t.panel().projectChooser->userType(QStringLiteral("Report"));
        t.panel().deleteProjectButton->userClick();
        EXPECT_EQ(t.platform.messages, QStringList{notSaved});
        EXPECT_TRUE(t.platform.questions.isEmpty());
        EXPECT_EQ(t.logFile(QStringLiteral("Report")), "0\n" + ClosedLine + "\n");
        EXPECT_TRUE(list.intact());
        EXPECT_FALSE(list.rescued()) << "the launch waited on a FIFO";
    }
}

TEST(ProjectListFile, ANameNotInUtf8KeepsItsCharactersAndIsWrittenInUtf8)
{
    TestApp t;
    // A list saved with a byte order mark, a name in UTF-8 holding U+FFFD and
    // U+FEFF, and a name in Latin-1.
    t.givenProjects("\xef\xbb\xbfReport\nDraft \xef\xbf\xbd\xef\xbb\xbf\nCaf\xe9\n");
    t.app.launch();
    const QStringList names{QStringLiteral("Report"), QStringLiteral("Draft \ufffd\ufeff"),
                            QStringLiteral("Caf\u00e9")};
    EXPECT_EQ(t.panel().projectChooser->rows(), names);
    // Saving writes every name in UTF-8. The byte order mark at the start of the file is not
    // written back, but the U+FEFF inside the second name is kept.
    EXPECT_TRUE(t.projects().save(t.projects().names()));
    EXPECT_EQ(t.platform.readFile(QStringLiteral("vellaryprojects.txt")),
              "Report\nDraft \xef\xbf\xbd\xef\xbb\xbf\nCaf\xc3\xa9\n");
}

// A long list loads in one pass: the chooser hears of all the names at once,
// not name by name (a view that follows every single row makes the launch
// with thousands of projects crawl).
TEST(ProjectListFile, TheChooserHearsOfTheWholeListAtOnce)
{
    TestApp t;
    QByteArray file;
    for (int i = 1; i <= 300; ++i)
        file += "Project " + QByteArray::number(i) + "\n";
    t.givenProjects(file);
    t.app.launch();
    ASSERT_EQ(t.projects().names().size(), 300);
    ASSERT_EQ(t.panel().projectChooser->rowCount(), 300);

    // Counted on a second read, which empties the chooser once and fills it
    // once.
    int comboNotices = 0;
    QAbstractItemModel &combo = t.panel().projectChooser->rowModel();
    // Each signal counts once, however many rows it covers. Two notices for 300 names show that
    // the read is not reported row by row.
    for (auto notice : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        QObject::connect(&combo, notice, [&] { ++comboNotices; });
    QObject::connect(&combo, &QAbstractItemModel::modelReset, [&] { ++comboNotices; });
    t.projects().read();
    EXPECT_EQ(comboNotices, 2);
    EXPECT_EQ(t.panel().projectChooser->rowCount(), 300);
    EXPECT_EQ(t.panel().projectChooser->rows().at(299), QStringLiteral("Project 300"));
}

TEST(ProjectListFile, AMissingListIsCreatedEmpty)
{
    TestApp t;
    t.app.launch();
    // A launch without a list file creates one with no bytes in it.
    EXPECT_TRUE(t.platform.fileExists(QStringLiteral("vellaryprojects.txt")));
    EXPECT_EQ(t.platform.readFile(QStringLiteral("vellaryprojects.txt")), QByteArray());
    EXPECT_TRUE(t.projects().names().isEmpty());
}

TEST(ProjectListFile, WritesTheNamesGivenAndHoldsThem)
{
    TestApp t;
    t.givenProjects("Report\nAlpha\nBeta\n");
    t.app.launch();
    const QStringList names{QStringLiteral("Report"), QStringLiteral("Beta"), QStringLiteral("Caf\u00e9 Client")};
    // save replaces the held names with the ones given, including a name that was not in the file.
    // It writes one name per line in UTF-8.
    EXPECT_TRUE(t.projects().save(names));
    EXPECT_EQ(t.platform.readFile(QStringLiteral("vellaryprojects.txt")), "Report\nBeta\nCaf\xc3\xa9 Client\n");
    EXPECT_EQ(t.projects().names(), names);

    // An empty list writes a file of zero bytes, with no line end.
    EXPECT_TRUE(t.projects().save({}));
    EXPECT_EQ(t.platform.readFile(QStringLiteral("vellaryprojects.txt")), QByteArray());
}

// A fresh folder that can be made read-only or full. As root (who writes
// into any folder whatever its permissions) it is a filesystem of 64 KiB
// mounted over the folder, private to this test program where the system
// allows it and undone at the end; as another user the folder's permissions
// make it read-only, and it cannot be filled.
class TinyFilesystem
{
public:
    // Root gets a 64 KiB tmpfs mounted over the temporary folder, which serves both the read-only
    // tests and the full tests. Any other user gets the permissions path, where the folder can be
    // made read-only but never full.
    TinyFilesystem()
    {
        // A user who is not root cannot mount, so filling is unavailable and the folder's
        // permissions are used for read-only.
        if (geteuid() != 0) {
            cannotFill_ = "filling a small filesystem needs root to mount one";
            return;
        }
        // A mount namespace of our own, so that nothing is left mounted if
        // the program dies; without one, the mount is undone below.
        if (unshare(CLONE_NEWNS) == 0)
            mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
        // If the folder or the mount fails, both cannotProtect_ and cannotFill_ hold the error
        // text, and the tests that need the folder skip.
        if (!dir_.isValid() || mount("tmpfs", path(), "tmpfs", 0, "size=64k") != 0) {
            cannotFill_ = cannotProtect_ = std::string("cannot mount a tmpfs as root: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    // A mounted filesystem is detached lazily, so it goes even if files are still open. Otherwise
    // the owner's write bit is restored, which lets QTemporaryDir remove the folder after this
    // body runs.
    ~TinyFilesystem()
    {
        if (mounted_)
            umount2(path(), MNT_DETACH);
        else
            makeWritable();
    }
    TinyFilesystem(const TinyFilesystem &) = delete;
    TinyFilesystem &operator=(const TinyFilesystem &) = delete;

    // Why the folder cannot be made read-only or full; empty when it can.
    const std::string &cannotProtect() const { return cannotProtect_; }
    const std::string &cannotFill() const { return cannotFill_; }
    QString folder() const { return dir_.path(); }

    // Remounts read-only with the same size option. For a user who is not root, it drops the
    // owner's write bit instead, so creating a file fails with a permission error.
    bool makeReadOnly()
    {
        if (mounted_)
            return mount("tmpfs", path(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k") == 0;
        return QFile::setPermissions(folder(), QFile::ReadOwner | QFile::ExeOwner);
    }
    bool makeWritable()
    {
        if (mounted_)
            return mount("tmpfs", path(), "tmpfs", MS_REMOUNT, "size=64k") == 0;
        return QFile::setPermissions(folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Fills the filesystem up to `spare` bytes.
    bool fill(qint64 spare)
    {
        QFile filler(QDir(folder()).filePath(QStringLiteral("filler")));
        if (!mounted_ || !filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const QByteArray page(4096, 'f');
        // Writes 4096-byte pages, unbuffered, until a write comes up short because the filesystem
        // is full. The write itself is the loop's step, so the body is empty.
        while (filler.write(page) == page.size()) {
        }
        filler.close();
        // Shrinking the filler hands that many bytes back. For example, fill(8192) leaves 8 KiB
        // free, so part of a large log fits before the write fails.
        if (spare > 0)
            filler.resize(filler.size() - spare);
        return true;
    }
    void unfill() { QFile::remove(QDir(folder()).filePath(QStringLiteral("filler"))); }

private:
    // The mount calls take a char path in the local 8-bit encoding, kept in pathBytes_.
    const char *path() const { return pathBytes_.constData(); }
    QTemporaryDir dir_;
    // Initialised from dir_, so it must be declared after dir_; otherwise it would read the path
    // of a directory not yet made.
    QByteArray pathBytes_ = dir_.path().toLocal8Bit();
    std::string cannotProtect_, cannotFill_;
    bool mounted_ = false;
};

// The three files as the program writes them, in such a folder, and an
// application launched on them.
struct FailedSave : ::testing::Test
{
    void SetUp() override
    {
        // The application's data folder is pointed at the test filesystem before any file is given
        // or the application launched.
        t.platform.setFolder(fs.folder());
        t.givenPrefs(Prefs);
        t.givenProjects(Projects);
        t.givenLog(QStringLiteral("Report"), Log);
        t.app.launch();
        ASSERT_TRUE(t.platform.messages.isEmpty()) << t.platform.messages.join(" | ").toStdString();
    }

    // Hidden files are listed too, so a temporary file left behind by a failed save would show in
    // the listing.
    QStringList files() const { return QDir(fs.folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    // The saves that can fail, each with the file it writes and what it
    // changed in memory before the save.
    struct Save
    {
        const char *what;
        QString file;
        QByteArray old; // empty: no file before
        // run makes the change and attempts the save. memoryKept checks that the change made in
        // memory survives the failed save.
        std::function<void(TestApp &)> run;
        std::function<void(TestApp &)> memoryKept;
    };
    static std::vector<Save> saves();

    // Runs one save that must fail and expects exactly one message: prefix, reason, suffix. The
    // reason cut from between them must hold the expected system error and not a generic unknown
    // error. The file must keep its old bytes, or still not exist, and the listing must not
    // change.
    void expectFailed(const Save &s, const char *filesystem, const QString &reasonPart)
    {
        SCOPED_TRACE(std::string(s.what) + " on a " + filesystem + " filesystem");
        const QStringList before = files();
        t.platform.messages.clear();
        s.run(t);
        ASSERT_EQ(t.platform.messages.size(), 1) << t.platform.messages.join(" | ").toStdString();
        const QString message = t.platform.messages.first();
        const QString prefix = QStringLiteral("Vellary could not save \"%1\": ").arg(s.file);
        // A file that was not there before was not made either.
        const QString suffix = s.old.isEmpty() ? QStringLiteral(". The file was not created.")
                                               : QStringLiteral(". The file keeps its previous content.");
        EXPECT_TRUE(message.startsWith(prefix) && message.endsWith(suffix)) << message.toStdString();
        // The reason is the text between the prefix and the suffix: it starts after prefix.size()
        // characters and stops suffix.size() characters before the end.
        const QString reason = message.mid(prefix.size(), message.size() - prefix.size() - suffix.size());
        EXPECT_TRUE(reason.contains(reasonPart)) << "reason: " << reason.toStdString();
        EXPECT_FALSE(reason.contains(QStringLiteral("Unknown error"))) << "reason: " << reason.toStdString();
        EXPECT_EQ(t.platform.readFile(s.file), s.old);
        EXPECT_EQ(t.platform.fileExists(s.file), !s.old.isEmpty());
        EXPECT_EQ(files(), before) << "no file is left aside";
        s.memoryKept(t);
    }

    static inline const QByteArray Prefs = headless::PrefsText().projectTotal(75);
    static constexpr const char *Projects = "Report\n";
    static constexpr const char *Log = "75\n1/5/13  9:05 AM\t1/5/13  10:20 AM\t75\tReport draft\n";

    // fs is declared before t, so the filesystem is mounted before the application is built and
    // unmounted only after the application is destroyed.
    TinyFilesystem fs;
    TestApp t;
};

// One entry for each kind of data file. Every save runs against the same launched application, so
// the changes from earlier entries stay in memory.
std::vector<FailedSave::Save> FailedSave::saves()
{
    return {
        {"the preferences", QStringLiteral("vellary.txt"), Prefs,
         [](TestApp &t) {
             t.prefs().setMinutesBetweenBreaks(30);
             t.panel().saveSettings();
         },
         [](TestApp &t) { EXPECT_EQ(t.prefs().minutesBetweenBreaks(), 30); }},
        {"the project list", QStringLiteral("vellaryprojects.txt"), Projects,
         [](TestApp &t) {
             // save returns false when the write fails, and the names held stay the ones read from
             // disk.
             EXPECT_FALSE(t.projects().save(t.projects().names() + QStringList{QStringLiteral("Alpha")}));
         },
         // The names held stay those of the file.
         [](TestApp &t) { EXPECT_EQ(t.projects().names().size(), 1); }},
        {"the log, at Start Clock", QStringLiteral("vellarylog-Report.txt"), Log,
         [](TestApp &t) { t.pick(QStringLiteral("    Start Clock")); },
         [](TestApp &t) {
             // The new row and the running state stay in memory, though the log could not be
             // written. The stamp is the test clock's time.
             ASSERT_EQ(t.logWindow().logList->listCount(), 2);
             EXPECT_EQ(t.logWindow().logList->cell(1, 0), QStringLiteral("1/5/13  9:00 AM"));
             EXPECT_EQ(t.app.core().statusTitle().state(), QStringLiteral("Running"));
         }},
        {"a new project's log", QStringLiteral("vellarylog-Alpha.txt"), QByteArray(),
         [](TestApp &t) { EXPECT_FALSE(t.projects().makeNewLog(QStringLiteral("Alpha"))); }, [](TestApp &) {}},
    };
}

TEST_F(FailedSave, OnAReadOnlyFilesystemKeepsTheOldFileAndSaysWhy)
{
    if (!fs.cannotProtect().empty())
        GTEST_SKIP() << fs.cannotProtect();
    // For root this remounts the tmpfs read-only; for any other user it drops the folder's write
    // permission.
    ASSERT_TRUE(fs.makeReadOnly());
    // Root writes into any folder: its read-only folder is a read-only mount.
    const QString reason =
        geteuid() == 0 ? QStringLiteral("Read-only file system") : QStringLiteral("Permission denied");
    for (const Save &s : saves())
        expectFailed(s, "read-only", reason);
    // The same saves go through once the filesystem can be written.
    ASSERT_TRUE(fs.makeWritable());
    // With the filesystem writable again, the settings and the log still held in memory save with
    // no message. The log then has three lines: the total, the old row and the row Start Clock
    // added.
    t.platform.messages.clear();
    t.panel().saveSettings();
    t.saveLog();
    EXPECT_TRUE(t.platform.messages.isEmpty()) << t.platform.messages.join(" | ").toStdString();
    EXPECT_TRUE(t.platform.readFile(QStringLiteral("vellary.txt")).contains("#TimeBetweenBreaks 30\n"));
    EXPECT_EQ(t.logFile(QStringLiteral("Report")).count('\n'), 3);
}

TEST_F(FailedSave, OnAFullFilesystemKeepsTheOldFileAndSaysWhy)
{
    if (!fs.cannotFill().empty())
        GTEST_SKIP() << fs.cannotFill();
    // fill(0) leaves no free space at all.
    ASSERT_TRUE(fs.fill(0));
    for (const Save &s : saves())
        expectFailed(s, "full", QStringLiteral("No space left on device"));
    // Removing the filler frees the space, and the settings changed in the loop then save with no
    // message.
    fs.unfill();
    t.platform.messages.clear();
    t.panel().saveSettings();
    EXPECT_TRUE(t.platform.messages.isEmpty()) << t.platform.messages.join(" | ").toStdString();
}

TEST_F(FailedSave, ALogLargerThanTheSpaceLeftKeepsTheOldFileAndSaysWhy)
{
    // Part of the new log fits: the write stops short, and that is a failure
    // with its own reason, not a shorter file.
    if (!fs.cannotFill().empty())
        GTEST_SKIP() << fs.cannotFill();
    ASSERT_TRUE(fs.fill(8192));
    for (int i = 0; i < 600; ++i)
        t.projectLog().appendRow({{QStringLiteral("1/5/13  9:05 AM"), {}, {}, {}}, {}});
    // 600 open rows make the new log far larger than the 8 KiB left, so the write stops part of
    // the way. 601 rows, the file's one plus the 600 appended, stay in memory.
    const Save s{"a log larger than the space left", QStringLiteral("vellarylog-Report.txt"), Log,
                 [](TestApp &app) { app.saveLog(); },
                 [](TestApp &app) { EXPECT_EQ(app.logWindow().logList->listCount(), 601); }};
    expectFailed(s, "nearly full", QStringLiteral("No space left on device"));
}

TEST_F(FailedSave, ALoadedLogOfManyMebibytesLargerThanTheSpaceLeftKeepsTheOldFileAndSaysWhy)
{
    // Rows read from a file are written from its bytes, a mebibyte at a
    // time: a write that fails part of the way is a failure all the same.
    if (!fs.cannotFill().empty())
        GTEST_SKIP() << fs.cannotFill();
    ASSERT_TRUE(fs.fill(8192));
    // mid(3) drops the total line "75\n" from Log and leaves one row with its line end. Repeated
    // 50000 times, that is over 2 MiB, far beyond the space left.
    const QByteArray rows = (QByteArray(Log).mid(3)).repeated(50000);
    // appendFile adds the rows given as file bytes, total line included. The list then holds the
    // original row plus 50000.
    t.projectLog().appendFile("0\n" + rows);
    ASSERT_GT(rows.size(), 2 << 20);
    const Save s{"a loaded log of many mebibytes", QStringLiteral("vellarylog-Report.txt"), Log,
                 [](TestApp &app) { app.saveLog(); },
                 [](TestApp &app) { EXPECT_EQ(app.logWindow().logList->listCount(), 50001); }};
    expectFailed(s, "nearly full", QStringLiteral("No space left on device"));
}

// The data folder removed while the program runs (a user cleaning it up),
// after a launch on the three files in a folder that the platform made, as a
// first launch makes it.
struct RemovedFolder
{
    // The data folder is set to a subfolder that does not exist yet. The launch creates it, and
    // its permissions are recorded so that a save which makes it again can be checked against
    // them. The folder is then removed with all its files.
    RemovedFolder()
    {
        t.platform.setFolder(QDir(t.platform.folder()).filePath(QStringLiteral("vellary")));
        EXPECT_EQ(t.platform.preferencesFolder(), folder());
        permissions = QFileInfo(folder()).permissions();
        t.launchWith("75\n1/5/13  9:05 AM\t1/5/13  10:20 AM\t75\tReport draft\n");
        t.platform.messages.clear();
        EXPECT_TRUE(QDir(folder()).removeRecursively());
    }

    QString folder() const { return t.platform.folder(); }
    // A file where the folder was: the folder cannot be made again.
    void fileInItsPlace()
    {
        // A plain file at the folder's path stops the folder from being made again.
        QFile file(folder());
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // The saves of the data files, each with its file and a part of what it
    // writes.
    struct Save
    {
        const char *what;
        QString file;
        std::function<void(TestApp &)> run;
        QByteArray written;
    };
    // written is a fragment each save must leave in its file: the new setting line, the updated
    // list, the stamp line Start Clock appends, or the new project's total.
    static std::vector<Save> saves()
    {
        return {
            {"the settings", QStringLiteral("vellary.txt"),
             [](TestApp &t) {
                 t.prefs().setMinutesBetweenBreaks(30);
                 t.panel().saveSettings();
             },
             "#TimeBetweenBreaks 30\n"},
            {"the project list", QStringLiteral("vellaryprojects.txt"),
             [](TestApp &t) { t.projects().save(t.projects().names() + QStringList{QStringLiteral("Alpha")}); },
             "Report\nAlpha\n"},
            {"the log, at Start Clock", QStringLiteral("vellarylog-Report.txt"),
             [](TestApp &t) { t.pick(headless::menu::Start); }, "\n1/5/13  9:00 AM\t"},
            {"a new project's log", QStringLiteral("vellarylog-Alpha.txt"),
             [](TestApp &t) { t.projects().makeNewLog(QStringLiteral("Alpha")); }, "0\n"},
        };
    }

    TestApp t;
    QFileDevice::Permissions permissions;
};

// Each save makes the folder again, as the launch makes it, and keeps what
// it saves without a word.
TEST(RemovedDataFolder, EachSaveMakesItAgainAsTheLaunchDoes)
{
    // A fresh RemovedFolder for each save, so every save meets a missing folder.
    for (const RemovedFolder::Save &s : RemovedFolder::saves()) {
        SCOPED_TRACE(s.what);
        RemovedFolder f;
        s.run(f.t);
        EXPECT_TRUE(f.t.platform.messages.isEmpty()) << f.t.platform.messages.join(" | ").toStdString();
        EXPECT_TRUE(f.t.platform.readFile(s.file).contains(s.written)) << f.t.platform.readFile(s.file).toStdString();
        // The folder made again gets the same permissions the launch gave it.
        EXPECT_EQ(QFileInfo(f.folder()).permissions(), f.permissions);
    }
}

// Start Clock, then quit: the stamp and the settings are kept, and the
// program ends well.
TEST(RemovedDataFolder, StartClockThenQuitKeepTheStampAndTheSettings)
{
    RemovedFolder f;
    f.t.pick(headless::menu::Start);
    f.t.panel().userClose();
    EXPECT_TRUE(f.t.platform.messages.isEmpty()) << f.t.platform.messages.join(" | ").toStdString();
    // Quitting ends with exit code 0, reported once. The settings file exists again and names
    // Report as the current project.
    EXPECT_EQ(f.t.platform.quitCodes, std::vector<int>{0});
    EXPECT_TRUE(f.t.logFile(QStringLiteral("Report")).endsWith("\n1/5/13  9:00 AM\t\t\t\n"))
        << f.t.logFile(QStringLiteral("Report")).toStdString();
    EXPECT_TRUE(f.t.platform.readFile(QStringLiteral("vellary.txt")).contains("#MyProject Report\n"));
}

// Only a folder that cannot be made again is told, by each save that needs
// it, as a file that was not created.
TEST(RemovedDataFolder, AFolderThatCannotBeMadeAgainIsToldByEachSave)
{
    for (const RemovedFolder::Save &s : RemovedFolder::saves()) {
        SCOPED_TRACE(s.what);
        RemovedFolder f;
        // With a file in the folder's place, every save gives one "not created" message, even for
        // files that existed before the removal took them with the folder.
        f.fileInItsPlace();
        s.run(f.t);
        ASSERT_EQ(f.t.platform.messages.size(), 1) << f.t.platform.messages.join(" | ").toStdString();
        const QString message = f.t.platform.messages.first();
        EXPECT_TRUE(message.startsWith(QStringLiteral("Vellary could not save \"%1\": ").arg(s.file)) &&
                    message.endsWith(QStringLiteral(". The file was not created.")))
            << message.toStdString();
    }
}

} // namespace
