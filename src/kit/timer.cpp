#include "timer.h"

#include <algorithm>

namespace kit {

Timer::Timer(TimerEngine &engine, QString name, int mode, std::int32_t periodMs)
    : engine_(engine), name_(std::move(name)), mode_(Off), period_(periodMs)
{
    setMode(mode);
}

Timer::~Timer() { engine_.stop(*this); }

void Timer::setMode(int mode)
{
    mode_ = (mode == Once || mode == Repeating) ? mode : Off;
    if (startable(mode_, period_))
        engine_.start(*this, std::max<std::int32_t>(period_, 1), mode_ == Repeating);
    else
        engine_.stop(*this);
}

void Timer::fire()
{
    if (mode_ == Off)
        return;
    if (mode_ == Once) {
        mode_ = Off;
        engine_.stop(*this);
    }
    if (action)
        action();
}

} // namespace kit
