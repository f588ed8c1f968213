/*
 * The control panel window: it builds its controls, keeps them in step with the clock, the running
 * time and the project list through observers, reaches the other windows through its Links, and
 * saves the settings and quits when closed. It is made hidden; createControls adds the observers,
 * which the destructor removes, and open() places and shows it from the preferences.
 */
#include "control_panel.h"

#include "about_box.h"
#include "help_window.h"
#include "log_window.h"
#include "text.h"

namespace vellary {

using kit::Font;

namespace {

// The colour defaults to black; only the running label passes another.
kit::TextStyle style(kit::Font font, bool bold, kit::Align align, const QString &color = QStringLiteral("#000000"))
{
    return kit::TextStyle{font, bold, align, color};
}

} // namespace

// Hidden when made: its open() shows it.
ControlPanel::ControlPanel(Core &core, kit::MenuBar &menuBar, Links links)
    : kit::Window(core.platform(), QStringLiteral("Vellary"), 293, ExpandedHeight, {true, true, false, false}, false),
      core_(core), menuBar_(menuBar), links_(std::move(links))
{
    // A close always saves the settings before asking to quit with status 0.
    onClose = [this] { saveAndQuit(); };
}

ControlPanel::~ControlPanel()
{
    // The observers hold lambdas capturing this; removing them keeps the clock, running time and
    // project list from calling into a destroyed panel.
    core_.clock().observers().remove(clockObserver_);
    core_.runningTime().observers().remove(runningTimeObserver_);
    core_.projectList().observers().remove(projectsObserver_);
}

void ControlPanel::layout() { setMenuBar(&menuBar_); }

void ControlPanel::createControls()
{
    using A = kit::Align;
    // Each helper adds a named control with its geometry, style and tab index, and returns a
    // pointer that the members keep.
    auto label = [this](const char *name, int l, int t, int w, int h, const char *text, const kit::TextStyle &st,
                        int tab) {
        return &addLabel(QString::fromLatin1(name), {l, t, w, h}, QString::fromUtf8(text), st, tab);
    };
    auto field = [this](const char *name, int l, int t, int w, int h, const char *text, bool readOnly,
                        const kit::TextStyle &st, int tab) {
        kit::TextField &c = addTextField(QString::fromLatin1(name), {l, t, w, h}, QString::fromLatin1(text), st, tab);
        c.setReadOnly(readOnly);
        return &c;
    };
    auto arrows = [this](const char *name, int l, int t, int tab) {
        kit::UpDownArrows &c = add<kit::UpDownArrows>(QString::fromLatin1(name));
        c.setGeometry(l, t, 13, 23);
        c.setTabIndex(tab);
        return &c;
    };
    auto button = [this](const char *name, int l, int t, int w, const char *caption, int tab) {
        return &addPushButton(QString::fromLatin1(name), {l, t, w, 20}, QString::fromLatin1(caption),
                              style(Font::Body, true, A::Center), tab);
    };

    minutesBetweenBreaksTitle = label("minutesBetweenBreaksTitle", 31, 118, 169, 20,
                                      "Minutes Between Breaks:", style(Font::Form, true, A::Right), 0);
    // Read-only: the value changes only through the arrows, and showBreakSettings replaces the
    // initial text when the field opens.
    minutesBetweenBreaks =
        field("minutesBetweenBreaks", 206, 118, 35, 22, "10", true, style(Font::Form, true, A::Center), 1);
    minutesBetweenBreaks->onOpen = [this] { showBreakSettings(); };
    minutesBetweenBreaksArrows = arrows("minutesBetweenBreaksArrows", 248, 118, 2);
    minutesBetweenBreaksArrows->onUp = [this] { moreMinutesBetweenBreaks(); };
    minutesBetweenBreaksArrows->onDown = [this] { fewerMinutesBetweenBreaks(); };
    minutesToPostponeTitle = label("minutesToPostponeTitle", 13, 153, 187, 20,
                                   "Minutes to Postpone Break:", style(Font::Form, true, A::Right), 3);
    minutesToPostpone = field("minutesToPostpone", 206, 152, 35, 22, "5", true, style(Font::Form, true, A::Center), 4);
    minutesToPostponeArrows = arrows("minutesToPostponeArrows", 248, 150, 5);
    minutesToPostponeArrows->onUp = [this] { moreMinutesToPostpone(); };
    minutesToPostponeArrows->onDown = [this] { fewerMinutesToPostpone(); };
    // The line's end points lie within the 254 by 2 geometry, dropping by one pixel across.
    kit::Line &divider = add<kit::Line>(QStringLiteral("divider"));
    divider.x1 = 19;
    divider.y1 = 81;
    divider.x2 = 272;
    divider.y2 = 80;
    divider.setGeometry(19, 80, 254, 2);
    runningHours = field("runningHours", 192, 3, 42, 22, "0", true, style(Font::Form, true, A::Center), 6);
    runningMinutes = field("runningMinutes", 246, 3, 33, 22, "0", true, style(Font::Form, true, A::Center), 7);
    label("timeSeparator", 234, 3, 13, 20, ":", style(Font::Body, true, A::Center), 8);
    label("timeTitle", 85, 4, 103, 20, "Time (Hr : Min):", style(Font::Form, true, A::Right), 9);
    settingsTriangle = &add<kit::DisclosureTriangle>(QStringLiteral("settingsTriangle"));
    settingsTriangle->setGeometry(2, 61, 18, 18);
    settingsTriangle->setValue(true);
    settingsTriangle->setTabIndex(10);
    settingsTriangle->onAction = [this] { toggleSettings(); };
    runningLabel =
        label("runningLabel", 24, 4, 61, 20, "", style(Font::Body, true, A::Left, QStringLiteral("#FF120C")), 11);
    newProjectName = field("newProjectName", 33, 198, 155, 22, "", false, style(Font::Form, false, A::Left), 12);
    newProjectName->onTextChange = [this] { newProjectNameChanged(); };
    label("newProjectTitle", 29, 177, 159, 20, "New Project Name", style(Font::Form, true, A::Center), 13);
    addProjectButton = button("addProjectButton", 200, 198, 61, "Add", 14);
    addProjectButton->onAction = [this] { addProject(); };
    projectChooser = &add<kit::ComboBox>(QStringLiteral("projectChooser"));
    projectChooser->setGeometry(31, 49, 157, 20);
    projectChooser->setStyle(style(Font::Form, false, A::Left));
    projectChooser->setTabIndex(15);
    projectChooser->onOpen = [this] { setUpProjectChooser(); };
    projectChooser->onTextChanged = [this] { projectChooserTextChanged(); };
    projectChooser->onChange = [this] { projectChosen(); };
    useProjectButton = button("useProjectButton", 200, 50, 61, "Use", 16);
    useProjectButton->onAction = [this] { useProject(); };
    label("chooseProjectTitle", 31, 28, 153, 20, "Choose Project", style(Font::Form, true, A::Center), 17);
    deleteProjectButton = button("deleteProjectButton", 19, 86, 191, "Delete Selected Project", 18);
    deleteProjectButton->onAction = [this] { deleteSelectedProject(); };
    // Only there to take the focus in open() when projects exist.
    focusTaker = &add<kit::ComboBox>(QStringLiteral("focusTaker"));
    focusTaker->setGeometry(-2, 276, 80, 20);
    focusTaker->setTabIndex(26);
    breaksBox = &add<kit::CheckBox>(QStringLiteral("breaksBox"));
    breaksBox->setGeometry(221, 86, 58, 20);
    breaksBox->setCaption(QStringLiteral("Break"));
    breaksBox->setStyle(style(Font::Form, true, A::Left));
    breaksBox->setTabIndex(27);
    breaksBox->onOpen = [this] { showBreaksOn(); };
    breaksBox->onAction = [this] { breaksBoxClicked(); };
    // The clock as it is now, and as it changes; the running time as it
    // changes.
    showClock(Clock::Change::Running);
    showClock(Clock::Change::Blink);
    // The tokens are kept so the destructor can remove these exact observers.
    clockObserver_ = core_.clock().observers().add([this](Clock::Change change) { showClock(change); });
    RunningTime &time = core_.runningTime();
    runningTimeObserver_ = time.observers().add([this] { showRunningTime(); });
    projectsObserver_ =
        core_.projectList().observers().add([this](ProjectList::Change change) { showProjects(change); });
}

void ControlPanel::showRunningTime()
{
    const RunningTime &time = core_.runningTime();
    runningMinutes->setText(time.minutes());
    runningHours->setText(time.hours());
}

void ControlPanel::showClock(Clock::Change change)
{
    const Clock &clock = core_.clock();
    switch (change) {
    case Clock::Change::Running:
        runningLabel->setText(clock.running() ? QStringLiteral("Running") : QString());
        break;
    case Clock::Change::Blink:
        runningLabel->setVisible(clock.blinkShown());
        break;
    case Clock::Change::BreakSettings:
        showBreakSettings();
        break;
    }
}

void ControlPanel::addMenuHandlers()
{
    bindMenuHandler(QStringLiteral("showHelp"), [this] { return showHelp(); });
    bindMenuHandler(QStringLiteral("about"), [this] { return showAbout(); });
    bindMenuHandler(QStringLiteral("printHelp"), [this] { return printHelp(); });
    // Only checkForUpdates is handled here; any other application menu item answers false.
    applicationMenuHandler = [this](const QString &name) {
        if (name == QLatin1String("checkForUpdates"))
            return links_.checkForUpdateNow();
        return false;
    };
    // The panel's own items first, then the ones the App enables.
    onEnableMenuItems = [this] {
        enableMenuItems();
        links_.enableMenuItems();
    };
}

void ControlPanel::enableMenuItems()
{
    // find gives null for an item missing from the bar, which is then left as it is.
    if (kit::MenuItem *item = menuBar()->find(QStringLiteral("printHelp")))
        item->setEnabled(true);
}

// The help window: the open one brought to the front, or a new one.
bool ControlPanel::showHelp()
{
    links_.helpWindow().show();
    return true;
}
// The about box: the open one brought to the front, or a new one.
bool ControlPanel::showAbout()
{
    links_.aboutBox().show();
    return true;
}
// The help window's own Print Help, on the open help window or a new one
// made for it; either way the help window is gone afterwards.
bool ControlPanel::printHelp() { return links_.helpWindow().printHelp(); }

void ControlPanel::open()
{
    Preferences &prefs = core_.preferences();
    setTop(prefs.controlPanelTop());
    setLeft(prefs.controlPanelLeft());
    // The window is made at ExpandedHeight, so one toggle folds it; toggleSettings also writes the
    // folded flag back.
    if (prefs.settingsFolded()) {
        settingsTriangle->setValue(false);
        toggleSettings();
    }
    // A stored place off the screens the desktop has now (another monitor
    // then, a hand-edited file) would hide the window where no one can bring
    // it back; it is judged at the height the window is shown with.
    placeOnScreen();
    showRunningTime();
    ProjectList &projects = core_.projectList();
    showProjects(ProjectList::Change::Reset);
    // With a current project the caption is left as it is.
    if (projects.currentProject().isEmpty())
        useProjectButton->setCaption(QStringLiteral("Use"));
    // For the project "Report" the title is "Report Vellary"; with none it is " Vellary".
    setTitle(projects.currentProject() + QStringLiteral(" Vellary"));
    show();
    // Three cases: projects exist, the list could not be read, or a first run that gets the hint.
    if (!projects.names().isEmpty()) {
        focusTaker->setFocus();
    } else if (projects.projectListUnreadable()) {
        // The user was told why the list is empty: it is no first run.
        newProjectName->setFocus();
    } else {
        platform().messageBox(
            QStringLiteral("Enter the name of a project into the New Project Name field and click on the Add button."));
        // Shown again after the message box, so the panel is in front when the user types the
        // name.
        show();
        newProjectName->setFocus();
    }
}

void ControlPanel::saveAndQuit()
{
    saveSettings();
    links_.quit(0);
}

void ControlPanel::saveSettings()
{
    // The chosen project is saved in the spelling the list shows, with the window's place.
    core_.preferences().save(core_.projectList().listedSpelling(core_.projectList().chosen()), top(), left());
}

void ControlPanel::toggleSettings()
{
    // Any height other than CollapsedHeight counts as expanded and is folded.
    if (height() == CollapsedHeight) {
        setHeight(ExpandedHeight);
        core_.preferences().setSettingsFolded(false);
    } else {
        setHeight(CollapsedHeight);
        core_.preferences().setSettingsFolded(true);
    }
}

} // namespace vellary
