// The vellary program as the user starts it: without a display, a first run,
// a second start while it runs, a quit by signal, the folder of its lock and
// socket, and callers that hold on to its socket.

#include "local_socket.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <csignal>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

struct ProgramTest : ::testing::Test
{
    QTemporaryDir home;
    QString config() const { return home.filePath(QStringLiteral("config")); }
    // The runtime folder's name in home; a test may make it long.
    QString runtimeName = QStringLiteral("run");
    QString runtime() const { return home.filePath(runtimeName); }
    QString dataFolder() const { return QDir(config()).filePath(QStringLiteral("vellary")); }
    QString dataFile(const QString &name) const { return QDir(dataFolder()).filePath(name); }
    QString socket() const { return QDir(runtime()).filePath(QStringLiteral("vellary.socket")); }

    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(config()));
        makeRuntime();
    }
    void makeRuntime() const
    {
        ASSERT_TRUE(QDir().mkpath(runtime()));
        QFile::setPermissions(runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QProcessEnvironment environment(bool display) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        if (display)
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime());
        env.remove(QStringLiteral("XDG_CACHE_HOME"));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
        return env;
    }
    void start(QProcess &p, bool display) const
    {
        p.setProcessEnvironment(environment(display));
        p.start(QStringLiteral(VELLARY_PATH), {});
        ASSERT_TRUE(p.waitForStarted(5000));
    }
    void givenFile(const QString &name, const QByteArray &bytes) const
    {
        ASSERT_TRUE(QDir().mkpath(QDir(config()).filePath(QStringLiteral("vellary"))));
        QFile f(dataFile(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A user with one project, so that the launch asks nothing.
    void givenAProject() const
    {
        givenFile(QStringLiteral("vellary.txt"), "'set by hand\n#Window1Position 150,150\n#TimeBetweenBreaks 30\n"
                                                 "#HoldOffTime 5\n#MyMinutes 0\n#ShrinkWindow False\n"
                                                 "#MyProject Report\n#UseBreak True\n");
        givenFile(QStringLiteral("vellaryprojects.txt"), "Report\n");
        givenFile(QStringLiteral("Report.txt"), "0\n");
    }
    // Starts the program and waits until it has taken the lock and listens:
    // a second start then hands over to it and ends with 0.
    void startTheInstance(QProcess &first) const
    {
        start(first, true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(socket()); }, 10000));
        QProcess second;
        start(second, true);
        ASSERT_TRUE(second.waitForFinished(10000));
        ASSERT_EQ(second.exitCode(), 0);
        ASSERT_EQ(first.state(), QProcess::Running);
    }
    // Sends the signal; the program must end by itself, with this status.
    static void quitBySignal(QProcess &p, int signal, int status)
    {
        // An ended process has no id, and kill(0) would reach the test too.
        ASSERT_EQ(p.state(), QProcess::Running);
        ::kill(pid_t(p.processId()), signal);
        ASSERT_TRUE(p.waitForFinished(10000)) << "it must not wait for an answer";
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), status);
    }
};

TEST_F(ProgramTest, WithoutADisplayItSaysSoInOneLine)
{
    QProcess p;
    start(p, false);
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_EQ(p.readAllStandardError(),
              QByteArray("vellary: no display available (set DISPLAY or run under a desktop session)\n"));
}

TEST_F(ProgramTest, SecondStartHandsOverAndATermSignalQuitsInOrder)
{
    // The first run waits in its first-run message; it listens by then.
    QProcess first;
    startTheInstance(first);

    quitBySignal(first, SIGTERM, 0);
    // Quitting saved the preferences, as closing the control panel does.
    EXPECT_TRUE(QFile::exists(QDir(config()).filePath(QStringLiteral("vellary/vellary.txt"))));
}

