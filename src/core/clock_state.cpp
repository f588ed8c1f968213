#include "clock_state.h"

#include "module1.h"
#include "prefs.h"
#include "statusitem.h"

namespace vellary {

using Mode = kit::Timer::Mode;

// What each switch does. A timer without a mode here is left as it is.
struct ClockState::Change
{
    bool running = false;
    std::optional<Mode> breakReminder, postponedReminder, overlayHider, clockTick, blink;
};

// The intended differences, side by side. The break reminder is armed only
// while breaks are on; otherwise it is left as it is (off, since turning
// breaks off sets it off). Stop Clock arms the overlay hider for its notice
// and ends the blink; a stopped log found at launch or on Use shows no notice
// and leaves both alone.
namespace {
constexpr Mode Off = Mode::Off, Once = Mode::Once, Repeating = Mode::Repeating;
constexpr std::nullopt_t Kept = std::nullopt;
} // namespace
// clang-format off
//                                               running  break  postponed  overlay hider  clock tick  blink
const ClockState::Change ClockState::Starts       {true,   Once,  Off,       Once,          Repeating,  Repeating};
const ClockState::Change ClockState::Stops        {false,  Off,   Off,       Once,          Off,        Off};
const ClockState::Change ClockState::FoundStopped {false,  Off,   Off,       Kept,          Off,        Kept};
// clang-format on

namespace {

void setMode(kit::Timer &timer, std::optional<Mode> mode)
{
    if (mode)
        timer.setMode(*mode);
}

} // namespace

void ClockState::start() { enter(Starts); }

void ClockState::stop() { enter(Stops); }

void ClockState::foundStopped() { enter(FoundStopped); }

void ClockState::enter(const Change &change)
{
    Q_ASSERT(controls_);
    running_ = change.running;
    module1_.setStatus(running_ ? QStringLiteral("Running") : QStringLiteral("Stopped"));
    if (kit::StatusItem *item = module1_.statusItem())
        item->setRunning(running_);
    Controls &c = *controls_;
    c.alert.setText(running_ ? QStringLiteral("Running") : QString());
    setMode(c.breakReminder, running_ && !prefs_.useBreak() ? std::nullopt : change.breakReminder);
    setMode(c.postponedReminder, change.postponedReminder);
    setMode(c.overlayHider, change.overlayHider);
    setMode(c.clockTick, change.clockTick);
    setMode(c.blink, change.blink);
}

} // namespace vellary
