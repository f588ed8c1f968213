#pragma once
// The application's state below its windows: the data files, the settings,
// the project list, the current project's log, the clock and the
// running-time display, with the platform they use. The application object owns one and
// gives it to every window it makes.

#include "break_overlay.h"
#include "clock.h"
#include "data_files.h"
#include "measured_now.h"
#include "project_list.h"
#include "platform.h"
#include "preferences.h"
#include "project_log.h"
#include "running_time.h"
#include "status_title.h"

#include <memory>

namespace vellary {

class Core
{
public:
    explicit Core(kit::Platform &platform);
    Core(const Core &) = delete;
    Core &operator=(const Core &) = delete;

    kit::Platform &platform() const { return platform_; }
    DataFiles &files() { return files_; }
    Preferences &preferences() { return preferences_; }
    ProjectList &projectList() { return projectList_; }
    Clock &clock() { return clock_; }
    ProjectLog &projectLog() { return projectLog_; }
    RunningTime &runningTime() { return runningTime_; }
    StatusTitle &statusTitle() { return statusTitle_; }
    // The break overlay; its veil window is made at launch.
    BreakOverlay &overlay() { return overlay_; }

    // The break reminder's alert sound, loaded on the first call; nothing
    // when it cannot be.
    kit::Sound *alertSound();

    // The launch: the settings, the current project's log and the project
    // list are read once, and the clock is restored from the log.
    void launch();
    // At launch and on Use: the clock runs when the log's last row is open,
    // measured from now on unless that row is measured already, else it is
    // found stopped; the log's total is shown.
    void restoreClock();
    // Start Clock and Stop Clock from the status menu: each shows its notice,
    // switches the clock and stamps the log; nothing while the clock already
    // runs, or is already stopped.
    void startClock();
    void stopClock();
    // Use: the project becomes current, its log is loaded and its clock
    // found running or stopped.
    ProjectList::UseResult useProject(const QString &name);
    // Delete Selected Project, once the user said yes: the project goes from
    // the list with its log; a clock running in another project's log keeps
    // running there.
    void deleteProject(const QString &name);

private:
    void createOverlay();

    kit::Platform &platform_;
    DataFiles files_;
    RunningTime runningTime_;
    ProjectList projectList_;
    Preferences preferences_;
    ProjectLog projectLog_;
    StatusTitle statusTitle_;
    // The moment the running clock's minutes count to.
    MeasuredNow measuredNow_;
    BreakOverlay overlay_;
    std::unique_ptr<kit::Sound> alertSound_;
    bool alertSoundLoaded_ = false;
    Clock clock_;
};

} // namespace vellary
