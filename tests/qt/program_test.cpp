// The vellary program as the user starts it: without a display, a first run,
// a second start while it runs, and a quit by signal.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>

namespace {

struct ProgramTest : ::testing::Test
{
    QTemporaryDir home;
    QString config() const { return home.filePath(QStringLiteral("config")); }
    QString runtime() const { return home.filePath(QStringLiteral("run")); }

    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(config()));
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
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
        return env;
    }
    void start(QProcess &p, bool display) const
    {
        p.setProcessEnvironment(environment(display));
        p.start(QStringLiteral(VELLARY_PATH), {});
        ASSERT_TRUE(p.waitForStarted(5000));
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
    QProcess first;
    start(first, true);
    // The first run waits in its first-run message; it listens by then.
    const QString socket = QDir(runtime()).filePath(QStringLiteral("vellary.socket"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(socket); }, 10000));

    QProcess second;
    start(second, true);
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);

    ::kill(pid_t(first.processId()), SIGTERM);
    ASSERT_TRUE(first.waitForFinished(10000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    // Quitting saved the preferences, as closing the control panel does.
    EXPECT_TRUE(QFile::exists(QDir(config()).filePath(QStringLiteral("vellary/vellary.txt"))));
}

} // namespace
