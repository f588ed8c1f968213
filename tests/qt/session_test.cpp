// One running Vellary per user, and signals turned into an orderly quit.

#include "local_socket.h"
#include "qt_session.h"
#include "scoped_env.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <memory>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <thread>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using kit::qt::SignalQuitter;
using kit::qt::SingleInstance;
using viewtest::ScopedEnv;

// A second start asks the running one to show itself, also when the lock
// file was removed under the running one (it answers, and is followed rather
// than joined by a second), and when the folder's path is too long for a
// socket address.
TEST(SingleInstanceTest, SecondStartAsksTheFirstToShowItself)
{
    const struct
    {
        const char *name;
        QString subfolder;
        bool lockRemoved;
    } cases[] = {
        {"as it is", QString(), false},
        {"its lock file removed by hand", QString(), true},
        {"a folder path too long for a socket address",
         QString(60, QLatin1Char('a')) + QLatin1Char('/') + QString(60, QLatin1Char('b')), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir home;
        const QString folder = c.subfolder.isEmpty() ? home.path() : home.filePath(c.subfolder);
        auto first = std::make_unique<SingleInstance>(folder);
        int shows = 0;
        first->onShowRequested = [&] { ++shows; };
        ASSERT_EQ(first->claim(), SingleInstance::Role::Running);
        EXPECT_TRUE(QFileInfo::exists(first->socketPath())) << "the socket is in its folder";
        if (c.lockRemoved) {
            ASSERT_TRUE(QFile::remove(QDir(folder).filePath(QStringLiteral("vellary.lock"))));
        }

        SingleInstance second(folder);
        EXPECT_EQ(second.claim(), SingleInstance::Role::Forwarded);
        EXPECT_TRUE(QTest::qWaitFor([&] { return shows == 1; }, 5000));
        first.reset();
        EXPECT_FALSE(QFileInfo::exists(second.socketPath()));
    }
}

// Connects to the running instance's socket as another program would, sends
// the bytes and hangs up.
void callWith(const QString &path, const QByteArray &bytes)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    const sockaddr_un address = addressOf(path);
    EXPECT_EQ(::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
    // The instance reads on this same thread: its event loop turns while
    // the socket is full.
    for (qsizetype sent = 0; sent < bytes.size();) {
        const ssize_t n =
            ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0)
            sent += n;
        else if (errno != EAGAIN)
            break;
        QCoreApplication::processEvents();
    }
    ::close(fd);
}

// Only "show" asks for the control panel; other callers, silent ones and
// ones that send without end are read and forgotten. Only the user can reach
// the socket, and it goes when the instance does.
TEST(SingleInstanceTest, OnlyAShowFromTheUserShowsAndTheSocketGoesWithTheInstance)
{
    QTemporaryDir folder;
    auto first = std::make_unique<SingleInstance>(folder.path());
    int shows = 0;
    first->onShowRequested = [&] { ++shows; };
    ASSERT_EQ(first->claim(), SingleInstance::Role::Running);
    struct stat info = {};
    ASSERT_EQ(::stat(QFile::encodeName(first->socketPath()).constData(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 077, 0u) << "no one but the user";

    callWith(first->socketPath(), "hello\n");
    callWith(first->socketPath(), {});
    callWith(first->socketPath(), QByteArray(1 << 20, 'x') + "show\n");
    QTest::qWait(100);
    EXPECT_EQ(shows, 0);
    callWith(first->socketPath(), "sh");
    callWith(first->socketPath(), "show\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return shows == 1; }, 5000));
    QTest::qWait(50);
    EXPECT_EQ(shows, 1);

    const QString socket = first->socketPath();
    first.reset();
    EXPECT_FALSE(QFile::exists(socket));
}

TEST(SingleInstanceTest, LockIsFreeAgainOnceTheFirstHasGone)
{
    QTemporaryDir folder;
    {
        SingleInstance first(folder.path());
        ASSERT_EQ(first.claim(), SingleInstance::Role::Running);
    }
    SingleInstance next(folder.path());
    EXPECT_EQ(next.claim(), SingleInstance::Role::Running);
    EXPECT_TRUE(next.sendShow()) << "it listens in place of the old socket";
}

TEST(SingleInstanceTest, SocketLeftBehindByAKilledInstanceIsReplaced)
{
    QTemporaryDir folder;
    SingleInstance probe(folder.path());
    QFile stale(probe.socketPath());
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();

    SingleInstance first(folder.path());
    EXPECT_EQ(first.claim(), SingleInstance::Role::Running);
    EXPECT_TRUE(first.sendShow());
}

TEST(SingleInstanceTest, HolderThatNeverAnswersIsBusy)
{
    QTemporaryDir folder;
    QLockFile held(folder.filePath(QStringLiteral("vellary.lock")));
    ASSERT_TRUE(held.tryLock(0));
    SingleInstance late(folder.path());
    EXPECT_EQ(late.claim(), SingleInstance::Role::Busy);
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("vellary.lock")))) << "a live holder's lock stays";
}

