/*
 * Core builds the platform-facing parts in its constructor, handing each the ones it reads, and
 * launch() runs the startup steps in an order where each step finds what it needs already loaded.
 * Start Clock, Stop Clock and restoreClock keep three things in step: the clock's timers, the
 * log's open or closed last row, and the measured "now" that a running row's minutes count to. Use
 * reloads the log and restores the clock the same way the launch does.
 */
#include "core.h"

namespace vellary {

// clock_ is declared last, so every member it refers to is already built when it is constructed.
Core::Core(kit::Platform &platform)
    : platform_(platform), files_(platform), projectList_(platform, files_), preferences_(files_, projectList_),
      projectLog_(platform, files_, preferences_, runningTime_, projectList_), measuredNow_(platform),
      clock_({platform, preferences_, runningTime_, statusTitle_, projectLog_, measuredNow_, overlay_,
              [this] { return alertSound(); }})
{}

void Core::launch()
{
    statusTitle_.setSign(QStringLiteral("\u25C9"));
    statusTitle_.setState(QStringLiteral("Stopped"));
    preferences_.load();
    createOverlay();
    clock_.takeBreakSettings();
    // The log must be loaded before restoreClock(), which decides from its last row.
    projectLog_.load();
    restoreClock();
    projectList_.read();
}

// The overlay covers the screen below a strip of 20 pixels at its top, and
// its text is scaled to the screen's width; it waits hidden.
void Core::createOverlay()
{
    const QSize screen = platform_.availableScreenSize();
    overlay_.setScreen(screen.width(), screen.height());
    if (!overlay_.create(platform_.newVeilWindow(), QRect(0, 20, overlay_.screenWidth(), overlay_.screenHeight() + 20)))
        platform_.messageBox(QStringLiteral("Can't create overlay window!"));
    else
        overlay_.show();
    // A screen 1360 pixels wide gives a scale of 1360 / 340 = 4; the division truncates, so 1000
    // pixels gives 2.
    overlay_.setScale(std::int32_t(double(overlay_.screenWidth()) / 340.0));
    overlay_.hide();
}

void Core::startClock()
{
    if (clock_.running())
        return;
    overlay_.showText(QStringLiteral("Starting Time Clock"));
    clock_.start();
    // One reading stamps the row and starts the measurement, so the two agree to the millisecond.
    const QDateTime now = platform_.now();
    projectLog_.startClock(now);
    measuredNow_.started(now);
}

void Core::stopClock()
{
    if (!clock_.running())
        return;
    overlay_.showText(QStringLiteral("Stopping Time Clock"));
    clock_.stop();
    // The stop is counted to measuredNow_.now() before stopped() clears the reading; in the other
    // order it would fall back to the wall clock.
    projectLog_.stopClock(platform_.now(), measuredNow_.now());
    measuredNow_.stopped();
}

void Core::restoreClock()
{
    const bool running = projectLog_.lastRowOpen();
    projectLog_.clockFound(running);
    if (running) {
        // A row this run already measures keeps its reading, so a Use of the same project does not
        // reset its minutes.
        measuredNow_.found(projectLog_.start(projectLog_.rowCount() - 1));
        clock_.start();
    } else {
        measuredNow_.stopped();
        clock_.foundStopped();
    }
    projectLog_.showTotal(ProjectLog::Rounding::RunningSumWhole);
}

ProjectList::UseResult Core::useProject(const QString &name)
{
    const ProjectList::UseResult result = projectList_.use(name);
    if (result == ProjectList::UseResult::MadeCurrent) {
        projectLog_.load();
        restoreClock();
    }
    return result;
}

void Core::deleteProject(const QString &name)
{
    // The listed spelling is taken before the removal, while the list still holds the name.
    const QString listed = projectList_.listedSpelling(name);
    if (projectList_.remove(name))
        projectLog_.projectDeleted(listed);
}

kit::Sound *Core::alertSound()
{
    // The flag, not the pointer, marks the attempt, so a sound that fails to load is tried only
    // once.
    if (!alertSoundLoaded_) {
        alertSoundLoaded_ = true;
        alertSound_ = platform_.loadSound(QStringLiteral("Laser.wav"));
    }
    return alertSound_.get();
}

} // namespace vellary
