#pragma once
// The about box: the product's name, the running version, the credits, and
// buttons that write to the author and visit the maker's web site.

#include "window.h"

namespace vellary {

class AboutBox : public kit::Window
{
public:
    explicit AboutBox(kit::Platform &platform);

    // The credits: five lines separated by carriage returns.
    static QString credits();

    kit::PushButton *PushButton1 = nullptr;
    kit::PushButton *PushButton2 = nullptr;
    kit::Label *StaticText2 = nullptr;
    kit::Label *StaticText1 = nullptr;
    kit::Label *StaticText3 = nullptr;
    kit::Label *StaticText4 = nullptr;

    void PushButton1_Action();
    void PushButton2_Action();
    void StaticText4_Open();

protected:
    void Layout() override;
    void CreateControls() override;
};

} // namespace vellary
