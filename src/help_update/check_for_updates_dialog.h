#pragma once
// The check-for-updates dialog (titled "Self Test"): the running version and
// the button that starts an update check.

#include "window.h"

#include <functional>

namespace vellary {

class CheckForUpdatesDialog : public kit::Window
{
public:
    // checkForUpdates: makes the update window and shows it modally.
    CheckForUpdatesDialog(kit::Platform &platform, std::function<void()> checkForUpdates);

    // The running version, beside its "Version:" title.
    kit::Label *versionLabel = nullptr;
    kit::PushButton *checkForUpdatesButton = nullptr;

    // Puts the running version in its label as the dialog opens.
    void showVersion();
    // "Check for Updates": the update window, shown modally; it closes this
    // dialog as it opens, and the call returns when the check has ended.
    void startUpdateCheck();

protected:
    void layout() override;
    void createControls() override;

private:
    std::function<void()> checkForUpdates_;
};

} // namespace vellary