// Whatever a lock file says, no live process holding it and nothing
// answering on the socket mean that it was left behind.
TEST(SingleInstanceTest, ALockFileThatNoLiveProcessHoldsIsTakenOver)
{
    const struct
    {
        const char *name;
        QByteArray lock;
    } cases[] = {
        {"empty", ""},
        {"garbage", "\x01\x02 not a lock \xff"},
        {"another host", QByteArray::number(qint64(::getpid())) + "\nvellary\nelsewhere.example\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        QFile left(folder.filePath(QStringLiteral("vellary.lock")));
        ASSERT_TRUE(left.open(QIODevice::WriteOnly));
        left.write(c.lock);
        left.close();
        SingleInstance next(folder.path());
        EXPECT_EQ(next.claim(), SingleInstance::Role::Running);
        EXPECT_TRUE(next.sendShow());
        SingleInstance later(folder.path());
        EXPECT_EQ(later.claim(), SingleInstance::Role::Forwarded) << "the new lock is judged live";
    }
}

// A launch that hangs in its claim holds the turn: the next one does not
// wait for it for ever.
TEST(SingleInstanceTest, ALaunchHangingInItsClaimMakesTheNextOneBusy)
{
    QTemporaryDir folder;
    QFile turn(folder.filePath(QStringLiteral("vellary.claim")));
    ASSERT_TRUE(turn.open(QIODevice::ReadWrite));
    ASSERT_EQ(::flock(turn.handle(), LOCK_EX | LOCK_NB), 0);
    SingleInstance next(folder.path());
    EXPECT_EQ(next.claim(), SingleInstance::Role::Busy);
}

// One Vellary runs per data folder, whatever its runtime folder. A second
// start with the same runtime folder reaches the running one and asks it to
// show itself; one with another runtime folder or none cannot, and is told
// which process runs on the data files; one with a data folder of its own
// runs. The data folder's lock is free again once its holder has gone.
TEST(SingleInstanceTest, OneVellaryRunsPerDataFolderWhateverItsRuntimeFolder)
{
    QTemporaryDir temporary;
    const QDir home(temporary.path());
    const QString runtime = home.filePath(QStringLiteral("run"));
    const QString otherRuntime = home.filePath(QStringLiteral("other-run"));
    // Its parent is a file: it can be neither made nor used.
    const QString noRuntime = home.filePath(QStringLiteral("file/run"));
    QFile file(home.filePath(QStringLiteral("file")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString data = home.filePath(QStringLiteral("config/vellary"));
    const QString otherData = home.filePath(QStringLiteral("other-config/vellary"));
    const struct
    {
        const char *name;
        QString firstRuntime;
        QString secondRuntime;
        QString secondData;
        SingleInstance::Role role;
    } cases[] = {
        {"the same runtime folder", runtime, runtime, data, SingleInstance::Role::Forwarded},
        {"another runtime folder", runtime, otherRuntime, data, SingleInstance::Role::Elsewhere},
        {"the second without a runtime folder", runtime, noRuntime, data, SingleInstance::Role::Elsewhere},
        {"the first without a runtime folder", noRuntime, runtime, data, SingleInstance::Role::Elsewhere},
        {"neither with a runtime folder", noRuntime, noRuntime, data, SingleInstance::Role::Elsewhere},
        {"another data folder", runtime, otherRuntime, otherData, SingleInstance::Role::Running},
    };
    const QString told = QStringLiteral("a Vellary already runs on the files in \"%1\" (process %2) and cannot be "
                                        "asked to show itself from here")
                             .arg(data)
                             .arg(::getpid());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto first = std::make_unique<SingleInstance>(c.firstRuntime, data);
        ASSERT_EQ(first->claim(), SingleInstance::Role::Running);
        QFile lock(QDir(data).filePath(QStringLiteral("vellary.lock")));
        ASSERT_TRUE(lock.open(QIODevice::ReadOnly));
        EXPECT_EQ(lock.readAll(), QByteArray::number(qint64(::getpid())) + "\n") << "the holder's process";

        auto second = std::make_unique<SingleInstance>(c.secondRuntime, c.secondData);
        EXPECT_EQ(second->claim(), c.role);
        EXPECT_EQ(second->message().toStdString(),
                  c.role == SingleInstance::Role::Elsewhere ? told.toStdString() : std::string());
        second.reset();
        first.reset();
        SingleInstance next(c.secondRuntime, c.secondData);
        EXPECT_EQ(next.claim(), SingleInstance::Role::Running) << "free again";
    }
}

// ------------------------------------------------------------ the folder

constexpr uid_t anotherUser = 65534; // nobody

// A folder's owner and mode as the test wants them (the tests run as root).
void makeFolder(const QString &path, uid_t owner, mode_t mode)
{
    ASSERT_TRUE(QDir().mkpath(path));
    const QByteArray name = QFile::encodeName(path);
    ASSERT_EQ(::chown(name.constData(), owner, gid_t(-1)), 0);
    ASSERT_EQ(::chmod(name.constData(), mode), 0);
}

// Another user could answer in place of the running Vellary or hold its
// lock in a folder that is not the user's alone: such a folder is refused,
// and nothing is written into it. One that cannot be made leaves the
// program without the guard.
TEST(SingleInstanceTest, TheFolderMustBeTheUsersOwnAndClosedToOthers)
{
    const uid_t me = ::geteuid();
    // The folder is <home>/parent/instance; "aside" is <home>/aside.
    const auto folderAs = [](uid_t owner, mode_t mode) {
        return [owner, mode](const QDir &home) {
            makeFolder(home.filePath(QStringLiteral("parent/instance")), owner, mode);
        };
    };
    const struct
    {
        const char *name;
        std::function<void(const QDir &home)> given;
        uid_t user;
        SingleInstance::Role role;
        const char *told;
    } cases[] = {
        {"missing: it is made", [](const QDir &) {}, me, SingleInstance::Role::Running, ""},
        {"the user's, 0700", folderAs(me, 0700), me, SingleInstance::Role::Running, ""},
        {"another user's", folderAs(anotherUser, 0700), me, SingleInstance::Role::Refused, "belongs to another user"},
        {"the user's, asked as another user", folderAs(me, 0700), anotherUser, SingleInstance::Role::Refused,
         "belongs to another user"},
        {"open to the group", folderAs(me, 0770), me, SingleInstance::Role::Refused, "is open to other users"},
        {"readable by all", folderAs(me, 0755), me, SingleInstance::Role::Refused, "is open to other users"},
        {"writable by all, as /tmp", folderAs(me, 01777), me, SingleInstance::Role::Refused, "is open to other users"},
        {"a link to a private folder",
         [me](const QDir &home) {
             makeFolder(home.filePath(QStringLiteral("aside")), me, 0700);
             ASSERT_TRUE(home.mkpath(QStringLiteral("parent")));
             ASSERT_TRUE(
                 QFile::link(home.filePath(QStringLiteral("aside")), home.filePath(QStringLiteral("parent/instance"))));
         },
         me, SingleInstance::Role::Refused, "is a link"},
        {"a file",
         [](const QDir &home) {
             ASSERT_TRUE(home.mkpath(QStringLiteral("parent")));
             QFile file(home.filePath(QStringLiteral("parent/instance")));
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         },
         me, SingleInstance::Role::Refused, "is not a folder"},
        {"cannot be made: its parent is a file",
         [](const QDir &home) {
             QFile file(home.filePath(QStringLiteral("parent")));
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         },
         me, SingleInstance::Role::Alone, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir temporary;
        const QDir home(temporary.path());
        const QString folder = home.filePath(QStringLiteral("parent/instance"));
        c.given(home);
        const auto contents = [](const QString &path) {
            return QDir(path)
                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden)
                .join(QLatin1Char(' '))
                .toStdString();
        };
        const std::string before = contents(folder);
        SingleInstance instance(folder, QString(), c.user);
        EXPECT_EQ(instance.claim(), c.role);
        EXPECT_TRUE(instance.message().contains(QLatin1String(c.told))) << instance.message().toStdString();
        EXPECT_EQ(instance.message().isEmpty(), c.role != SingleInstance::Role::Refused);
        if (c.role != SingleInstance::Role::Running) {
            EXPECT_EQ(contents(folder), before) << "nothing is written into it";
            EXPECT_EQ(contents(home.filePath(QStringLiteral("aside"))), "");
            continue;
        }
        struct stat info = {};
        ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        EXPECT_TRUE(instance.sendShow());
    }
}

// The runtime folder serves only when it is the user's and closed to others;
// else the lock and the socket go to a folder in the user's own cache
// folder, never to a folder that others share such as /tmp.
TEST(SingleInstanceTest, TheRuntimeFolderServesOnlyWhenPrivateElseAFolderInTheUsersCache)
{
    const uid_t me = ::geteuid();
    QTemporaryDir temporary;
    const QDir userHome(temporary.path());
    const ScopedEnv cacheHome("XDG_CACHE_HOME", QFile::encodeName(userHome.filePath(QStringLiteral("cache"))));
    const QString fallback = userHome.filePath(QStringLiteral("cache/vellary-runtime"));
    // Each case makes its runtime folder and gives the variable's value.
    const auto runtimeAs = [](uid_t owner, mode_t mode) {
        return [owner, mode](const QDir &home) {
            makeFolder(home.filePath(QStringLiteral("run")), owner, mode);
            return QFile::encodeName(home.filePath(QStringLiteral("run")));
        };
    };
    const struct
    {
        const char *name;
        std::function<QByteArray(const QDir &home)> runtime;
        bool used;
    } cases[] = {
        {"the user's, 0700", runtimeAs(me, 0700), true},
        {"unset", [](const QDir &) { return QByteArray(); }, false},
        {"empty", [](const QDir &) { return QByteArray(""); }, false},
        {"relative", [](const QDir &) { return QByteArray("run"); }, false},
        {"missing", [](const QDir &home) { return QFile::encodeName(home.filePath(QStringLiteral("missing"))); },
         false},
        {"another user's", runtimeAs(anotherUser, 0700), false},
        {"readable by all", runtimeAs(me, 0755), false},
        {"shared as /tmp", runtimeAs(me, 01777), false},
        {"a link to a private folder",
         [me](const QDir &home) {
             makeFolder(home.filePath(QStringLiteral("run")), me, 0700);
             EXPECT_TRUE(QFile::link(home.filePath(QStringLiteral("run")), home.filePath(QStringLiteral("link"))));
             return QFile::encodeName(home.filePath(QStringLiteral("link")));
         },
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(userHome.filePath(QStringLiteral("run"))).removeRecursively();
        QFile::remove(userHome.filePath(QStringLiteral("link")));
        const QByteArray runtime = c.runtime(userHome);
        const ScopedEnv env("XDG_RUNTIME_DIR", runtime);
        EXPECT_EQ(SingleInstance::defaultFolder(), c.used ? QFile::decodeName(runtime) : fallback);
    }
}

// Without a runtime folder, the lock and the socket go to the cache folder
// that the XDG rules name: $XDG_CACHE_HOME when it is an absolute path, else
// ~/.cache. An empty or relative value is ignored, never taken as no cache
// folder at all (which would leave the program without its guard) nor as a
// folder relative to wherever the program was started.
TEST(SingleInstanceTest, WithoutARuntimeFolderTheCacheFolderFollowsTheXdgRules)
{
    QTemporaryDir temporary;
    const QDir userHome(temporary.path());
    const ScopedEnv home("HOME", QFile::encodeName(userHome.path()));
    const ScopedEnv runtime("XDG_RUNTIME_DIR", QByteArray());
    const QString dotCache = userHome.filePath(QStringLiteral(".cache/vellary-runtime"));
    const struct
    {
        const char *name;
        QByteArray cacheHome;
        QString folder;
    } cases[] = {
        {"absolute", QFile::encodeName(userHome.filePath(QStringLiteral("cache"))),
         userHome.filePath(QStringLiteral("cache/vellary-runtime"))},
        {"unset", QByteArray(), dotCache},
        {"empty", "", dotCache},
        {"relative", "cache", dotCache},
        {"relative with a dot", "./cache", dotCache},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ScopedEnv cacheHome("XDG_CACHE_HOME", c.cacheHome);
        EXPECT_EQ(SingleInstance::defaultFolder().toStdString(), c.folder.toStdString());
    }
}

// ------------------------------------------------------------ the callers

// A caller connected to the socket, from this process.
int connectTo(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = addressOf(path);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The running instance has let this caller go.
bool letGo(int fd)
{
    char byte;
    const ssize_t got = ::recv(fd, &byte, 1, MSG_DONTWAIT);
    return got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

// A caller has a second and a few bytes to say "show"; one that says
// nothing, or something else, is let go while it still holds on.
TEST(SingleInstanceTest, ACallerIsLetGoAfterASecondOrAFewBytes)
{
    QTemporaryDir folder;
    SingleInstance first(folder.path());
    ASSERT_EQ(first.claim(), SingleInstance::Role::Running);
    const struct
    {
        const char *name;
        QByteArray says;
    } cases[] = {{"silent", ""}, {"half a word", "sh"}, {"too much", QByteArray(64, 'x')}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int fd = connectTo(first.socketPath());
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::send(fd, c.says.constData(), size_t(c.says.size()), MSG_NOSIGNAL), c.says.size());
        EXPECT_TRUE(QTest::qWaitFor([&] { return letGo(fd); }, 5000));
        ::close(fd);
    }
}

// However many callers come at once, at most sixteen are held: each new one
// lets go the one held longest. A "show" is still heard.
TEST(SingleInstanceTest, AtMostSixteenCallersAreHeldAtOnce)
{
    QTemporaryDir folder;
    SingleInstance first(folder.path());
    int shows = 0;
    first.onShowRequested = [&] { ++shows; };
    ASSERT_EQ(first.claim(), SingleInstance::Role::Running);
    std::vector<int> callers;
    for (int i = 0; i < 40; ++i) {
        callers.push_back(connectTo(first.socketPath()));
        ASSERT_GE(callers.back(), 0);
    }
    // Well within the callers' second.
    QTest::qWait(200);
    const auto held = std::count_if(callers.begin(), callers.end(), [](int fd) { return !letGo(fd); });
    EXPECT_LE(held, 16);
    EXPECT_GE(held, 1) << "the latest callers are still heard";
    EXPECT_TRUE(first.sendShow());
    EXPECT_TRUE(QTest::qWaitFor([&] { return shows == 1; }, 5000));
    for (const int fd : callers)
        ::close(fd);
}

// Lowers this process's handle limit for one scope so that only a few
// handles are left: the free numbers below the highest one in use are taken
// first, so the few are exactly those above it.
class FewHandles
{
public:
    explicit FewHandles(int left)
    {
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        int highest = 0;
        for (const QString &name : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::System | QDir::NoDotAndDotDot))
            highest = std::max(highest, name.toInt());
        for (;;) {
            const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
            if (fd < 0 || fd > highest) {
                if (fd >= 0)
                    ::close(fd);
                break;
            }
            fillers_.push_back(fd);
        }
        rlimit lowered = saved_;
        lowered.rlim_cur = rlim_t(highest + 1 + left);
        lowered_ = ::setrlimit(RLIMIT_NOFILE, &lowered) == 0;
    }
    ~FewHandles()
    {
        ::setrlimit(RLIMIT_NOFILE, &saved_);
        for (const int fd : fillers_)
            ::close(fd);
    }
    FewHandles(const FewHandles &) = delete;
    FewHandles &operator=(const FewHandles &) = delete;
    bool lowered() const { return lowered_; }

private:
    rlimit saved_ = {};
    std::vector<int> fillers_;
    bool lowered_ = false;
};

// A child process that connects `callers` times and stays silent, then
// asks for the control panel once, writes one byte to ready and waits to be
// killed. Only calls that are safe after fork.
pid_t callersThatStay(const sockaddr_un &address, int callers, int ready)
{
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    rlimit most = {};
    ::getrlimit(RLIMIT_NOFILE, &most);
    most.rlim_cur = most.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &most);
    const timeval limit = {2, 0};
    for (int i = 0; i <= callers; ++i) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
            std::_Exit(1);
        if (i == callers) {
            [[maybe_unused]] const ssize_t sent = ::send(fd, "show\n", 5, MSG_NOSIGNAL);
            ::close(fd);
        }
    }
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(ready, &byte, 1);
    for (;;)
        ::pause();
}

qint64 cpuMs()
{
    timespec now = {};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Thousands of callers that connect and stay, while the process has few
// file handles left or none: the "show" behind them is heard, the event loop
// keeps turning, the process does not spin once they are dealt with, and a
// later "show" is heard as well.
TEST(SingleInstanceTest, ThousandsOfCallersThatStayWithFewHandlesLeftDoNotStopTheProgram)
{
    for (const int left : {0, 4}) {
        SCOPED_TRACE(::testing::Message() << left << " handles left");
        QTemporaryDir folder;
        SingleInstance first(folder.path());
        int shows = 0;
        first.onShowRequested = [&] { ++shows; };
        ASSERT_EQ(first.claim(), SingleInstance::Role::Running);
        int ready[2];
        ASSERT_EQ(::pipe2(ready, O_CLOEXEC), 0);
        // They all wait to be taken before the instance looks.
        const pid_t flood = callersThatStay(addressOf(first.socketPath()), 3000, ready[1]);
        ASSERT_GT(flood, 0);
        pollfd done = {ready[0], POLLIN, 0};
        const bool flooded = ::poll(&done, 1, 30000) == 1;
        pid_t later = -1;
        {
            FewHandles few(left);
            ASSERT_TRUE(few.lowered());
            int ticks = 0;
            QTimer tick;
            QObject::connect(&tick, &QTimer::timeout, [&] { ++ticks; });
            tick.start(50);
            EXPECT_TRUE(flooded);
            EXPECT_TRUE(QTest::qWaitFor([&] { return shows == 1; }, 10000)) << "the show behind the callers";
            // The held callers' second runs out.
            QTest::qWait(1500);
            const qint64 before = cpuMs();
            QTest::qWait(1000);
            EXPECT_LT(cpuMs() - before, 500) << "it spins";
            EXPECT_GE(ticks, 20) << "the event loop turns";

            later = callersThatStay(addressOf(first.socketPath()), 0, ready[1]);
            EXPECT_TRUE(QTest::qWaitFor([&] { return shows == 2; }, 10000)) << "a later show";
        }
        for (const pid_t child : {flood, later}) {
            if (child > 0) {
                ::kill(child, SIGKILL);
                ::waitpid(child, nullptr, 0);
            }
        }
        ::close(ready[0]);
        ::close(ready[1]);
    }
}

TEST(SignalQuitterTest, TermIntAndHupAreHandledOnTheEventThread)
{
    int calls = 0;
    SignalQuitter quitter([&] { ++calls; });
    ASSERT_TRUE(quitter.active());
    // Only one quitter can own the signals.
    SignalQuitter second([] {});
    EXPECT_FALSE(second.active());
    quitter.launchDone();

    int expected = 0;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        std::raise(signal);
        EXPECT_EQ(calls, expected) << "nothing runs inside the signal handler";
        ++expected;
        EXPECT_TRUE(QTest::qWaitFor([&] { return calls == expected; }, 2000)) << "signal " << signal;
    }
}

TEST(SignalQuitterTest, DuringTheLaunchAnEventLoopThatTakesTheSignalInTimeQuitsInOrder)
{
    int calls = 0;
    SignalQuitter quitter([&] { ++calls; }, 5);
    std::raise(SIGTERM);
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls == 1; }, 2000));
}

// A launch that hangs without an event loop (in a file, or busy) and is
// sent the signal every 300 ms for 6 s.
[[noreturn]] void hangingLaunch(int signal)
{
    SignalQuitter quitter([] { std::_Exit(2); }, 1);
    for (int i = 0; i < 20; ++i) {
        std::raise(signal);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    std::_Exit(0);
}

// Each case runs in a process of its own: the signal ends it within the
// grace of 1 s, as the signal ends any program, and more signals do not put
// the end off.
TEST(SignalQuitterDeathTest, DuringTheLaunchASignalThatNoEventLoopTakesEndsTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        EXPECT_EXIT(hangingLaunch(signal), ::testing::KilledBySignal(signal), "") << "signal " << signal;
}

TEST(SignalQuitterDeathTest, OnceTheLaunchIsDoneASignalWaitsForABusyEventThread)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            int calls = 0;
            SignalQuitter quitter([&] { ++calls; }, 1);
            quitter.launchDone();
            std::raise(SIGTERM);
            std::this_thread::sleep_for(std::chrono::milliseconds(2500));
            const bool taken = QTest::qWaitFor([&] { return calls == 1; }, 2000);
            std::_Exit(taken ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
