// The platform services: timers, message boxes, the preferences folder and
// the alert sound.

#include "qt_app_style.h"
#include "qt_platform.h"
#include "qt_sound.h"
#include "qt_timers.h"
#include "scoped_env.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

using kit::qt::QtPlatform;
using kit::qt::QtTimerEngine;

// ---------------------------------------------------------------- timers

TEST(QtTimers, OnceFiresOnceAndRepeatingKeepsFiring)
{
    // Each timer below registers with this engine. Both start Off with a 10 ms interval, so
    // nothing is armed until setMode is called.
    QtTimerEngine engine;
    int once = 0, repeating = 0;
    kit::Timer onceTimer(engine, QStringLiteral("noticeHider"), kit::Timer::Mode::Off, 10);
    onceTimer.action = [&] { ++once; };
    kit::Timer pulse(engine, QStringLiteral("blink"), kit::Timer::Mode::Off, 10);
    pulse.action = [&] { ++repeating; };
    EXPECT_EQ(engine.armedCount(), 0) << "timers that are off do not count";

    // In 250 ms, about 25 intervals pass. The once-timer fires a single time and drops back to
    // Off. The repeating one is only asked for 4 fires, which leaves room for a slow event loop.
    onceTimer.setMode(kit::Timer::Mode::Once);
    pulse.setMode(kit::Timer::Mode::Repeating);
    QTest::qWait(250);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(onceTimer.mode(), kit::Timer::Mode::Off);
    EXPECT_GE(repeating, 4);
    // The only timer still armed is the repeating one.
    EXPECT_EQ(engine.armedCount(), 1) << "a fired once-timer holds nothing";

    pulse.setMode(kit::Timer::Mode::Off);
    const int stoppedAt = repeating;
    // 60 ms is six intervals of 10 ms, so a timer still firing after being set Off would raise the
    // count.
    QTest::qWait(60);
    EXPECT_EQ(repeating, stoppedAt);
    EXPECT_EQ(engine.armedCount(), 0);
}

TEST(QtTimers, ActionMayArmItsOwnTimerAgain)
{
    QtTimerEngine engine;
    int fires = 0;
    kit::Timer timer(engine, QStringLiteral("postponedBreakReminder"), kit::Timer::Mode::Off, 5);
    // The action re-arms its own timer from inside its own call. The count goes 1 (re-arm), 2
    // (re-arm), 3 (stop). So the engine must accept setMode while it runs that timer's action, and
    // nothing is left armed at the end.
    timer.action = [&] {
        if (++fires < 3)
            timer.setMode(kit::Timer::Mode::Once);
    };
    timer.setMode(kit::Timer::Mode::Once);
    QTest::qWait(200);
    EXPECT_EQ(fires, 3);
    EXPECT_EQ(engine.armedCount(), 0);
}

TEST(QtTimers, DestroyedTimerNeverFires)
{
    QtTimerEngine engine;
    int fires = 0;
    {
        // This timer is armed Repeating at construction and destroyed at the closing brace, before
        // the event loop runs. The 40 ms wait gives eight 5 ms intervals in which a leftover entry
        // would fire.
        kit::Timer timer(engine, QStringLiteral("breakReminder"), kit::Timer::Mode::Repeating, 5);
        timer.action = [&] { ++fires; };
    }
    QTest::qWait(40);
    EXPECT_EQ(fires, 0);
    EXPECT_EQ(engine.armedCount(), 0);
}

// ---------------------------------------------------------------- message boxes

struct SeenBox
{
    // A snapshot of the modal box taken just before it is answered, so the test can check it after
    // the blocking call returns.
    QString title, text;
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString defaultButton;
    bool modal = false;
};

// Answers the next modal box with a key once it is up, and records it.
void answerNextBox(SeenBox &seen, Qt::Key key)
{
    // The single-shot is queued before the caller's blocking call. That call runs the box's own
    // event loop, and the timer fires inside it, when the box is the active modal widget. seen is
    // captured by reference, so it must outlive that call. A failed ASSERT here only leaves the
    // lambda.
    QTimer::singleShot(20, [&seen, key] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen = {box->windowTitle(),
                box->text(),
                box->textFormat(),
                box->icon(),
                box->defaultButton() ? box->defaultButton()->text() : QString(),
                box->isModal()};
        // The key press closes the box, which ends its event loop and lets the blocking call
        // return with the answer.
        QTest::keyClick(box, key);
    });
}

TEST(QtMessageBoxes, MessageShowsItsTextAsPlainText)
{
    QtPlatform platform;
    SeenBox seen;
    answerNextBox(seen, Qt::Key_Return);
    // Markup and an ampersand in the text must come back unchanged, which holds only when the
    // format is PlainText.
    const QString text = QStringLiteral("Vellary could not save \"<b>R&D</b>.txt\": disk full.");
    platform.messageBox(text);
    EXPECT_EQ(seen.title, QStringLiteral("Vellary"));
    EXPECT_EQ(seen.text, text);
    EXPECT_EQ(seen.format, Qt::PlainText);
    EXPECT_TRUE(seen.modal);
}

