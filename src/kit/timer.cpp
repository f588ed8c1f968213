/*
 * Keeps a timer's mode and its engine in step: setting the mode arms or stops the countdown, and a
 * fired once-timer turns off before its action runs.
 */
#include "timer.h"

#include <algorithm>

namespace kit {

Timer::Timer(TimerEngine &engine, QString name, Mode mode, std::int32_t periodMs)
    : engine_(engine), name_(std::move(name)), mode_(Mode::Off), period_(periodMs)
{
    setMode(mode);
}

Timer::~Timer() { engine_.stop(*this); }

void Timer::setMode(Mode mode)
{
    mode_ = mode;
    if (startable(mode_, period_))
        engine_.start(*this, std::max<std::int32_t>(period_, 1), mode_ == Mode::Repeating);
    else
        engine_.stop(*this);
}

void Timer::fire()
{
    if (mode_ == Mode::Off)
        return;
    // Turned off before the action, so an action that sets the mode again re-arms the timer.
    if (mode_ == Mode::Once) {
        mode_ = Mode::Off;
        engine_.stop(*this);
    }
    if (action)
        action();
}

} // namespace kit
