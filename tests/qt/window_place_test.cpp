// The control panel launched on the Qt platform with a place stored off the
// screen: shown whole on the screen, and saved at its new place.

#include "app.h"
#include "data_folder.h"
#include "qt_platform.h"
#include "qt_window.h"
#include "control_panel.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

using kit::qt::QtPlatform;

// Fixture whose write and read both go through its DataFolder member, so the files laid down
// before a launch and the file read back after closing belong to the same folder.
struct LaunchedPlace : ::testing::Test
{
    void write(const QString &name, const QByteArray &bytes) const { data.write(name, bytes); }
    QByteArray read(const QString &name) const { return data.read(name); }
    // Runs the event loop three times so that work queued by the launch and by the first showing
    // is done before the test looks at the view.
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    viewtest::DataFolder data;
};

TEST_F(LaunchedPlace, AControlPanelStoredOffTheScreenIsShownWholeOnItAndSavedThere)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // One stored place far past the bottom right and one far past the top left. Each round makes a
    // new platform and App, so the second launch starts from the file it was given.
    for (const QByteArray &stored : {QByteArray("5000,5000"), QByteArray("-5000,-5000")}) {
        SCOPED_TRACE(stored.toStdString());
        write(QStringLiteral("vellary.txt"),
              "#Window1Position " + stored + "\n#ShrinkWindow False\n#MyProject Report\n#UseBreak False\n");
        write(QStringLiteral("vellaryprojects.txt"), "Report\n");
        write(QStringLiteral("vellarylog-Report.txt"), "0\n");
        QtPlatform platform;
        vellary::App app(platform);
        app.launch();
        settle();
        vellary::ControlPanel &w = app.controlPanel();
        const kit::qt::WindowView *view = platform.viewOf(w);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->isVisible());
        // The frame geometry takes in the title bar and borders, so it fits the screen only when
        // the whole window, decorations included, is on it.
        EXPECT_TRUE(screen.contains(view->frameGeometry()))
            << view->frameGeometry().x() << "," << view->frameGeometry().y() << " on " << screen.width() << "x"
            << screen.height();
        // The model's left and top follow the content's corner, not the frame's, so after the view
        // moved the window the model holds where the content really is.
        EXPECT_EQ(view->content()->mapToGlobal(QPoint(0, 0)), QPoint(w.left(), w.top()));
        // Touching the screen's edges nearest the stored place.
        if (stored.startsWith('5'))
            EXPECT_EQ(view->frameGeometry().bottomRight(), screen.bottomRight());
        else
            EXPECT_EQ(view->frameGeometry().topLeft(), screen.topLeft());

        // Closing as the user does stores the place. The first line of the file must then hold the
        // new place, the top before the left.
        w.userClose();
        EXPECT_TRUE(read(QStringLiteral("vellary.txt"))
                        .startsWith("#Window1Position " + QByteArray::number(w.top()) + "," +
                                    QByteArray::number(w.left()) + "\n"));
    }
}

} // namespace
