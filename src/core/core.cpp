#include "core.h"

namespace vellary {

Core::Core(kit::Platform &platform)
    : platform_(platform), files_(platform), module1_(platform, files_, prefModule_, runningTime_),
      prefModule_(files_, module1_), clock_({platform, prefModule_, runningTime_, statusTitle_,
                                             [this] { return overlay(); }, [this] { return Laser(); }})
{}

kit::Sound *Core::Laser()
{
    if (!laserLoaded_) {
        laserLoaded_ = true;
        laser_ = platform_.loadSound(QStringLiteral("Laser.wav"));
    }
    return laser_.get();
}

} // namespace vellary
