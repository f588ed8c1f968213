#pragma once
// The control panel: running time, project chooser and break settings.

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
    // handler and menu update, and the quit.
    struct Links
    {
        std::function<LogWindow &()> logWindow;
        std::function<HelpWindow &()> helpWindow;
        std::function<AboutBox &()> aboutBox;
        // Check for Update > Check Now.
        std::function<bool()> checkForUpdateNow;
        // Enables the application's own menu items (Show Help, About...).
        std::function<void()> enableMenuItems;
        std::function<void(int exitCode)> quit;
    };
    // menuBar: the control panel's menu bar, the one shared instance.
    ControlPanel(Core &core, kit::MenuBar &menuBar, Links links);
    ~ControlPanel() override;

    static constexpr int ExpandedHeight = 240;
    static constexpr int CollapsedHeight = 80;

    kit::Label *minutesBetweenBreaksTitle = nullptr;
    kit::TextField *minutesBetweenBreaks = nullptr;
    kit::UpDownArrows *minutesBetweenBreaksArrows = nullptr;
    kit::Label *minutesToPostponeTitle = nullptr;
    kit::TextField *minutesToPostpone = nullptr;
    kit::UpDownArrows *minutesToPostponeArrows = nullptr;
    // The running time.
    kit::TextField *runningHours = nullptr;
    kit::TextField *runningMinutes = nullptr;
    // Shows or hides the settings below the line.
    kit::DisclosureTriangle *settingsTriangle = nullptr;
    // The red "Running" that blinks while the clock runs.
    kit::Label *runningLabel = nullptr;
    kit::TextField *newProjectName = nullptr;
    kit::PushButton *addProjectButton = nullptr;
    kit::ComboBox *projectChooser = nullptr;
    kit::PushButton *useProjectButton = nullptr;
    kit::PushButton *deleteProjectButton = nullptr;
    // A combo box placed outside the window that takes the keyboard focus
    // from the project chooser once a project is chosen or typed.
    kit::ComboBox *focusTaker = nullptr;
    kit::CheckBox *breaksBox = nullptr;

    // Break settings: the fields show the clock's settings; the arrows step
    // them within their limits.
    void showBreakSettings();
    void moreMinutesBetweenBreaks();
    void fewerMinutesBetweenBreaks();
    void moreMinutesToPostpone();
    void fewerMinutesToPostpone();
    void showBreaksOn();
    void breaksBoxClicked();
    void toggleSettings();

    // The "Running" label as the clock is: its text, and the blink.
    void showClock(Clock::Change change);

    // Projects.
    // The chooser's rows follow the project list's names.
    void showProjects(ProjectList::Change change);
    // The running time as core shows it.
    void showRunningTime();
    void newProjectNameChanged();
    void addProject();
    void setUpProjectChooser();
    void projectChooserTextChanged();
    void projectChosen();
    void useProject();
    void deleteSelectedProject();

    // Closing the window saves the settings and quits.
    void saveAndQuit();
    // Saves the settings with the project the chooser names and this
    // window's place.
    void saveSettings();
    // Menus.
    void enableMenuItems();
    // Help > Show Help, Help > About... and File > Print Help.
    bool showHelp();
    bool showAbout();
    bool printHelp();

    // The six break-setting controls, enabled or disabled together.
    void enableBreakSettings(bool on);

protected:
    void layout() override;
    void createControls() override;
    void addMenuHandlers() override;
    // Takes its place and its settings, shows the projects, and shows
    // itself.
    void open() override;

private:
    Core &core_;
    int clockObserver_ = 0;
    int runningTimeObserver_ = 0;
    int projectsObserver_ = 0;
    kit::MenuBar &menuBar_;
    Links links_;
};

// The control panel's menu bar: File, Edit, Check for Update, Help.
inline constexpr kit::MenuLine controlPanelMenuDesign[] = {
    {kit::MenuLine::Kind::Menu, "fileMenu", "File"},
    {kit::MenuLine::Kind::Item, "printHelp", "Print Help", "Ctrl+P"},
    {kit::MenuLine::Kind::StandardEditMenu},
    {kit::MenuLine::Kind::Menu, "checkForUpdateMenu", "Check for Update"},
    {kit::MenuLine::Kind::Item, "checkForUpdates", "Check Now"},
    {kit::MenuLine::Kind::Menu, "helpMenu", "Help "},
    {kit::MenuLine::Kind::Item, "showHelp", "Show Help"},
    {kit::MenuLine::Kind::Item, "about", "About..."},
};

} // namespace vellary
