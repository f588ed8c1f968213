// Long texts in the data files: a note in a log row and a name in the
// project list. The program keeps them whole in its data and shows them cut,
// so that showing, clicking and editing stay quick; each case of many
// megabytes is bounded loosely in time and in memory. A note longer than its
// shown form is edited in place from the note as stored.

#include "app.h"
#include "built_modules.h"
#include "data_folder.h"
#include "log_window.h"
#include "qt_listview.h"
#include "qt_platform.h"
#include "qt_window.h"
#include "status_item.h"
#include "text.h"
#include "control_panel.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using kit::qt::QtPlatform;

// A loose bound, so that a busy machine never fails it: the work takes well
// under a second, and took from 10 s to over a minute while whole texts
// reached the widgets.
constexpr qint64 TimeLimitMs = 5000;
// The most the program's peak memory may grow above where it stood: the
// texts themselves take some 60 MB, and whole texts in the widgets took
// hundreds of megabytes more.
constexpr qint64 MemoryLimitKb = 300 * 1024;

qint64 statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').first().toLongLong();
    return -1;
}

// How far the peak memory grows above what is in use when it is made.
struct PeakGrowth
{
    PeakGrowth()
    {
        // Starts the peak afresh where the system allows it.
        QFile reset(QStringLiteral("/proc/self/clear_refs"));
        if (reset.open(QIODevice::WriteOnly))
            reset.write("5");
        reset.close();
        base = std::max(statusKb("VmRSS:"), statusKb("VmHWM:"));
    }
    qint64 kb() const { return statusKb("VmHWM:") - base; }
    qint64 base;
};

struct LongTexts : ::testing::Test
{
    void SetUp() override
    {
        write(QStringLiteral("vellary.txt"), "#MyProject Report\n#UseBreak False\n");
        write(QStringLiteral("vellaryprojects.txt"), "Report\n");
    }
    void write(const QString &name, const QByteArray &bytes) const { data.write(name, bytes); }
    QByteArray read(const QString &name) const { return data.read(name); }
    void launch()
    {
        app = std::make_unique<vellary::App>(platform);
        app->launch();
    }
    template <class W = QWidget>
    W *widget(const kit::Window &window, const kit::Control &control) const
    {
        kit::qt::WindowView *view = platform.viewOf(window);
        return view ? dynamic_cast<W *>(view->widgetOf(&control)) : nullptr;
    }
    // Lets the windows catch up and draws them whole, as the screen would.
    void drawAll() const
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->grab();
    }
    // Answers each message box with Return and keeps its text.
    void answerBoxes()
    {
        boxPoll.setInterval(20);
        QObject::connect(&boxPoll, &QTimer::timeout, &boxPoll, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                boxes.append(box->text());
                QTest::keyClick(box, Qt::Key_Return);
            }
        });
        boxPoll.start();
    }

    QtPlatform platform{builtModules()};
    viewtest::DataFolder data;
    std::unique_ptr<vellary::App> app;
    QTimer boxPoll;
    QStringList boxes;
};

TEST_F(LongTexts, TheLogWindowShowsAndEditsATwentyMegabyteNoteAtOnce)
{
    const QByteArray note = QByteArray("Long note ").repeated(2000000);
    const QByteArray longRow = "1/6/13  9:05 AM\t1/6/13  10:20 AM\t30\t" + note + "\n";
    write(QStringLiteral("vellarylog-Report.txt"), "0\n1/5/13  9:05 AM\t1/5/13  10:20 AM\t75\tDrafted\n" + longRow +
                                                       "1/7/13  9:05 AM\t1/7/13  9:20 AM\t15\tChecked\n");
    const PeakGrowth peak;
    QElapsedTimer clock;
    clock.start();

    launch();
    vellary::statusCommands::showLog(*app);
    drawAll();
    kit::ListBox &list = *app->logWindow().logList;
    auto *view = widget<kit::qt::ListView>(app->logWindow(), list);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->isVisible());
    const QModelIndex noteCell = list.model().index(1, 3);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(noteCell).center());
    drawAll();
    EXPECT_EQ(list.listIndex(), 1);
    EXPECT_LT(clock.elapsed(), TimeLimitMs) << "launch, Show Log and a click on the row";

    // The list holds the note whole and shows it cut.
    EXPECT_EQ(list.cell(1, 3).size(), note.size());
    const QString shown = view->model()->data(noteCell).toString();
    EXPECT_EQ(shown, kit::shownText(list.cell(1, 3)));
    EXPECT_LE(shown.size(), kit::ShownChars);
    EXPECT_TRUE(shown.endsWith(QChar(0x2026)));

    // The editor gets as much of the note as a line editor holds, never its
    // shown form; given back unchanged, the note stays whole and the file
    // untouched.
    clock.restart();
    QTest::keyClick(view, Qt::Key_F2);
    auto *editor = view->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QString::fromLatin1(note.left(kit::EditorUnits)));
    QTest::keyClick(editor, Qt::Key_Return);
    drawAll();
    EXPECT_EQ(list.cell(1, 3).size(), note.size());
    EXPECT_TRUE(read(QStringLiteral("vellarylog-Report.txt")).contains(longRow));

    // Another row's edit saves the log: the note's first 57 characters go to
    // the file, and the list keeps it whole.
    list.userEditCell(0, 2, QStringLiteral("80"));
    EXPECT_EQ(read(QStringLiteral("vellarylog-Report.txt")).split('\n').at(2),
              "1/6/13  9:05 AM\t1/6/13  10:20 AM\t30\t" + note.left(57));
    EXPECT_EQ(list.cell(1, 3).size(), note.size());

    // A change in the editor makes the note what the user typed.
    QTest::keyClick(view, Qt::Key_F2);
    editor = view->viewport()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Short"));
    QTest::keyClick(editor, Qt::Key_Return);
    drawAll();
    EXPECT_EQ(list.cell(1, 3), QStringLiteral("Short"));
    EXPECT_EQ(read(QStringLiteral("vellarylog-Report.txt")).split('\n').at(2),
              QByteArray("1/6/13  9:05 AM\t1/6/13  10:20 AM\t30\tShort"));
    EXPECT_LT(clock.elapsed(), TimeLimitMs) << "the note's editor, twice";
    EXPECT_LT(peak.kb(), MemoryLimitKb);
}

