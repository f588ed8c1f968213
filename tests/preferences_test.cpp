// The preferences file "vellary.txt": its reading into the settings, its
// writing from the settings and the control panel, and a settings folder that
// cannot be had.

#include "special_files.h"
#include "test_app.h"

#include <QDir>
#include <QFile>
#include <limits>
#include <ostream>
#include <vector>

namespace {

using headless::TestApp;

// Every setting that the preferences file holds.
struct Settings
{
    // Whole-number settings are kept as 32-bit values, which is the range the reader clamps to.
    std::int32_t top = 0, left = 0, minutesBetweenBreaks = 0, minutesToPostpone = 0, projectTotal = 0;
    // On/off settings are compared as the text the preferences keep, not as booleans.
    QString settingsFolded, currentProject, breaksOn;

    // Takes a snapshot of the loaded preferences; the current project comes from the project list,
    // not from the preferences.
    static Settings of(TestApp &t)
    {
        const vellary::Preferences &p = t.prefs();
        return {p.controlPanelTop(), p.controlPanelLeft(),   p.minutesBetweenBreaks(),      p.minutesToPostpone(),
                p.projectTotal(),    p.settingsFoldedText(), t.projects().currentProject(), p.breaksOnText()};
    }
    // A member-wise comparison, so EXPECT_EQ checks every field at once.
    bool operator==(const Settings &) const = default;
};

// Lets a failed EXPECT_EQ print every field instead of raw bytes.
std::ostream &operator<<(std::ostream &os, const Settings &s)
{
    return os << "{position " << s.top << "," << s.left << ", breaks " << s.minutesBetweenBreaks << ", postpone "
              << s.minutesToPostpone << ", minutes " << s.projectTotal << ", folded \""
              << s.settingsFolded.toStdString() << "\", project \"" << s.currentProject.toStdString()
              << "\", breaks on \"" << s.breaksOn.toStdString() << "\"}";
}

// The settings when there is no file at all, and the start values that a
// readable file leaves where it names no setting.
const Settings Defaults{150, 150, 45, 5, 0, "False", "", "True"};
// All zeros and empty texts: what a file that can be read leaves wherever it names no setting.
const Settings Start{};

// Starts from Start and applies the single change a case expects.
Settings startWith(void (*change)(Settings &))
{
    Settings s = Start;
    change(s);
    return s;
}

// The seven directives in the order the program writes them. Saving after a plain launch
// reproduces these bytes exactly.
const QByteArray FullFile = "#Window1Position 150,150\n#TimeBetweenBreaks 45\n#HoldOffTime 5\n#MyMinutes 75\n"
                            "#ShrinkWindow False\n#MyProject Report\n#UseBreak True\n";

TEST(LoadSettings, ReadsTheDirectivesOfTheFile)
{
    struct Case
    {
        const char *why;
        const char *file; // nullptr: no file
        Settings expected;
    };
    // The reading rules these cases pin down: "#key value" splits at the first blank; keys match
    // in any letter case and the last one wins; lines starting with ' are skipped; an empty line
    // or any other line stops the reading. A file that can be read, even an empty one, gives Start
    // instead of Defaults.
    const std::vector<Case> cases{
        {"no file: the defaults", nullptr, Defaults},
        {"the file as the program writes it", FullFile.constData(), {150, 150, 45, 5, 75, "False", "Report", "True"}},
        {"Windows line ends read the same",
         "#Window1Position 150,150\r\n#TimeBetweenBreaks 45\r\n#HoldOffTime 5\r\n#MyMinutes 75\r\n"
         "#ShrinkWindow False\r\n#MyProject Report\r\n#UseBreak True\r\n",
         {150, 150, 45, 5, 75, "False", "Report", "True"}},
        {"no line break after the last line", "#HoldOffTime 2",
         startWith([](Settings &s) { s.minutesToPostpone = 2; })},
        {"the last of a repeated key wins, in any letter case", "#TimeBetweenBreaks 30\n#timebetweenbreaks 50\n",
         startWith([](Settings &s) { s.minutesBetweenBreaks = 50; })},
        {"a key in capitals matches", "#USEBREAK False\n", startWith([](Settings &s) { s.breaksOn = "False"; })},
        {"a key without a blank is skipped", "#ShrinkWindow\n#UseBreak True\n",
         startWith([](Settings &s) { s.breaksOn = "True"; })},
        {"a blank right after # makes an empty key that matches nothing", "# 45\n#HoldOffTime 3\n",
         startWith([](Settings &s) { s.minutesToPostpone = 3; })},
        {"a project name keeps its inner blank", "#MyProject Big Client\n",
         startWith([](Settings &s) { s.currentProject = "Big Client"; })},
        {"the value is everything after the first blank", "#MyProject  two blanks \n",
         startWith([](Settings &s) { s.currentProject = " two blanks "; })},
        {"nothing after the blank is an empty name", "#MyProject \n#HoldOffTime 1\n",
         startWith([](Settings &s) { s.minutesToPostpone = 1; })},
        {"a name in UTF-8", "#MyProject Caf\xc3\xa9 \xe2\x98\x95\n",
         startWith([](Settings &s) { s.currentProject = QStringLiteral("Caf\u00e9 \u2615"); })},
        {"a position without a comma is the top alone", "#Window1Position 200\n",
         startWith([](Settings &s) { s.top = 200; })},
        {"a second comma ends the left", "#Window1Position 10,20,30\n", startWith([](Settings &s) {
             s.top = 10;
             s.left = 20;
         })},
        {"an empty top", "#Window1Position ,75\n", startWith([](Settings &s) { s.left = 75; })},
        {"a negative position", "#Window1Position -20,-1000\n", startWith([](Settings &s) {
             s.top = -20;
             s.left = -1000;
         })},
        {"a comment between two directives is skipped", "#TimeBetweenBreaks 30\n'a comment\n#HoldOffTime 9\n",
         startWith([](Settings &s) {
             s.minutesBetweenBreaks = 30;
             s.minutesToPostpone = 9;
         })},
        {"an empty line ends the reading",
         "#TimeBetweenBreaks 30\n#HoldOffTime 9\n#MyMinutes 12\n\n#UseBreak True\n#MyProject Report\n",
         startWith([](Settings &s) {
             s.minutesBetweenBreaks = 30;
             s.minutesToPostpone = 9;
             s.projectTotal = 12;
         })},
        {"a line of neither # nor ' ends the reading", "#HoldOffTime 9\nHello\n#MyMinutes 12\n",
         startWith([](Settings &s) { s.minutesToPostpone = 9; })},
        {"a first line of neither: nothing read and no defaults", "Hello\n#TimeBetweenBreaks 30\n", Start},
        {"an empty file: the start values, not the defaults", "", Start},
        {"an empty first line: the start values", "\n#TimeBetweenBreaks 30\n", Start},
        {"values outside the control panel's ranges are taken unchanged",
         "#TimeBetweenBreaks 500\n#HoldOffTime -3\n#MyMinutes -70\n", startWith([](Settings &s) {
             s.minutesBetweenBreaks = 500;
             s.minutesToPostpone = -3;
             s.projectTotal = -70;
         })},
        {"no leading number reads 0, a fraction is dropped", "#TimeBetweenBreaks abc\n#HoldOffTime 4.9 min\n",
         startWith([](Settings &s) { s.minutesToPostpone = 4; })},
        {"huge numbers stop at the Int32 limits", "#MyMinutes 99999999999\n#Window1Position -99999999999,5\n",
         startWith([](Settings &s) {
             s.projectTotal = std::numeric_limits<std::int32_t>::max();
             s.top = std::numeric_limits<std::int32_t>::min();
             s.left = 5;
         })},
        {"on/off texts are taken as they are", "#UseBreak true\n#ShrinkWindow yes\n", startWith([](Settings &s) {
             s.breaksOn = "true";
             s.settingsFolded = "yes";
         })},
        {"an unknown key is ignored", "#Unknown 5\n#HoldOffTime 2\n",
         startWith([](Settings &s) { s.minutesToPostpone = 2; })},
        {"a tab in a value is kept", "#ShrinkWindow Big\tClient\n",
         startWith([](Settings &s) { s.settingsFolded = "Big\tClient"; })},
        {"a project that cannot name a log file is not taken", "#MyProject Big\tClient\n", Start},
    };
    for (const Case &c : cases) {
        TestApp t;
        // A null file leaves the folder without a preferences file.
        if (c.file)
            t.givenPrefs(c.file);
        t.prefs().load();
        EXPECT_EQ(Settings::of(t), c.expected) << c.why;
        // Even malformed content raises no message.
        EXPECT_TRUE(t.platform.messages.isEmpty()) << c.why << ": reading never reports anything";
    }
}

TEST(LoadSettings, AProjectNameNotInUtf8KeepsItsCharactersAndIsSavedInUtf8)
{
    TestApp t;
    // The project name's last byte is not valid UTF-8. It is still read as é, and the text that
    // follows it is still read.
    t.givenPrefs("\xef\xbb\xbf#MyProject Caf\xe9\n#UseBreak True\n");
    t.givenProjects("Caf\xc3\xa9\n");
    t.app.launch();
    EXPECT_EQ(t.projects().currentProject(), QStringLiteral("Caf\u00e9"));
    EXPECT_EQ(t.prefs().breaksOnText(), QStringLiteral("True"));
    // The caption shows the current project "Café" was recognised against the project list.
    EXPECT_EQ(t.panel().useProjectButton->caption(), QStringLiteral("Using"));
    t.panel().saveAndQuit();
    // On save the name is written back as UTF-8.
    EXPECT_TRUE(t.platform.readFile(QStringLiteral("vellary.txt")).contains("\n#MyProject Caf\xc3\xa9\n"));
}

TEST(LoadSettings, AFileThatCannotBeOpenedGivesTheDefaults)
{
    TestApp t;
    // A folder under the preferences name exists but cannot be opened as a file.
    ASSERT_TRUE(QDir(t.platform.folder()).mkdir(QStringLiteral("vellary.txt")));
    t.prefs().load();
    EXPECT_EQ(Settings::of(t), Defaults);
    EXPECT_TRUE(t.platform.messages.isEmpty());
}

TEST(LoadSettings, AFileThatIsNoRegularFileOrTooLargeGivesTheDefaultsAndIsNeverSavedOver)
{
    // Runs once for each kind of path that cannot be read as a normal file.
    for (const headless::Unreadable &kind : headless::unreadableKinds()) {
        SCOPED_TRACE(kind.what);
        TestApp t;
        headless::UnreadableFile prefs(kind, t.platform.filePath(QStringLiteral("vellary.txt")));
        ASSERT_TRUE(prefs.made());
        t.givenProjects("Report\n");
        t.app.launch();
        EXPECT_EQ(Settings::of(t), Defaults);
        EXPECT_TRUE(t.platform.messages.isEmpty()) << t.platform.messages.join(" | ").toStdString();
        // Saving refuses: it reports once, and the path is left as it was.
        t.panel().saveAndQuit();
        EXPECT_EQ(t.platform.messages, QStringList{QStringLiteral("Vellary did not save \"vellary.txt\": the file "
                                                                  "could not be read, and saving would replace it.")});
        EXPECT_TRUE(prefs.intact());
        EXPECT_FALSE(prefs.rescued()) << "the launch waited on a FIFO";
    }
}

TEST(ReadDirectives, KeepsLowerCasedKeysInFileOrder)
{
    TestApp t;
    // Of these lines, the comment and "#ShrinkWindow" (which has no blank) are dropped. "# 45"
    // gives an empty key and "#UseBreak " gives an empty value.
    t.givenPrefs("#Window1Position 1,2\n'comment\n#ShrinkWindow\n# 45\n#MyProject Big Client\n#UseBreak \n");
    ASSERT_TRUE(t.prefs().readDirectives(t.platform.filePath(QStringLiteral("vellary.txt"))));
    const std::vector<std::pair<QString, QString>> expected{
        {"window1position", "1,2"}, {"", "45"}, {"myproject", "Big Client"}, {"usebreak", ""}};
    ASSERT_EQ(t.prefs().directives().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(t.prefs().directives()[i].name, expected[i].first) << i;
        EXPECT_EQ(t.prefs().directives()[i].text, expected[i].second) << i;
    }
}

TEST(ReadDirectives, FalseOnlyWhenThereIsNoReadableFile)
{
    TestApp t;
    vellary::Preferences &p = t.prefs();
    // Gives false for an empty path, a missing file and a folder.
    EXPECT_FALSE(p.readDirectives(QString()));
    EXPECT_FALSE(p.readDirectives(t.platform.filePath(QStringLiteral("missing.txt"))));
    EXPECT_FALSE(p.readDirectives(t.platform.folder()));
    t.platform.writeFile(QStringLiteral("empty.txt"), "");
    EXPECT_TRUE(p.readDirectives(t.platform.filePath(QStringLiteral("empty.txt"))));
    t.platform.writeFile(QStringLiteral("stops.txt"), "Hello\n#HoldOffTime 3\n");
    // A file that stops at its first line still counts as read, and leaves no directives.
    EXPECT_TRUE(p.readDirectives(t.platform.filePath(QStringLiteral("stops.txt"))));
    EXPECT_TRUE(p.directives().empty());
}

// An application launched with the file as the program writes it, the
// project "Report" and a log totalling 75 minutes.
struct SaveSettings : ::testing::Test
{
    // Launch must succeed without any message, so that tests can count messages raised by the
    // save.
    void SetUp() override
    {
        t.givenPrefs(FullFile);
        t.givenProjects("Report\n");
        t.givenLog(QStringLiteral("Report"), "75\n1/5/13  9:05 AM\t1/5/13  10:20 AM\t75\tdraft\n");
        t.app.launch();
        ASSERT_TRUE(t.platform.messages.isEmpty()) << t.platform.messages.join(" | ").toStdString();
    }
    QByteArray file() const { return t.platform.readFile(QStringLiteral("vellary.txt")); }
    TestApp t;
};

TEST_F(SaveSettings, WritesTheSevenDirectivesInOrder)
{
    t.panel().saveSettings();
    // Saving right after launch gives back the file byte for byte.
    EXPECT_EQ(file(), FullFile);
    EXPECT_TRUE(t.platform.messages.isEmpty());
}

TEST(SaveSettingsLineEnds, EveryKindOfLineEndIsReadWholeAndWrittenBackWithLineFeeds)
{
    // A comment that another program wrote with a carriage return inside
    // stays one line: were it split, its second half would end the reading.
    const QList<QByteArray> lines{"#Window1Position 150,150", "#TimeBetweenBreaks 30", "'written by\ranother program",
                                  "#HoldOffTime 7",           "#MyMinutes 75",         "#ShrinkWindow True",
                                  "#MyProject Report",        "#UseBreak False"};
    QList<QByteArray> withoutComment = lines;
    withoutComment.removeAt(2);
    // Saving drops comments and writes line feeds only, so every case must produce these same
    // bytes.
    const QByteArray saved = withoutComment.join('\n') + '\n';
    struct Case
    {
        const char *why;
        QByteArray file;
    };
    const std::vector<Case> cases{
        {"line feeds", lines.join('\n') + '\n'},
        {"Windows line ends", lines.join("\r\n") + "\r\n"},
        {"carriage returns alone", withoutComment.join('\r') + '\r'},
        {"carriage returns alone, none after the last line", withoutComment.join('\r')},
    };
    for (const Case &c : cases) {
        TestApp t;
        t.givenPrefs(c.file);
        t.givenProjects("Report\n");
        t.givenLog(QStringLiteral("Report"), "75\n1/5/13  9:05 AM\t1/5/13  10:20 AM\t75\tdraft\n");
        t.app.launch();
        // Every case reads the same settings, whatever line ends the file uses.
        EXPECT_EQ(Settings::of(t), (Settings{150, 150, 30, 7, 75, "True", "Report", "False"})) << c.why;
        t.panel().saveSettings();
        EXPECT_EQ(t.platform.readFile(QStringLiteral("vellary.txt")), saved) << c.why;
    }
}

TEST_F(SaveSettings, TakesThePositionOfTheLiveWindow)
{
    // Moves the live panel without touching the stored position.
    t.panel().setTop(300);
    t.panel().setLeft(40);
    t.panel().saveSettings();
    EXPECT_TRUE(file().startsWith("#Window1Position 300,40\n")) << file().toStdString();
    // Saving writes where the panel is, but the preferences still hold the loaded position.
    EXPECT_EQ(t.prefs().controlPanelTop(), 150);
    EXPECT_EQ(t.prefs().controlPanelLeft(), 150);
}

TEST_F(SaveSettings, TakesTheProjectOfTheComboBoxAndKeepsTheCurrentOne)
{
    // The saved project is whatever the combo box holds, even a name not in the list.
    t.panel().projectChooser->setText(QStringLiteral("Other"));
    t.panel().saveSettings();
    EXPECT_TRUE(file().contains("\n#MyMinutes 75\n#ShrinkWindow False\n#MyProject Other\n")) << file().toStdString();
    // The in-memory current project is not switched by the save.
    EXPECT_EQ(t.projects().currentProject(), QStringLiteral("Report"));
}

TEST_F(SaveSettings, AnEmptyComboBoxSavesNoProjectAndNoMinutes)
{
    t.panel().projectChooser->setText(QString());
    t.panel().saveSettings();
    // With no project named, MyMinutes is written as 0 and MyProject as an empty value.
    EXPECT_EQ(file(), "#Window1Position 150,150\n#TimeBetweenBreaks 45\n#HoldOffTime 5\n#MyMinutes 0\n"
                      "#ShrinkWindow False\n#MyProject \n#UseBreak True\n");
    EXPECT_EQ(t.prefs().projectTotal(), 0);
    EXPECT_EQ(t.projects().currentProject(), QStringLiteral("Report"));
}

TEST_F(SaveSettings, ALineBreakInAStoredTextIsWrittenAsABlank)
{
    // Otherwise the reader would take the rest for the end of the file. A
    // carriage return inside a line is read as part of the value.
    t.givenPrefs("#ShrinkWindow Fal\rse\n#UseBreak Tr\rue\n");
    t.prefs().load();
    ASSERT_EQ(t.prefs().breaksOnText(), QStringLiteral("Tr\rue"));
    t.panel().projectChooser->setText(QStringLiteral("Big\r\nClient"));
    t.panel().saveSettings();
    // Each line break, whether a lone carriage return or a carriage return and line feed, is
    // written as one blank: "Big\r\nClient" becomes "Big  Client" with two blanks.
    EXPECT_TRUE(file().endsWith("#ShrinkWindow Fal se\n#MyProject Big  Client\n#UseBreak Tr ue\n"))
        << file().toStdString();
    // One line feed for each of the seven directives, and no more.
    EXPECT_EQ(file().count('\n'), 7);
}

TEST_F(SaveSettings, AnOnOffTextFromTheFileIsWrittenBackAsItWasUntilTheSettingChanges)
{
    struct Case
    {
        const char *stored;
        bool on;
    };
    // "TRUE" reads as on, so letter case is ignored. "yes", an empty text and "False" all read as
    // off.
    for (const Case c : {Case{"TRUE", true}, Case{"yes", false}, Case{"", false}, Case{"False", false}}) {
        SCOPED_TRACE(c.stored);
        t.givenPrefs(QByteArray("#ShrinkWindow ") + c.stored + "\n#UseBreak " + c.stored + "\n");
        t.prefs().load();
        EXPECT_EQ(t.prefs().breaksOn(), c.on);
        EXPECT_EQ(t.prefs().settingsFolded(), c.on);
        t.panel().saveSettings();
        // Before any setter runs, the stored text is written back unchanged.
        EXPECT_TRUE(file().contains(QByteArray("\n#ShrinkWindow ") + c.stored + "\n")) << file().toStdString();
        EXPECT_TRUE(file().endsWith(QByteArray("\n#UseBreak ") + c.stored + "\n")) << file().toStdString();
        // Calling a setter, even with the value already read, replaces the stored text. The
        // setting is then written as True or False.
        t.prefs().setBreaksOn(c.on);
        t.prefs().setSettingsFolded(!c.on);
        t.panel().saveSettings();
        EXPECT_TRUE(file().contains(c.on ? "\n#ShrinkWindow False\n" : "\n#ShrinkWindow True\n"))
            << file().toStdString();
        EXPECT_TRUE(file().endsWith(c.on ? "\n#UseBreak True\n" : "\n#UseBreak False\n")) << file().toStdString();
    }
}

TEST_F(SaveSettings, ReplacesALongerFileWhole)
{
    // Adds a comment, an unknown key and 5000 extra bytes after the seven directives.
    t.givenPrefs(FullFile + "'a comment the user added\n#Unknown 1\n" + QByteArray(5000, 'x') + "\n");
    t.panel().saveSettings();
    // The save truncates the file, so nothing of the longer file's tail remains.
    EXPECT_EQ(file(), FullFile);
}

TEST_F(SaveSettings, WhatIsWrittenLoadsBackEverySetting)
{
    // Values outside the control panel's ranges, and a non-ASCII project name, must survive a save
    // and load.
    t.panel().setTop(-20);
    t.panel().setLeft(2000);
    t.prefs().setMinutesBetweenBreaks(-5);
    t.prefs().setMinutesToPostpone(30);
    t.prefs().setSettingsFolded(true);
    t.prefs().setBreaksOn(false);
    t.panel().projectChooser->setText(QStringLiteral("Caf\u00e9 Client"));
    t.panel().saveSettings();

    TestApp next;
    // A second app reads the folder the first one wrote to.
    next.platform.setFolder(t.platform.folder());
    next.prefs().load();
    // MyMinutes stays 75, the total of the log loaded at launch.
    EXPECT_EQ(Settings::of(next),
              (Settings{-20, 2000, -5, 30, 75, "True", QStringLiteral("Caf\u00e9 Client"), "False"}));
}

TEST(SettingsFolder, OneThatCannotBeHadIsToldOnceAndNothingIsWritten)
{
    TestApp t;
    // An empty folder together with an error text makes the settings folder unavailable.
    t.platform.setFolder(QString());
    t.platform.folderError = QStringLiteral("Permission denied");
    t.app.launch();
    EXPECT_EQ(Settings::of(t), Defaults);

    // The clock, a new project and the quit all save; none of them writes or
    // reports again.
    t.panel().newProjectName->userType(QStringLiteral("Report"));
    t.panel().addProjectButton->userClick();
    t.pick(QStringLiteral("    Start Clock"));
    t.platform.advanceMinutes(2);
    t.pick(QStringLiteral("    Stop Clock"));
    t.panel().saveSettings();
    t.projects().save(t.projects().names());
    t.saveLog();

    int folderMessages = 0;
    for (const QString &m : t.platform.messages)
        if (m.contains(QStringLiteral("settings folder")))
            ++folderMessages;
    // The folder problem is reported exactly once over every save.
    EXPECT_EQ(folderMessages, 1) << t.platform.messages.join(" | ").toStdString();
    EXPECT_TRUE(t.platform.messages.filter(QStringLiteral("(Permission denied)")).size() == 1);
    // No save adds its own failure report on top.
    EXPECT_TRUE(t.platform.messages.filter(QStringLiteral("could not save")).isEmpty());
    // Nothing lands in the working folder either.
    for (const QString &name : {QStringLiteral("vellary.txt"), QStringLiteral("vellaryprojects.txt"),
                                QStringLiteral("vellarylog-Report.txt"), QStringLiteral("vellarylog-.txt")})
        EXPECT_FALSE(QFile::exists(name)) << name.toStdString();
}

} // namespace
