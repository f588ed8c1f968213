#pragma once
// The control panel: running time, project chooser, break settings and the
// five timers of the application.

#include "core.h"
#include "window.h"

#include <functional>
#include <vector>

namespace vellary {

class AboutBox;
class HelpWindow;
class LogWindow;

class ControlPanel : public kit::Window
{
public:
    // What the control panel asks of the application: the windows it opens
    // (each made when it is not there yet), the application-wide menu
    // handler and menu update, the quit, and the status menu's commands.
    struct Links
    {
        std::function<LogWindow &()> log;
        std::function<HelpWindow &()> help;
        std::function<AboutBox &()> aboutBox;
        // Check for Update > Check Now.
        std::function<bool()> checkForUpdateNow;
        // `App.EnableMenuItems`.
        std::function<void()> enableMenuItems;
        std::function<void(int exitCode)> quit;
        std::vector<StatusCommand> statusCommands;
    };
    // menuBar: the control panel's menu bar, the one shared instance.
    ControlPanel(Core &core, kit::MenuBar &menuBar, Links links);
    ~ControlPanel() override;

    static constexpr int ExpandedHeight = 240;
    static constexpr int CollapsedHeight = 80;

    kit::Label *StaticText1 = nullptr;
    kit::TextField *TimeBB = nullptr;
    kit::UpDownArrows *TimeBBUpDown = nullptr;
    kit::Label *StaticText2 = nullptr;
    kit::TextField *HoldOff = nullptr;
    kit::UpDownArrows *HoldOffUpDown = nullptr;
    kit::Timer *Timer1 = nullptr;
    kit::Timer *Timer2 = nullptr;
    kit::Timer *Timer3 = nullptr;
    kit::Line *Line1 = nullptr;
    kit::TextField *Hours = nullptr;
    kit::TextField *Minutes = nullptr;
    kit::Label *StaticText3 = nullptr;
    kit::Label *StaticText4 = nullptr;
    kit::Timer *Timer4 = nullptr;
    kit::DisclosureTriangle *DisclosureTriangle1 = nullptr;
    kit::Label *Alert = nullptr;
    kit::TextField *NewProjectName = nullptr;
    kit::Label *StaticText5 = nullptr;
    kit::PushButton *AddProject = nullptr;
    kit::ComboBox *ComboBox1 = nullptr;
    kit::PushButton *UseProject = nullptr;
    kit::Label *StaticText6 = nullptr;
    kit::PushButton *DeleteSelectedProject = nullptr;
    kit::ListBox *ListBox1 = nullptr;
    kit::ComboBox *ComboBox2 = nullptr;
    kit::Timer *Pulse = nullptr;
    kit::CheckBox *MyBreak = nullptr;

    // Break settings and timers.
    void TimeBB_TextChange();
    void TimeBB_Open();
    void TimeBBUpDown_Open();
    void TimeBBUpDown_Up();
    void TimeBBUpDown_Down();
    void HoldOff_TextChange();
    void HoldOff_Open();
    void HoldOffUpDown_Open();
    void HoldOffUpDown_Up();
    void HoldOffUpDown_Down();
    void Timer1_Action();
    void Timer2_Action();
    void Timer3_Action();
    void Timer4_Action();
    void Pulse_Action();
    void MyBreak_Open();
    void MyBreak_Action();
    void DisclosureTriangle1_Action();

    // Projects.
    void NewProjectName_TextChange();
    void AddProject_Action();
    void ComboBox1_Open();
    void ComboBox1_TextChanged();
    void ComboBox1_Change();
    void UseProject_Action();
    void DeleteSelectedProject_Action();
    // The project list's own spelling of a name that matches it in any letter
    // case (an exact match first), or the name as it is when none matches:
    // file names tell letter case apart.
    QString listedSpelling(const QString &name) const;

    // Class events and menus.
    void Open() override;
    void Close();
    // `prefModule.savePrefs` with the project the chooser names and this
    // window's place.
    void savePrefs();
    void EnableMenuItems();
    void AddMenuHandlers() override;
    bool _HelpShow_Action();
    bool _VellaryHelpAbout_Action();
    bool _FilePrintHelp_Action();

    // The six break-setting controls, enabled or disabled together.
    void enableBreakSettings(bool on);

protected:
    void Layout() override;
    void CreateControls() override;

private:
    Core &core_;
    kit::MenuBar &menuBar_;
    Links links_;
};

// The control panel's menu bar: File, Edit, Check for Update, Help.
inline constexpr kit::MenuLine controlPanelMenuDesign[] = {
    {kit::MenuLine::Kind::Menu, "FileMenu", "File"},
    {kit::MenuLine::Kind::Item, "FilePrintHelp", "Print Help", "Cmd+P"},
    {kit::MenuLine::Kind::StandardEditMenu},
    {kit::MenuLine::Kind::Menu, "CheckforUpdateMenu", "Check for Update", "", true},
    {kit::MenuLine::Kind::Item, "CheckforUpdateCheckNow", "Check Now"},
    {kit::MenuLine::Kind::Menu, "HelpMenu", "Help "},
    {kit::MenuLine::Kind::Item, "HelpShow", "Show Help"},
    {kit::MenuLine::Kind::Item, "VellaryHelpAbout", "About...", "", true},
};

} // namespace vellary
