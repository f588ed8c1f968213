// The frame of each of Vellary's windows as the desktop gets it: exactly the
// title bar buttons the window has, and a window without a minimise button
// that the window manager minimises all the same comes straight back.

#include "about_box.h"
#include "app.h"
#include "help_window.h"
#include "log_window.h"
#include "qt_platform.h"
#include "qt_window.h"
#include "check_for_updates_dialog.h"
#include "control_panel.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The real windows on the Qt platform, made as the application makes them,
// with a configuration of one project.
struct WindowFrames : ::testing::Test
{
    QTemporaryDir home;
    QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    std::unique_ptr<kit::qt::QtPlatform> platform;
    std::unique_ptr<vellary::App> app;

    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
        const QDir data(home.filePath(QStringLiteral("vellary")));
        ASSERT_TRUE(data.mkpath(QStringLiteral(".")));
        write(data.filePath(QStringLiteral("vellary.txt")),
              "#Window1Position 150,150\n#TimeBetweenBreaks 45\n#HoldOffTime 5\n#MyMinutes 0\n"
              "#ShrinkWindow False\n#MyProject Report\n#UseBreak True\n");
        write(data.filePath(QStringLiteral("vellaryprojects.txt")), "Report\n");
        write(data.filePath(QStringLiteral("vellarylog-Report.txt")), "0\n");
        platform = std::make_unique<kit::qt::QtPlatform>();
        app = std::make_unique<vellary::App>(*platform);
        app->launch();
    }
    void TearDown() override
    {
        app.reset();
        platform.reset();
        qputenv("XDG_CONFIG_HOME", savedConfig);
    }
    static void write(const QString &path, const QByteArray &text)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    struct Case
    {
        const char *what;
        std::function<kit::Window &(vellary::App &)> window;
        Qt::WindowFlags buttons;
    };
    // Each window with the buttons of its title bar.
    static std::vector<Case> cases()
    {
        return {
            {"control panel", [](vellary::App &a) -> kit::Window & { return a.controlPanel(); },
             Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint},
            {"log window", [](vellary::App &a) -> kit::Window & { return a.logWindow(); }, {}},
            {"help window", [](vellary::App &a) -> kit::Window & { return a.helpWindow(); }, Qt::WindowCloseButtonHint},
            {"about box", [](vellary::App &a) -> kit::Window & { return a.aboutBox(); }, Qt::WindowCloseButtonHint},
            {"check-for-updates dialog", [](vellary::App &a) -> kit::Window & { return a.checkForUpdatesDialog(); },
             Qt::WindowCloseButtonHint},
        };
    }
    // Puts the window on screen, where the user can reach it.
    kit::qt::WindowView *onScreen(kit::Window &window)
    {
        window.setTop(std::max(window.top(), 70));
        window.show();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        return platform->viewOf(window);
    }
};

TEST_F(WindowFrames, EachWindowHasExactlyItsButtons)
{
    for (const Case &c : cases()) {
        kit::qt::WindowView *view = onScreen(c.window(*app));
        ASSERT_NE(view, nullptr) << c.what;
        // A custom frame: without it the desktop would add every button.
        // Qt adds the window menu to a title bar with buttons.
        const Qt::WindowFlags menu = c.buttons ? Qt::WindowSystemMenuHint : Qt::WindowFlags();
        EXPECT_EQ(view->windowFlags(), Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | c.buttons | menu)
            << c.what;
        EXPECT_EQ(view->windowHandle()->flags(), view->windowFlags()) << c.what;
    }
}

TEST_F(WindowFrames, OnlyAWindowWithAMinimiseButtonStaysMinimised)
{
    for (const Case &c : cases()) {
        kit::qt::WindowView *view = onScreen(c.window(*app));
        ASSERT_NE(view, nullptr) << c.what;
        ASSERT_TRUE(view->isVisible()) << c.what;
        // What the window manager reports when it minimises the window.
        view->setWindowState(Qt::WindowMinimized);
        const bool minimisable = c.buttons.testFlag(Qt::WindowMinimizeButtonHint);
        if (minimisable) {
            QTest::qWait(50);
            EXPECT_TRUE(view->isMinimized()) << c.what;
            view->setWindowState(Qt::WindowNoState);
        } else {
            EXPECT_TRUE(QTest::qWaitFor([view] { return !view->isMinimized(); }, 1000)) << c.what;
            EXPECT_TRUE(view->isVisible()) << c.what;
        }
    }
}

} // namespace