// A second start while the launch still waits in a message (here the one
// that the settings folder cannot be used) is answered, and the launch goes
// on in its order once the message is answered: the control panel is not
// made in the middle of reading the settings.
TEST_F(ProgramTest, ASecondStartDuringTheLaunchWaitsForTheLaunch)
{
    // A file in the settings folder's place: the folder cannot be made.
    QFile blocker(QDir(config()).filePath(QStringLiteral("vellary")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QProcess first;
    startTheInstance(first);
    QTest::qWait(300);
    ASSERT_EQ(first.state(), QProcess::Running) << first.readAllStandardError().toStdString();
    quitBySignal(first, SIGTERM, 0);
}

// What the launch does not need is loaded when it is first used: the update
// check's network libraries, printing, the alert sound, and the image format
// plugins that reading any picture would bring.
TEST_F(ProgramTest, TheLaunchLoadsNoNetworkPrintingSoundOrImageCode)
{
    givenAProject();
    QProcess p;
    start(p, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(socket()); }, 10000));
    // The control panel follows the claim within milliseconds.
    QTest::qWait(1500);
    ASSERT_EQ(p.state(), QProcess::Running);
    QFile maps(QStringLiteral("/proc/%1/maps").arg(p.processId()));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray loaded = maps.readAll();
    ASSERT_TRUE(loaded.contains("libQt6Widgets")) << "the program's own libraries are listed";
    for (const char *later :
         {"libQt6Network", "libQt6PrintSupport", "libcanberra", "/imageformats/", "vellary-net", "vellary-print"})
        EXPECT_FALSE(loaded.contains(later)) << later;
    quitBySignal(p, SIGTERM, 0);
}

// The signals of a logout, a service manager and a closed terminal all quit
// the way closing the control panel does: the settings are written.
TEST_F(ProgramTest, EachQuitSignalSavesTheSettingsAndEndsWithZero)
{
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(::testing::Message() << "signal " << signal);
        givenAProject();
        QProcess first;
        startTheInstance(first);
        quitBySignal(first, signal, 0);
        QFile prefs(dataFile(QStringLiteral("vellary.txt")));
        ASSERT_TRUE(prefs.open(QIODevice::ReadOnly));
        const QByteArray written = prefs.readAll();
        EXPECT_TRUE(written.startsWith("#Window1Position ")) << "written anew: " << written.toStdString();
        EXPECT_TRUE(written.contains("#TimeBetweenBreaks 30\n")) << written.toStdString();
    }
}

// Nobody answers a message box at logout or under a service manager: a
// settings file that cannot be written is reported on standard error, and
// the status says so.
TEST_F(ProgramTest, SettingsThatCannotBeSavedAtASignalAreReportedAndTheStatusIsOne)
{
    const struct
    {
        const char *name;
        bool folderReplaced; // else the settings file is a folder from the start
        const char *told;
    } cases[] = {
        // A folder in the settings file's place cannot be read, so it is
        // never saved over.
        {"the settings file is a folder", false,
         "vellary: Vellary did not save \"vellary.txt\": the file could not be read, and saving would replace it."},
        {"a file takes the settings folder's place", true, "vellary: Vellary could not save \"vellary.txt\": "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        givenAProject();
        if (!c.folderReplaced) {
            QFile::remove(dataFile(QStringLiteral("vellary.txt")));
            ASSERT_TRUE(QDir().mkpath(dataFile(QStringLiteral("vellary.txt"))));
        }
        QProcess first;
        startTheInstance(first);
        if (c.folderReplaced) {
            ASSERT_TRUE(QDir(QDir(config()).filePath(QStringLiteral("vellary"))).removeRecursively());
            QFile inItsPlace(QDir(config()).filePath(QStringLiteral("vellary")));
            ASSERT_TRUE(inItsPlace.open(QIODevice::WriteOnly));
        }

        quitBySignal(first, SIGTERM, 1);
        const QByteArray err = first.readAllStandardError();
        EXPECT_TRUE(err.contains(c.told)) << err.toStdString();
        QDir(config()).removeRecursively();
        QDir().mkpath(config());
    }
}

// The settings folder removed while the program runs (a user cleaning up):
// the save at quit makes it again, as the launch does, and the settings are
// kept.
TEST_F(ProgramTest, ASettingsFolderRemovedWhileItRunsIsMadeAgainAtQuit)
{
    givenAProject();
    QProcess first;
    startTheInstance(first);
    ASSERT_TRUE(QDir(QDir(config()).filePath(QStringLiteral("vellary"))).removeRecursively());
    quitBySignal(first, SIGTERM, 0);
    QFile prefs(dataFile(QStringLiteral("vellary.txt")));
    ASSERT_TRUE(prefs.open(QIODevice::ReadOnly)) << first.readAllStandardError().toStdString();
    EXPECT_TRUE(prefs.readAll().contains("#TimeBetweenBreaks 30\n"));
}

// A launch that hangs before it can take a signal (here fontconfig opens the
// user's font configuration, a pipe that nobody writes, while the first
// window is built) still ends on SIGTERM, as the signal ends any program.
TEST_F(ProgramTest, ALaunchThatHangsStillEndsOnATermSignal)
{
    ASSERT_TRUE(QDir().mkpath(QDir(config()).filePath(QStringLiteral("fontconfig"))));
    const QByteArray fifo = QFile::encodeName(QDir(config()).filePath(QStringLiteral("fontconfig/fonts.conf")));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    givenAProject();

    QProcess first;
    start(first, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(socket()); }, 10000));
    ::kill(pid_t(first.processId()), SIGTERM);
    const bool ended = first.waitForFinished(10000);
    if (!ended)
        first.kill();
    ASSERT_TRUE(ended) << "a hanging launch ignored SIGTERM";
    EXPECT_EQ(first.exitStatus(), QProcess::CrashExit) << "it ends as the signal ends a program";
    EXPECT_EQ(first.exitCode(), SIGTERM);
}