TEST(QtMessageBoxes, QuestionIsACautionWithNoAsDefault)
{
    struct Case
    {
        const char *what;
        Qt::Key key;
        kit::Platform::Answer answer;
    };
    // Return takes the default button, and the default is No. Escape also answers No. Y and N pick
    // their buttons by mnemonic.
    const Case cases[] = {
        {"Return takes the default", Qt::Key_Return, kit::Platform::Answer::No},
        {"Escape", Qt::Key_Escape, kit::Platform::Answer::No},
        {"Y for Yes", Qt::Key_Y, kit::Platform::Answer::Yes},
        {"N for No", Qt::Key_N, kit::Platform::Answer::No},
    };
    QtPlatform platform;
    for (const Case &c : cases) {
        SeenBox seen;
        answerNextBox(seen, c.key);
        EXPECT_EQ(platform.askYesNo(QStringLiteral("OK to delete the row?")), c.answer) << c.what;
        EXPECT_EQ(seen.icon, QMessageBox::Warning);
        EXPECT_EQ(seen.format, Qt::PlainText);
        EXPECT_EQ(seen.text, QStringLiteral("OK to delete the row?"));
        // Button texts may carry a mnemonic marker, so "&No" becomes "No" before the comparison.
        EXPECT_EQ(seen.defaultButton.remove(QLatin1Char('&')), QStringLiteral("No"));
    }
}

// ---------------------------------------------------------------- preferences folder

// The menu bar's extension button gets its picture when it is first drawn,
// and it is the picture of the style underneath; every other icon is that
// style's at once.
TEST(QtStyle, TheDeferredExtensionIconIsTheBaseStylesPicture)
{
    QtPlatform platform;
    // Constructing a QtPlatform installs the application style. The second construction must leave
    // the same style object in place.
    auto *style = dynamic_cast<kit::qt::ApplicationStyle *>(QApplication::style());
    ASSERT_NE(style, nullptr);
    QtPlatform second;
    EXPECT_EQ(QApplication::style(), style) << "installed once";
    for (const QStyle::StandardPixmap which :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_MessageBoxWarning, QStyle::SP_ArrowDown}) {
        const QIcon shown = style->standardIcon(which, nullptr, nullptr);
        const QIcon base = style->baseStyle()->standardIcon(which, nullptr, nullptr);
        EXPECT_FALSE(shown.isNull()) << which;
        EXPECT_EQ(shown.availableSizes(), base.availableSizes()) << which;
        // Non-square sizes are included, and each pixmap is compared pixel by pixel with the base
        // style's.
        for (const QSize size : {QSize(8, 16), QSize(16, 16), QSize(16, 32), QSize(32, 32)})
            EXPECT_EQ(shown.pixmap(size).toImage(), base.pixmap(size).toImage()) << which;
    }
}

TEST(QtScreens, TheMainScreensUsableAreaComesFirst)
{
    QtPlatform platform;
    const std::vector<QRect> areas = platform.screenAreas();
    // There is one area per screen, and the primary screen's available geometry comes first.
    ASSERT_EQ(areas.size(), size_t(QGuiApplication::screens().size()));
    ASSERT_FALSE(areas.empty());
    EXPECT_EQ(areas.front(), QGuiApplication::primaryScreen()->availableGeometry());
    EXPECT_EQ(areas.front().size(), platform.availableScreenSize());
}

