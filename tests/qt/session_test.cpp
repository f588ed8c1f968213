// One running Vellary per user, and signals turned into an orderly quit.

#include "qt_session.h"

#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>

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
}

TEST(SignalQuitterTest, TermAndIntAreHandledOnTheEventThread)
{
    int calls = 0;
    SignalQuitter quitter([&] { ++calls; });
    ASSERT_TRUE(quitter.active());
    // Only one quitter can own the signals.
    SignalQuitter second([] {});
    EXPECT_FALSE(second.active());

    std::raise(SIGTERM);
    EXPECT_EQ(calls, 0) << "nothing runs inside the signal handler";
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls == 1; }, 2000));
    std::raise(SIGINT);
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls == 2; }, 2000));
}

} // namespace