TEST_F(LongTexts, AnEightMegabyteProjectNameIsToldAndListedAtOnce)
{
    const QByteArray name = QByteArray("Project").repeated(1200000);
    write(QStringLiteral("vellaryprojects.txt"), "Report\n" + name + "\nOther\n");
    write(QStringLiteral("vellarylog-Report.txt"), "0\n");
    answerBoxes();
    const PeakGrowth peak;
    QElapsedTimer clock;
    clock.start();

    launch();
    drawAll();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_LT(clock.elapsed(), TimeLimitMs) << "the launch with its message";
    const QString head = QString::fromLatin1(name.left(40));
    EXPECT_TRUE(boxes[0].startsWith(QStringLiteral("Vellary cannot use the project \"") + head));
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("\": its name is too long for a file name.")));
    EXPECT_LE(boxes[0].size(), kit::ShownMessageChars);

    // Listed whole, shown cut in the combo box's rows and in its text when
    // chosen; Delete asks with the name cut and acts on the whole name.
    vellary::ControlPanel &panel = app->controlPanel();
    EXPECT_EQ(panel.projectChooser->rows().at(1).size(), name.size());
    auto *combo = widget<QComboBox>(panel, *panel.projectChooser);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->itemText(1), kit::shownText(QString::fromLatin1(name)));
    clock.restart();
    panel.projectChooser->userChoose(1);
    drawAll();
    EXPECT_EQ(panel.projectChooser->text().size(), name.size());
    EXPECT_EQ(combo->lineEdit()->text(), combo->itemText(1));
    panel.deleteProjectButton->userClick();
    drawAll();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(boxes[1], QStringLiteral("OK to delete Project ") + combo->itemText(1) + QStringLiteral("?"));
    EXPECT_EQ(read(QStringLiteral("vellaryprojects.txt")), "Report\n" + name + "\nOther\n") << "answered No";
    EXPECT_LT(clock.elapsed(), TimeLimitMs) << "choosing the name and Delete";
    EXPECT_LT(peak.kb(), MemoryLimitKb);
}

// A note of each length around the shown form's, read from the file, edited
// in place as the user does it: a double-click on its cell, keys, Return.
struct NoteEditor : LongTexts, ::testing::WithParamInterface<int>
{
    static constexpr int Deleted = 260;
    static QByteArray row(const QByteArray &note) { return "1/5/13  9:05 AM\t1/5/13  10:20 AM\t75\t" + note + "\n"; }
    // "01-abcdefg02-abcdefg...", so that any cut of it tells where it came from.
    static QByteArray noteOf(int length)
    {
        QByteArray note;
        for (int block = 1; note.size() < length; ++block)
            note += QByteArray::number(block).rightJustified(2, '0') + "-abcdefg";
        return note.left(length);
    }
    std::string cell() const { return app->logWindow().logList->cell(0, 3).toStdString(); }
    std::string file() const { return read(QStringLiteral("vellarylog-Report.txt")).toStdString(); }
    QLineEdit *openEditor()
    {
        kit::ListBox &list = *app->logWindow().logList;
        auto *view = widget<kit::qt::ListView>(app->logWindow(), list);
        if (!view)
            return nullptr;
        // A double-click: the press and release of its first click, then the
        // second press.
        const QPoint cell = view->visualRect(list.model().index(0, 3)).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell);
        return view->viewport()->findChild<QLineEdit *>();
    }
};

TEST_P(NoteEditor, StartsFromTheWholeNoteAndSavesOnlyAChange)
{
    const QByteArray note = noteOf(GetParam());
    const QByteArray before = "75\n" + row(note);
    write(QStringLiteral("vellarylog-Report.txt"), before);
    launch();
    vellary::statusCommands::showLog(*app);
    drawAll();

    // Left as it was, the note is no edit: nothing is saved.
    QLineEdit *editor = openEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text().toStdString(), note.toStdString());
    QTest::keyClick(editor, Qt::Key_Return);
    drawAll();
    EXPECT_EQ(cell(), note.toStdString());
    EXPECT_EQ(file(), before.toStdString()) << "byte for byte";

    // A change is what the edit left, cut to 57 characters.
    editor = openEditor();
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Home);
    for (int i = 0; i < Deleted; ++i)
        QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClick(editor, Qt::Key_Return);
    drawAll();
    const QByteArray left = note.mid(Deleted).left(57);
    EXPECT_EQ(cell(), left.toStdString());
    EXPECT_EQ(file(), ("75\n" + row(left)).toStdString());
}

// Whole when shown (58 and 300 characters) and cut when shown (301, 400).
INSTANTIATE_TEST_SUITE_P(Lengths, NoteEditor, ::testing::Values(58, 300, 301, 400));

} // namespace