// ------------------------------------------------------------ the lock

// A lock file whose owner cannot be judged (empty, garbage, or written on
// another machine), in the runtime folder or the data folder, is taken over
// when no live process holds it and nothing answers on the socket: the
// launch becomes the running Vellary instead of ending with 1.
TEST_F(ProgramTest, ALockThatNobodyAnswersForIsTakenOver)
{
    const QByteArray alive = QByteArray::number(qint64(::getpid()));
    const struct
    {
        const char *name;
        QByteArray lock;
    } cases[] = {
        {"empty", ""},
        {"garbage", QByteArray("\x7f\x00\xff garbage\n\n", 14)},
        {"another host", alive + "\nvellary\nelsewhere.example\n0123456789abcdef\nfedcba9876543210\n"},
        {"this host, a process long gone", "2147483600\nvellary\n" + QSysInfo::machineHostName().toUtf8() + "\n"},
    };
    givenAProject();
    for (const QString &folder : {runtime(), dataFolder()}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(::testing::Message() << c.name << " in " << folder.toStdString());
            QFile lock(QDir(folder).filePath(QStringLiteral("vellary.lock")));
            ASSERT_TRUE(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
            lock.write(c.lock);
            lock.close();
            QProcess first;
            startTheInstance(first);
            quitBySignal(first, SIGTERM, 0);
        }
    }
}

// The names, sizes, times and contents of the data files.
QStringList dataFilesOf(const QString &folder)
{
    QStringList files;
    const QDir dir(folder);
    for (const QFileInfo &info : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        QFile file(info.filePath());
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable");
        files << QStringLiteral("%1 %2 %3 %4")
                     .arg(info.fileName())
                     .arg(info.size())
                     .arg(info.lastModified().toMSecsSinceEpoch())
                     .arg(QString::fromLatin1(bytes.toHex()));
    }
    return files;
}

