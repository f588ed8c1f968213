#include "clock.h"

#include "break_overlay.h"
#include "measured_now.h"
#include "preferences.h"
#include "project_log.h"
#include "running_time.h"
#include "status_title.h"
#include "text.h"

namespace vellary {

using Mode = kit::Timer::Mode;

namespace {

const QString BreakText = QStringLiteral("Time for a Break!");

// Minutes made a timer period in ms, kept inside the Int32 range.
std::int32_t periodOf(std::int32_t minutes) { return kit::saturate(std::int64_t(minutes) * 1000 * 60); }

} // namespace

// What each switch does. A timer without a mode here is left as it is.
struct Clock::Switch
{
    bool running = false;
    std::optional<Mode> breakReminder, postponedReminder, noticeHider, clockTick, blink;
};

// The intended differences, side by side. The break reminder is armed only
// while breaks are on; otherwise it is left as it is (off, since turning
// breaks off sets it off). Stop Clock arms the notice hider for its notice
// and ends the blink; a stopped log found at launch or on Use shows no notice
// and leaves both alone.
namespace {
constexpr Mode Off = Mode::Off, Once = Mode::Once, Repeating = Mode::Repeating;
constexpr std::nullopt_t Kept = std::nullopt;
} // namespace
// clang-format off
//                                     running  break  postponed  notice hider  clock tick  blink
const Clock::Switch Clock::Starts       {true,   Once,  Off,       Once,         Repeating,  Repeating};
const Clock::Switch Clock::Stops        {false,  Off,   Off,       Once,         Off,        Off};
const Clock::Switch Clock::FoundStopped {false,  Off,   Off,       Kept,         Off,        Kept};
// clang-format on

namespace {

void setMode(kit::Timer &timer, std::optional<Mode> mode)
{
    if (mode)
        timer.setMode(*mode);
}

} // namespace

// The blink runs from the start; it changes the label only while the clock
// runs.
Clock::Clock(Links links)
    : links_(std::move(links)), breakReminder_(links_.platform.timers(), QStringLiteral("breakReminder"), Off, 1000),
      postponedBreakReminder_(links_.platform.timers(), QStringLiteral("postponedBreakReminder"), Off, 1000),
      noticeHider_(links_.platform.timers(), QStringLiteral("noticeHider"), Off, 1000),
      clockTick_(links_.platform.timers(), QStringLiteral("clockTick"), Off, 6000),
      blink_(links_.platform.timers(), QStringLiteral("blink"), Repeating, 500)
{
    breakReminder_.action = [this] { onBreakTimer(); };
    postponedBreakReminder_.action = [this] { onPostponedBreakTimer(); };
    noticeHider_.action = [this] { onNoticeHiderTimer(); };
    clockTick_.action = [this] { onClockTick(); };
    blink_.action = [this] { onBlinkTimer(); };
}

// The break periods are the settings' at each start, whoever set the clock
// up: a clock never waits the placeholder period of a timer.
void Clock::start()
{
    applyBreakPeriods();
    enter(Starts);
}

void Clock::stop() { enter(Stops); }

void Clock::foundStopped() { enter(FoundStopped); }

void Clock::enter(const Switch &change)
{
    running_ = change.running;
    links_.statusTitle.setState(running_ ? QStringLiteral("Running") : QStringLiteral("Stopped"));
    observers_.notify(Change::Running);
    setMode(breakReminder_, running_ && !links_.prefs.breaksOn() ? std::nullopt : change.breakReminder);
    setMode(postponedBreakReminder_, change.postponedReminder);
    setMode(noticeHider_, change.noticeHider);
    setMode(clockTick_, change.clockTick);
    setMode(blink_, change.blink);
}

void Clock::postpone()
{
    BreakOverlay &overlay = links_.overlay;
    if (!links_.prefs.breaksOn() || !kit::sameText(overlay.message(), BreakText))
        return;
    overlay.showText(QStringLiteral("Postponing Break"));
    noticeHider_.setMode(Once);
    postponedBreakReminder_.setMode(Once);
    if (kit::Sound *sound = links_.alertSound())
        sound->play();
}

void Clock::thankYou() { links_.overlay.hideText(); }

void Clock::setBreaksOn(bool on)
{
    links_.prefs.setBreaksOn(on);
    if (on) {
        if (running_)
            breakReminder_.setMode(Once);
    } else {
        breakReminder_.setMode(Off);
        links_.overlay.hide();
    }
}

bool Clock::breaksOn() const { return links_.prefs.breaksOn(); }

std::int32_t Clock::minutesBetweenBreaks() const { return links_.prefs.minutesBetweenBreaks(); }

std::int32_t Clock::minutesToPostpone() const { return links_.prefs.minutesToPostpone(); }

void Clock::setMinutesBetweenBreaks(std::int32_t minutes)
{
    links_.prefs.setMinutesBetweenBreaks(minutes);
    breakReminder_.setPeriod(periodOf(minutes));
    observers_.notify(Change::BreakSettings);
}

void Clock::setMinutesToPostpone(std::int32_t minutes)
{
    links_.prefs.setMinutesToPostpone(minutes);
    postponedBreakReminder_.setPeriod(periodOf(minutes));
    observers_.notify(Change::BreakSettings);
}

void Clock::takeBreakSettings()
{
    applyBreakPeriods();
    observers_.notify(Change::BreakSettings);
}

void Clock::applyBreakPeriods()
{
    breakReminder_.setPeriod(periodOf(minutesBetweenBreaks()));
    postponedBreakReminder_.setPeriod(periodOf(minutesToPostpone()));
}

void Clock::moreMinutesBetweenBreaks()
{
    if (minutesBetweenBreaks() < 120)
        setMinutesBetweenBreaks(minutesBetweenBreaks() + 1);
}

void Clock::fewerMinutesBetweenBreaks()
{
    if (minutesBetweenBreaks() > 2 && std::int64_t(minutesToPostpone()) + 1 < minutesBetweenBreaks())
        setMinutesBetweenBreaks(minutesBetweenBreaks() - 1);
}

void Clock::moreMinutesToPostpone()
{
    if (minutesToPostpone() < 30 && minutesToPostpone() < std::int64_t(minutesBetweenBreaks()) - 1)
        setMinutesToPostpone(minutesToPostpone() + 1);
}

void Clock::fewerMinutesToPostpone()
{
    if (minutesToPostpone() > 1)
        setMinutesToPostpone(minutesToPostpone() - 1);
}

void Clock::showBreakReminder()
{
    links_.overlay.showText(BreakText);
    if (kit::Sound *sound = links_.alertSound())
        sound->play();
}

// The break reminder asks whether breaks are on; a postponed one comes
// all the same.
void Clock::onBreakTimer()
{
    if (links_.prefs.breaksOn())
        showBreakReminder();
}

void Clock::onPostponedBreakTimer() { showBreakReminder(); }

void Clock::onNoticeHiderTimer() { links_.overlay.hideText(); }

void Clock::onClockTick()
{
    if (const std::optional<std::int32_t> total = links_.log.totalSoFar(links_.measuredNow.now())) {
        links_.prefs.setProjectTotal(*total);
        links_.runningTime.show(*total);
    }
}

void Clock::onBlinkTimer()
{
    if (!running_)
        return;
    blinkShown_ = !blinkShown_;
    observers_.notify(Change::Blink);
}

} // namespace vellary
