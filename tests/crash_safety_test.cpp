// A crash at any moment never leaves a data file half written: a helper
// program saves a large log, the preferences and the project list in a loop
// through the real code, and is killed with SIGKILL at random moments. After
// every kill each file holds exactly its old or its new content, whole.
//
// The moments of the kills come from a random seed that the test prints; a
// failure is run again with the same moments by giving that seed:
//   VELLARY_CRASH_SEED=1234 ctest -R crash_safety_test

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <thread>

namespace {

const QStringList DataFiles{QStringLiteral("vellarylog-Report.txt"), QStringLiteral("vellary.txt"),
                            QStringLiteral("vellaryprojects.txt")};

QByteArray readFile(const QString &folder, const QString &name)
{
    QFile f(QDir(folder).filePath(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Runs the helper on a folder. Its own scratch folders go into `scratch`, so
// that a killed helper leaves nothing behind outside the test's folder.
void startHelper(QProcess &process, const QString &scratch, const QStringList &args)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), scratch);
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral(SAVE_LOOP_PATH), args);
}

// The three files as the helper writes state A or B.
std::map<QString, QByteArray> referenceFiles(const QString &scratch, const char *state)
{
    QTemporaryDir folder(scratch + QStringLiteral("/reference-XXXXXX"));
    QProcess helper;
    startHelper(helper, scratch, {QStringLiteral("write"), folder.path(), QString::fromLatin1(state)});
    EXPECT_TRUE(helper.waitForFinished(60000));
    EXPECT_EQ(helper.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(helper.exitCode(), 0);
    std::map<QString, QByteArray> files;
    for (const QString &name : DataFiles)
        files[name] = readFile(folder.path(), name);
    return files;
}

// The seed given in VELLARY_CRASH_SEED, or a new one.
unsigned seedOfThisRun()
{
    bool given = false;
    const unsigned seed = qEnvironmentVariable("VELLARY_CRASH_SEED").toUInt(&given);
    if (qEnvironmentVariableIsSet("VELLARY_CRASH_SEED")) {
        EXPECT_TRUE(given) << "VELLARY_CRASH_SEED is no number";
    }
    return given ? seed : std::random_device{}();
}

TEST(CrashSafety, EveryFileIsOldOrNewAfterAKillAtAnyMoment)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const auto a = referenceFiles(scratch.path(), "a");
    const auto b = referenceFiles(scratch.path(), "b");
    for (const QString &name : DataFiles) {
        ASSERT_NE(a.at(name), b.at(name)) << name.toStdString();
        ASSERT_NE(a.at(name), "<missing>") << name.toStdString();
    }
    ASSERT_GT(a.at(DataFiles[0]).size(), 1000000) << "a log large enough to be caught mid-write";

    const QString live = scratch.path() + QStringLiteral("/live");
    ASSERT_TRUE(QDir().mkpath(live));
    {
        QProcess init;
        startHelper(init, scratch.path(), {QStringLiteral("write"), live, QStringLiteral("a")});
        ASSERT_TRUE(init.waitForFinished(60000));
        ASSERT_EQ(init.exitCode(), 0);
    }

    const unsigned seed = seedOfThisRun();
    std::printf("random seed %u (run it again with VELLARY_CRASH_SEED=%u)\n", seed, seed);
    std::fflush(stdout);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delayUs(0, 120000);
    SCOPED_TRACE("random seed " + std::to_string(seed));

    // Bounded both ways: at most 200 kills, and no more than 45 seconds.
    constexpr int MaxKills = 200;
    QElapsedTimer clock;
    clock.start();
    std::map<QString, std::map<char, int>> seen;
    int kills = 0;
    while (kills < MaxKills && clock.elapsed() < 45000) {
        QProcess helper;
        startHelper(helper, scratch.path(), {QStringLiteral("loop"), live});
        ASSERT_TRUE(helper.waitForStarted(10000));
        QByteArray out;
        while (!out.contains("ready\n") && helper.waitForReadyRead(20000))
            out += helper.readAllStandardOutput();
        ASSERT_TRUE(out.contains("ready\n")) << "the helper did not start its loop";
        const int delay = delayUs(random);
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
        helper.kill();
        ASSERT_TRUE(helper.waitForFinished(10000));
        EXPECT_EQ(helper.exitStatus(), QProcess::CrashExit) << "the loop never ends by itself";
        ++kills;

        for (const QString &name : DataFiles) {
            const QByteArray now = readFile(live, name);
            const char which = now == a.at(name) ? 'A' : now == b.at(name) ? 'B' : '?';
            ASSERT_NE(which, '?') << name.toStdString() << " after kill " << kills << " (" << delay
                                  << " us after the loop began) is neither version: " << now.size() << " bytes, A has "
                                  << a.at(name).size() << " and B " << b.at(name).size();
            ++seen[name][which];
        }
    }
    std::printf("%d kills in %lld ms\n", kills, static_cast<long long>(clock.elapsed()));
    for (const QString &name : DataFiles)
        std::printf("  %-24s A %3d times, B %3d times\n", qPrintable(name), seen[name]['A'], seen[name]['B']);
    const QStringList left = QDir(live).entryList(QDir::Files | QDir::Hidden);
    std::printf("  files in the folder: %s\n", qPrintable(left.join(QStringLiteral(", "))));

    EXPECT_GE(kills, 20) << "too few kills to mean anything";
    // Both versions turned up: the kills fell while the files were changing.
    for (const QString &name : DataFiles) {
        EXPECT_GT(seen[name]['A'], 0) << name.toStdString();
        EXPECT_GT(seen[name]['B'], 0) << name.toStdString();
    }
}

} // namespace