// One Vellary runs per data folder, whatever the runtime folders of the
// launches (a desktop session's, and none in a terminal of su, sudo or
// ssh): a second launch on the same files brings the running one to the
// front where it can reach its socket, and where it cannot, it says in one
// line which process runs on them, ends with 1 and leaves the files as they
// are. An empty or relative cache folder is ignored, so that two launches
// without a runtime folder still meet in ~/.cache/vellary-runtime.
TEST_F(ProgramTest, TwoLaunchesOnTheSameFilesNeverRunAtOnce)
{
    const auto noRuntime = [](const QByteArray &cacheHome) {
        return [cacheHome](QProcessEnvironment &env) {
            env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
            if (!cacheHome.isNull())
                env.insert(QStringLiteral("XDG_CACHE_HOME"), QString::fromLatin1(cacheHome));
        };
    };
    const auto asIs = [](QProcessEnvironment &) {};
    const QString otherRuntime = home.filePath(QStringLiteral("other-run"));
    const struct
    {
        const char *name;
        std::function<void(QProcessEnvironment &)> first;
        std::function<void(QProcessEnvironment &)> second;
        bool forwarded;
    } cases[] = {
        {"the same runtime folder", asIs, asIs, true},
        {"another runtime folder", asIs,
         [&](QProcessEnvironment &env) { env.insert(QStringLiteral("XDG_RUNTIME_DIR"), otherRuntime); }, false},
        {"the second without a runtime folder", asIs, noRuntime(QByteArray()), false},
        {"neither with a runtime folder, a relative cache folder", noRuntime("cache"), noRuntime("cache"), true},
        {"neither with a runtime folder, started in other folders", noRuntime("."), noRuntime("./cache"), true},
    };
    givenAProject();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(otherRuntime).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(otherRuntime));
        QFile::setPermissions(otherRuntime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcess first;
        QProcessEnvironment env = environment(true);
        c.first(env);
        first.setProcessEnvironment(env);
        first.setWorkingDirectory(home.path());
        first.start(QStringLiteral(VELLARY_PATH), {});
        const QString firstSocket = env.contains(QStringLiteral("XDG_RUNTIME_DIR"))
                                        ? socket()
                                        : home.filePath(QStringLiteral(".cache/vellary-runtime/vellary.socket"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(firstSocket); }, 10000))
            << first.readAllStandardError().toStdString();
        // The launch has written what it writes.
        QTest::qWait(500);
        const QStringList before = dataFilesOf(dataFolder());

        QProcess second;
        env = environment(true);
        c.second(env);
        second.setProcessEnvironment(env);
        second.setWorkingDirectory(otherRuntime);
        second.start(QStringLiteral(VELLARY_PATH), {});
        const bool ended = second.waitForFinished(10000);
        if (!ended) {
            second.kill();
            second.waitForFinished(5000);
        }
        EXPECT_TRUE(ended) << "both run";
        EXPECT_EQ(second.exitCode(), c.forwarded ? 0 : 1);
        // The launch ends before it opens the display: nothing else is said.
        const QByteArray told = c.forwarded ? QByteArray()
                                            : "vellary: a Vellary already runs on the files in \"" +
                                                  QFile::encodeName(dataFolder()) + "\" (process " +
                                                  QByteArray::number(first.processId()) +
                                                  ") and cannot be asked to show itself from here\n";
        EXPECT_EQ(second.readAllStandardError().toStdString(), told.toStdString());
        EXPECT_EQ(dataFilesOf(dataFolder()), before);
        EXPECT_EQ(first.state(), QProcess::Running);
        quitBySignal(first, SIGTERM, 0);
    }
}

// Something other than a regular file named "vellary.lock" never leaves the
// launch stuck, neither a pipe that nobody writes nor a link to a device
// that reads without end. A link or a pipe cannot hold a lock: it is
// replaced by a regular file (a link's target is left as it is) and the
// launch runs. A folder may hold the user's files: the launch says so in one
// line and ends with 1.
TEST_F(ProgramTest, AnOddLockFileNeverLeavesTheLaunchStuck)
{
    const QString elsewhere = home.filePath(QStringLiteral("elsewhere.txt"));
    const struct
    {
        const char *name;
        std::function<void(const QByteArray &path)> make;
        bool runs;
    } kinds[] = {
        {"a pipe", [](const QByteArray &path) { ASSERT_EQ(::mkfifo(path.constData(), 0600), 0); }, true},
        {"a link to an endless device",
         [](const QByteArray &path) { ASSERT_EQ(::symlink("/dev/zero", path.constData()), 0); }, true},
        {"a link to a file elsewhere",
         [&](const QByteArray &path) {
             QFile target(elsewhere);
             ASSERT_TRUE(target.open(QIODevice::WriteOnly));
             target.write("kept\n");
             target.close();
             ASSERT_EQ(::symlink(QFile::encodeName(elsewhere).constData(), path.constData()), 0);
         },
         true},
        {"a folder", [](const QByteArray &path) { ASSERT_EQ(::mkdir(path.constData(), 0700), 0); }, false},
    };
    const struct
    {
        const char *name;
        QString folder;
    } places[] = {
        {"the runtime folder", runtime()},
        {"the data folder", dataFolder()},
    };
    givenAProject();
    for (const auto &place : places) {
        for (const auto &kind : kinds) {
            SCOPED_TRACE(::testing::Message() << kind.name << " in " << place.name);
            // Whatever an earlier case left, in either place, goes.
            for (const auto &each : places) {
                const QByteArray left = QFile::encodeName(QDir(each.folder).filePath(QStringLiteral("vellary.lock")));
                if (::unlink(left.constData()) != 0)
                    ::rmdir(left.constData());
            }
            const QByteArray path = QFile::encodeName(QDir(place.folder).filePath(QStringLiteral("vellary.lock")));
            kind.make(path);
            QProcess p;
            start(p, true);
            const bool ended =
                QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning || QFile::exists(socket()); }, 10000);
            if (!ended) {
                p.kill();
                p.waitForFinished(5000);
            }
            EXPECT_TRUE(ended) << "the launch is stuck";
            if (!ended)
                continue;
            if (!kind.runs) {
                ASSERT_TRUE(p.state() == QProcess::NotRunning || p.waitForFinished(5000));
                EXPECT_EQ(p.exitCode(), 1);
                const QByteArray err = p.readAllStandardError();
                EXPECT_TRUE(err.endsWith("vellary: \"" + path +
                                         "\" is a folder; Vellary holds a regular file of that name while it runs, so "
                                         "that it runs only once\n"))
                    << err.toStdString();
                EXPECT_EQ(err.count('\n'), 1) << err.toStdString();
                continue;
            }
            struct stat info = {};
            ASSERT_EQ(::lstat(path.constData(), &info), 0);
            EXPECT_TRUE(S_ISREG(info.st_mode)) << "made again as a regular file";
            QFile target(elsewhere);
            EXPECT_TRUE(!target.exists() || (target.open(QIODevice::ReadOnly) && target.readAll() == "kept\n"));
            quitBySignal(p, SIGTERM, 0);
        }
    }
}

