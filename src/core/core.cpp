#include "core.h"

namespace vellary {

Core::Core(kit::Platform &platform)
    : platform_(platform), files_(platform), projectList_(platform, files_), preferences_(files_, projectList_),
      projectLog_(platform, files_, preferences_, runningTime_, projectList_),
      clock_(
          {platform, preferences_, runningTime_, statusTitle_, projectLog_, overlay_, [this] { return alertSound(); }})
{}

void Core::restoreClock()
{
    if (projectLog_.lastRowOpen())
        clock_.start();
    else
        clock_.foundStopped();
    projectLog_.showTotal(ProjectLog::Rounding::RunningSumWhole);
}

kit::Sound *Core::alertSound()
{
    if (!alertSoundLoaded_) {
        alertSoundLoaded_ = true;
        alertSound_ = platform_.loadSound(QStringLiteral("Laser.wav"));
    }
    return alertSound_.get();
}

} // namespace vellary
