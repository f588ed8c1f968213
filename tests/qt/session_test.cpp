// One running Vellary per user, and signals turned into an orderly quit.

#include "qt_session.h"

#include <QCoreApplication>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <memory>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using kit::qt::SignalQuitter;
using kit::qt::SingleInstance;

TEST(SingleInstanceTest, SecondStartAsksTheFirstToShowItself)
{
    QTemporaryDir folder;
    SingleInstance first(folder.path());
    int shows = 0;
    first.onShowRequested = [&] { ++shows; };
    ASSERT_EQ(first.claim(), SingleInstance::Role::Running);

    SingleInstance second(folder.path());
    EXPECT_EQ(second.claim(), SingleInstance::Role::Forwarded);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shows == 1; }, 5000));
}

// Connects to the running instance's socket as another program would, sends
// the bytes and hangs up.
void callWith(const QString &path, const QByteArray &bytes)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    ASSERT_LT(size_t(name.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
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