// A runtime folder whose path is too long for a socket address still gives
// one running Vellary that a second start hands over to.
TEST_F(ProgramTest, ALongRuntimeFolderPathStillHandsOver)
{
    runtimeName = QString(60, QLatin1Char('r')) + QLatin1Char('/') + QString(60, QLatin1Char('u'));
    makeRuntime();
    ASSERT_GT(QFile::encodeName(socket()).size(), 107);
    QProcess first;
    startTheInstance(first);
    quitBySignal(first, SIGTERM, 0);
}

// Where the runtime folder cannot serve (another user's) and the system's
// shared temporary folder holds a lock and a socket that another user made,
// the launch never asks them: it runs with its lock and socket in a folder
// of the user's own cache folder.
TEST_F(ProgramTest, ALockAndSocketThatAnotherUserMadeInASharedFolderAreNeverAsked)
{
    givenAProject();
    ASSERT_EQ(::chown(QFile::encodeName(runtime()).constData(), 65534, 65534), 0);
    // The shared temporary folder, with the runtime folder that Qt falls
    // back to made there by the other user too.
    const QDir shared(home.filePath(QStringLiteral("tmp")));
    const passwd *me = ::getpwuid(::geteuid());
    ASSERT_NE(me, nullptr);
    const QString fallback = QStringLiteral("runtime-") + QString::fromLocal8Bit(me->pw_name);
    ASSERT_TRUE(shared.mkpath(fallback));
    ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), 01777), 0);
    ASSERT_EQ(::chown(QFile::encodeName(shared.filePath(fallback)).constData(), 65534, 65534), 0);
    QLockFile theirLock(shared.filePath(QStringLiteral("vellary.lock")));
    ASSERT_TRUE(theirLock.tryLock(0));
    const int theirs = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const sockaddr_un address = addressOf(shared.filePath(QStringLiteral("vellary.socket")));
    ASSERT_EQ(::bind(theirs, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(theirs, 16), 0);

    QProcess first;
    QProcessEnvironment env = environment(true);
    env.insert(QStringLiteral("TMPDIR"), shared.path());
    first.setProcessEnvironment(env);
    first.start(QStringLiteral(VELLARY_PATH), {});
    const QString own = home.filePath(QStringLiteral(".cache/vellary-runtime/vellary.socket"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(own); }, 10000))
        << first.readAllStandardError().toStdString();
    EXPECT_EQ(first.state(), QProcess::Running) << "it ended at once, as if another Vellary ran";
    EXPECT_LT(::accept(theirs, nullptr, nullptr), 0) << "it asked the other user's socket";
    ::close(theirs);
    if (first.state() == QProcess::Running)
        quitBySignal(first, SIGTERM, 0);
}

