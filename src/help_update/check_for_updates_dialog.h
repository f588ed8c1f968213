#pragma once
// The check-for-updates dialog ("Self Test"; the application's accessor
// keeps the layout's name, selfTest()): the running version and the button
// that starts an update check.

#include "window.h"

namespace vellary {

class App;

class CheckForUpdatesDialog : public kit::Window
{
public:
    explicit CheckForUpdatesDialog(App &app);

    kit::Label *StaticText1 = nullptr;
    kit::Label *StaticText2 = nullptr;
    kit::PushButton *PushButton1 = nullptr;

    void StaticText2_Open();
    // "Check for Updates": the update window, shown modally; it closes this
    // dialog as it opens, and the call returns when the check has ended.
    void PushButton1_Action();

protected:
    void Layout() override;
    void CreateControls() override;

private:
    App &app_;
};

} // namespace vellary
