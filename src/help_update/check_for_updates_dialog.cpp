/*
 * Builds the update dialog: a fixed-size window with a version label and one button. Pressing the
 * button runs a callback given at construction, so the dialog does no checking of its own. The
 * version label replaces its placeholder with the running version when it opens.
 */
#include "check_for_updates_dialog.h"

#include "version.h"
#include "window_place.h"

namespace vellary {

// The callback is kept as given and run on each press of the button.
CheckForUpdatesDialog::CheckForUpdatesDialog(kit::Platform &platform, std::function<void()> checkForUpdates)
    : kit::Window(platform, QStringLiteral("Self Test"), 212, 102, {true, false, false, false}),
      checkForUpdates_(std::move(checkForUpdates))
{}

void CheckForUpdatesDialog::layout() { placeNewWindow(*this); }

void CheckForUpdatesDialog::createControls()
{
    using A = kit::Align;
    addLabel(QStringLiteral("versionTitle"), {46, 20, 62, 20}, QStringLiteral("Version:"),
             {kit::Font::Body, true, A::Left});
    // A placeholder until the dialog opens and shows the running version.
    versionLabel = &addLabel(QStringLiteral("versionLabel"), {108, 20, 67, 20}, QStringLiteral("2.2.0 Intel"),
                             {kit::Font::Body, false, A::Right});
    versionLabel->onOpen = [this] { showVersion(); };
    checkForUpdatesButton = &addPushButton(QStringLiteral("checkForUpdatesButton"), {28, 61, 157, 21},
                                           QStringLiteral("Check for Updates"), {kit::Font::Body, true, A::Center}, 0);
    // The button is marked as the default and calls startUpdateCheck when pressed.
    checkForUpdatesButton->setDefault(true);
    checkForUpdatesButton->onAction = [this] { startUpdateCheck(); };
}

// This reads the same Latin-1 version string that the about box shows.
void CheckForUpdatesDialog::showVersion() { versionLabel->setText(QString::fromLatin1(version::Long)); }

void CheckForUpdatesDialog::startUpdateCheck() { checkForUpdates_(); }

} // namespace vellary
