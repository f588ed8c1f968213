#include "core.h"

namespace vellary {

Core::Core(kit::Platform &platform)
    : platform_(platform), files_(platform), module1_(platform, files_), prefModule_(files_, module1_),
      projectLog_(platform, files_, prefModule_, runningTime_, module1_),
      clock_(
          {platform, prefModule_, runningTime_, statusTitle_, [this] { return overlay(); }, [this] { return Laser(); }})
{
    clock_.tickTotal = [this] { return projectLog_.totalSoFar(platform_.now()); };
}

void Core::restoreClock()
{
    if (projectLog_.lastRowOpen())
        clock_.start();
    else
        clock_.foundStopped();
    projectLog_.showTotal(ProjectLog::Rounding::RunningSumWhole);
}

kit::Sound *Core::Laser()
{
    if (!laserLoaded_) {
        laserLoaded_ = true;
        laser_ = platform_.loadSound(QStringLiteral("Laser.wav"));
    }
    return laser_.get();
}

} // namespace vellary