// A folder for the lock that is not the user's alone is never shared: the
// launch says why in one line and ends with 1.
TEST_F(ProgramTest, AFolderForTheLockThatIsNotTheUsersAloneIsRefusedInOneLine)
{
    ASSERT_EQ(::chown(QFile::encodeName(runtime()).constData(), 65534, 65534), 0);
    const QString folder = home.filePath(QStringLiteral(".cache/vellary-runtime"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
    QProcess p;
    start(p, true);
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitCode(), 1);
    // Qt may warn of the runtime folder before.
    const QByteArray told = "\nvellary: the folder \"" + QFile::encodeName(folder) +
                            "\" belongs to another user; Vellary keeps its lock and socket only in a folder of the "
                            "user's own that nobody else may enter\n";
    const QByteArray err = p.readAllStandardError();
    EXPECT_TRUE(("\n" + err).endsWith(told)) << err.toStdString();
    EXPECT_TRUE(QDir(folder).isEmpty());
}

// Thousands of callers that connect and stay silent, while the program has
// few file handles: it neither spins nor runs out of handles, a second start
// still hands over, and SIGTERM still saves the settings and ends it.
TEST_F(ProgramTest, ThousandsOfSilentCallersLeaveItIdleAndATermSignalStillSaves)
{
    givenAProject();
    QProcess first;
    first.setChildProcessModifier([] {
        rlimit few = {};
        ::getrlimit(RLIMIT_NOFILE, &few);
        few.rlim_cur = 256;
        ::setrlimit(RLIMIT_NOFILE, &few);
    });
    startTheInstance(first);

    // This process holds the callers: as many as it may open, up to 3,000.
    rlimit most = {};
    ::getrlimit(RLIMIT_NOFILE, &most);
    most.rlim_cur = most.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &most);
    const int wanted = int(std::min<rlim_t>(3000, most.rlim_cur - 200));
    const sockaddr_un address = addressOf(socket());
    std::vector<int> callers;
    const timeval limit = {1, 0};
    while (int(callers.size()) < wanted) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(fd, 0);
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
            ::close(fd);
            break;
        }
        callers.push_back(fd);
    }
    EXPECT_GT(callers.size(), 1000u);

    QProcess second;
    start(second, true);
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    // The held callers' second runs out; then it is idle.
    QTest::qWait(1500);
    const auto cpuTicks = [&first] {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(first.processId()));
        if (!stat.open(QIODevice::ReadOnly))
            return -1LL;
        const QList<QByteArray> fields = stat.readAll().split(')').value(1).split(' ');
        // utime and stime, the 14th and 15th fields of the line.
        return fields.value(12).toLongLong() + fields.value(13).toLongLong();
    };
    const long long before = cpuTicks();
    QTest::qWait(1000);
    EXPECT_LT(cpuTicks() - before, ::sysconf(_SC_CLK_TCK) / 2) << "it spins";

    quitBySignal(first, SIGTERM, 0);
    const QByteArray err = first.readAllStandardError();
    EXPECT_FALSE(err.contains("vellary:")) << err.toStdString();
    for (const int fd : callers)
        ::close(fd);
}

// Ten launches at once, with a lock left that nobody answers for or with
// none: exactly one becomes the running Vellary, the others hand over to it
// and end with 0.
TEST_F(ProgramTest, TenLaunchesAtOnceLeaveExactlyOneRunning)
{
    for (const bool staleLock : {true, false}) {
        SCOPED_TRACE(staleLock ? "a lock nobody answers for" : "no lock");
        QDir(runtime()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(runtime()));
        QFile::setPermissions(runtime(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (staleLock) {
            QFile lock(QDir(runtime()).filePath(QStringLiteral("vellary.lock")));
            ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
            lock.write("garbage");
        }
        std::vector<std::unique_ptr<QProcess>> launches;
        for (int i = 0; i < 10; ++i) {
            launches.push_back(std::make_unique<QProcess>());
            launches.back()->setProcessEnvironment(environment(true));
            launches.back()->start(QStringLiteral(VELLARY_PATH), {});
        }
        auto running = [&] {
            int n = 0;
            for (const auto &p : launches)
                n += p->state() != QProcess::NotRunning ? 1 : 0;
            return n;
        };
        // Instances never end by themselves: two of them would keep running.
        EXPECT_TRUE(QTest::qWaitFor([&] { return running() <= 1; }, 30000)) << running() << " still running";
        ASSERT_EQ(running(), 1);
        for (const auto &p : launches) {
            if (p->state() != QProcess::NotRunning)
                continue;
            EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        }
        for (const auto &p : launches)
            if (p->state() != QProcess::NotRunning)
                quitBySignal(*p, SIGTERM, 0);
    }
}

} // namespace
