#pragma once
// Whether the clock runs, and the one place that switches it. The control
// panel gives it its five timers and its red label when it is made; every
// routine that asks whether the clock runs asks here.

#include "controls.h"
#include "timer.h"

#include <optional>

namespace vellary {

class Module1;
class PrefModule;

class ClockState
{
public:
    ClockState(Module1 &module1, PrefModule &prefs) : module1_(module1), prefs_(prefs) {}

    // The control panel's five timers and its red "Running" label.
    struct Controls
    {
        kit::Timer &breakReminder;
        kit::Timer &postponedReminder;
        kit::Timer &overlayHider;
        kit::Timer &clockTick;
        kit::Timer &blink;
        kit::Label &alert;
    };
    void attach(const Controls &controls) { controls_.emplace(controls); }
    void detach() { controls_.reset(); }

    bool running() const { return running_; }

    // Start Clock, and a log whose last row is open, found at launch or on
    // Use: the clock runs.
    void start();
    // Stop Clock: the clock stops, and its notice goes in a second.
    void stop();
    // A log whose last row is closed, found at launch or on Use: the clock
    // is stopped, and a notice on the screen and the blink stay as they were.
    void foundStopped();

private:
    struct Change;
    static const Change Starts, Stops, FoundStopped;
    void enter(const Change &change);

    Module1 &module1_;
    PrefModule &prefs_;
    std::optional<Controls> controls_;
    bool running_ = false;
};

} // namespace vellary
