// Vellary: start-up, the single running instance, and an orderly quit.

#include "app.h"
#include "qt_fonts.h"
#include "qt_platform.h"
#include "qt_session.h"
#include "qt_status.h"
#include "control_panel.h"

#include <QApplication>
#include <QSessionManager>
#include <cstdio>
#include <optional>

namespace {

// Widgets need a display. Without one Qt would abort with a long message;
// say it in one line instead.
bool displayAvailable()
{
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char **argv)
{
    if (!displayAvailable()) {
        std::fputs("vellary: no display available (set DISPLAY or run under a desktop session)\n", stderr);
        return 1;
    }
    // The claim comes before the display is opened, so that a launch that
    // may not run ends at once. The instance still ends before the
    // application, on whose event loop it answers later starts.
    std::optional<QApplication> qapp;
    kit::qt::SingleInstance instance(kit::qt::SingleInstance::defaultFolder(),
                                     kit::qt::QtPlatform::defaultPreferencesFolder());
    switch (instance.claim()) {
    case kit::qt::SingleInstance::Role::Forwarded:
        return 0;
    case kit::qt::SingleInstance::Role::Elsewhere:
    case kit::qt::SingleInstance::Role::Busy:
    case kit::qt::SingleInstance::Role::Refused:
        // Elsewhere: running on, this launch would overwrite the other's
        // files. Refused: another user could answer in our place or hold the
        // lock, so a launch that shares such a folder could be made to end
        // with nothing shown; or a lock file's name is taken by a folder.
        std::fprintf(stderr, "vellary: %s\n", qPrintable(instance.message()));
        return 1;
    case kit::qt::SingleInstance::Role::Alone:
    case kit::qt::SingleInstance::Role::Running:
        break;
    }

    // The font configuration is read beside the application's start. The
    // reader ends (and waits for its reading) before the QApplication goes,
    // however the program ends: Qt's font database reads the configuration
    // then as well.
    kit::qt::FontConfigReader fonts;
    qapp.emplace(argc, argv);
    // The name places the settings in ~/.config/vellary.
    QApplication::setApplicationName(QStringLiteral("vellary"));
    QApplication::setOrganizationName(QString());
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setDesktopFileName(QStringLiteral("vellary"));
    QApplication::setWindowIcon(kit::qt::StatusView::applicationIcon());

    kit::qt::QtPlatform platform;
    vellary::App app(platform);

    // A signal and the end of the session go the way the user's own close of
    // the control panel goes: the preferences are saved. Nobody answers a
    // message then, so a failed save goes to the debug log and the status.
    // A second start brings the control panel forward. One that comes while
    // the launch waits in a message is answered but changes nothing: the
    // launch shows the control panel itself once it is done, and making it
    // earlier would break the launch's order.
    bool launched = false;
    instance.onShowRequested = [&app, &launched] {
        if (launched)
            app.controlPanel().show();
    };
    kit::qt::SignalQuitter quitOnSignal([&app] { app.endSession(); });
    QObject::connect(&*qapp, &QGuiApplication::commitDataRequest, &*qapp,
                     [&app](QSessionManager &) { app.endSession(); });
    // Later starts find it from now on, when a signal already quits in order.
    instance.startAnswering();

    fonts.wait();
    app.launch();
    launched = true;
    if (platform.quitRequested())
        return platform.exitCode();
    quitOnSignal.launchDone();
    return QApplication::exec();
}