TEST(QtPreferencesFolder, MadeInTheConfigurationFolder)
{
    QTemporaryDir home;
    // XDG_CONFIG_HOME points at the temporary folder for this scope only.
    const viewtest::ScopedEnv configHome("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    QtPlatform platform;
    const QString folder = platform.preferencesFolder();
    // The folder is the config home plus "vellary", and asking for it also creates it.
    EXPECT_EQ(folder, home.filePath(QStringLiteral("vellary")));
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(platform.preferencesFolderError().isEmpty());
}

// The data files' folder follows $XDG_CONFIG_HOME only when it is an
// absolute path. An empty or relative value is ignored, as the XDG rules
// ask: launches started from two folders must find the same files, in
// ~/.config/vellary.
TEST(QtPreferencesFolder, AnEmptyOrRelativeConfigHomeMeansTheOneInTheHomeFolder)
{
    QTemporaryDir temporary;
    const QDir userHome(temporary.path());
    // HOME points inside the temporary folder, so the ~/.config fallback resolves there.
    const viewtest::ScopedEnv home("HOME", QFile::encodeName(userHome.path()));
    const QString dotConfig = userHome.filePath(QStringLiteral(".config/vellary"));
    const struct
    {
        const char *name;
        QByteArray configHome;
        QString folder;
    } cases[] = {
        {"absolute", QFile::encodeName(userHome.filePath(QStringLiteral("settings"))),
         userHome.filePath(QStringLiteral("settings/vellary"))},
        {"unset", QByteArray(), dotConfig},
        {"empty", "", dotConfig},
        {"relative", "settings", dotConfig},
        {"relative with a dot", "./settings", dotConfig},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const viewtest::ScopedEnv configHome("XDG_CONFIG_HOME", c.configHome);
        // The paths are compared as std::string, so a failure prints both paths.
        EXPECT_EQ(QtPlatform::defaultPreferencesFolder().toStdString(), c.folder.toStdString());
    }
}

TEST(QtPreferencesFolder, UnusableFolderIsEmptyWithTheReason)
{
    QTemporaryDir dir;
    // A plain file takes the name that the folder would have.
    QFile file(dir.filePath(QStringLiteral("vellary")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    struct Case
    {
        QString path;
        const char *reason;
    };
    // The three cases are: the file itself, a path that runs through the file, and an empty path.
    // Each gives an empty result and a reason.
    const Case cases[] = {
        {file.fileName(), "is not a folder"},
        {file.fileName() + QStringLiteral("/inner"), "not a directory"},
        {QString(), "no configuration folder"},
    };
    for (const Case &c : cases) {
        QString error;
        EXPECT_TRUE(QtPlatform::usableFolder(c.path, &error).isEmpty()) << c.reason;
        // The reason is matched as a substring of the error text.
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
    }
}

// ---------------------------------------------------------------- sound and screen

TEST(QtSound, AlertSoundIsAShortWaveOfOurResources)
{
    QtPlatform platform;
    // The resource is available once a QtPlatform exists.
    QFile wav(QStringLiteral(":/vellary/Laser.wav"));
    ASSERT_TRUE(wav.open(QIODevice::ReadOnly));
    const QByteArray bytes = wav.readAll();
    // 44 bytes is the size of a canonical WAV header, so the fields at offsets 28 and 40 exist.
    ASSERT_GT(bytes.size(), 44);
    EXPECT_EQ(bytes.left(4), QByteArray("RIFF"));
    EXPECT_EQ(bytes.mid(8, 4), QByteArray("WAVE"));
    auto le32 = [&](int at) { return qFromLittleEndian<quint32>(bytes.constData() + at); };
    // Duration is the data chunk size (offset 40) divided by the byte rate (offset 28). This
    // assumes the data chunk follows a 16-byte fmt chunk. For example, 88200 bytes at 176400 bytes
    // per second gives 0.5 s.
    const double seconds = double(le32(40)) / double(le32(28));
    EXPECT_GT(seconds, 0.2);
    EXPECT_LT(seconds, 1.5);

    EXPECT_NE(platform.loadSound(QStringLiteral("Laser.wav")), nullptr);
    // A name with no resource gives no sound rather than an empty one.
    EXPECT_EQ(platform.loadSound(QStringLiteral("Missing.wav")), nullptr);
}

TEST(QtSound, PlayReturnsAtOnceAndThePlayerCarriesOn)
{
    // No sound server in the tests: each play fails quickly, off the event thread.
    QtPlatform platform;
    std::unique_ptr<kit::Sound> laser = platform.loadSound(QStringLiteral("Laser.wav"));
    ASSERT_NE(laser, nullptr);
    QElapsedTimer clock;
    clock.start();
    laser->play();
    // play must return within 100 ms, so the sound is played on the player's thread, not the
    // caller's.
    EXPECT_LT(clock.elapsed(), 100);
    ASSERT_NE(platform.soundPlayer(), nullptr);
    // finishedPlays counts plays that the player has ended. The wait allows up to 10 s.
    EXPECT_TRUE(QTest::qWaitFor([&] { return kit::qt::finishedPlays(*platform.soundPlayer()) == 1; }, 10000));
}

// libcanberra is loaded at the first play, on the player's thread. Without
// it every play ends quietly, as without a sound server.
TEST(QtSound, WithoutTheSoundLibraryPlaysEndQuietly)
{
    QtPlatform platform; // the sound resources
    // This player is separate from the platform's and is given a library name that cannot be
    // loaded.
    const auto player = kit::qt::startSoundPlayer("libvellary-no-such-library.so.0");
    // The sound is bound to that player, not to the platform's.
    std::unique_ptr<kit::Sound> laser = kit::qt::loadResourceSound(QStringLiteral("Laser.wav"), player);
    ASSERT_NE(laser, nullptr);
    laser->play();
    EXPECT_TRUE(QTest::qWaitFor([&] { return kit::qt::finishedPlays(*player) == 1; }, 10000));
    // A second play shows the player keeps taking work after the library failed to load, so the
    // count reaches 2.
    laser->play();
    EXPECT_TRUE(QTest::qWaitFor([&] { return kit::qt::finishedPlays(*player) == 2; }, 10000));
}

} // namespace
