#pragma once
// The time clock: whether it runs, and the five timers that go with it, the
// break reminder, the postponed break reminder, the notice hider, the clock
// tick and the blink of the "Running" label. The operations are what the user
// does; the windows and the status item observe it and ask it.

#include "observers.h"
#include "platform.h"
#include "timer.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace vellary {

class BreakOverlay;
class MeasuredNow;
class Preferences;
class RunningTime;
class ProjectLog;
class StatusTitle;

class Clock
{
public:
    struct Links
    {
        kit::Platform &platform;
        Preferences &prefs;
        RunningTime &runningTime;
        StatusTitle &statusTitle;
        // The current project's log: the clock tick shows its total with an
        // open last row's minutes so far.
        const ProjectLog &log;
        // The moment the running row's minutes count to.
        const MeasuredNow &measuredNow;
        // The break overlay.
        BreakOverlay &overlay;
        // The alert sound of the break reminder; nothing when it cannot be
        // loaded.
        std::function<kit::Sound *()> alertSound;
    };
    explicit Clock(Links links);
    Clock(const Clock &) = delete;
    Clock &operator=(const Clock &) = delete;

    bool running() const { return running_; }
    // Whether the "Running" label is in the shown half of its blink.
    bool blinkShown() const { return blinkShown_; }

    // Start Clock, and a log whose last row is open, found at launch or on
    // Use: the clock runs.
    void start();
    // Stop Clock: the clock stops, and its notice goes in a second.
    void stop();
    // A log whose last row is closed, found at launch or on Use: the clock
    // is stopped, and a notice on the screen and the blink stay as they were.
    void foundStopped();
    // Postpone Break, while the break reminder shows and breaks are on: a
    // notice, the alert sound, and the reminder again after the minutes to
    // postpone.
    void postpone();
    // Thank You: the overlay and its message go.
    void thankYou();
    // The Break box: breaks on arm the break reminder afresh while the clock
    // runs; breaks off stop it and hide the overlay.
    void setBreaksOn(bool on);
    bool breaksOn() const;

    // The minutes between breaks and the minutes a break is postponed, kept
    // in the preferences; a countdown under way keeps its length, the next
    // one takes the new one.
    std::int32_t minutesBetweenBreaks() const;
    std::int32_t minutesToPostpone() const;
    void setMinutesBetweenBreaks(std::int32_t minutes);
    void setMinutesToPostpone(std::int32_t minutes);
    // The periods as the preferences hold them, once they are loaded.
    void takeBreakSettings();
    // One minute more or fewer, within the limits: 2 to 120 minutes between
    // breaks, 1 to 30 to postpone, and always fewer to postpone than between
    // breaks. A step past a limit changes nothing.
    void moreMinutesBetweenBreaks();
    void fewerMinutesBetweenBreaks();
    void moreMinutesToPostpone();
    void fewerMinutesToPostpone();

    // What changed: whether the clock runs, the blink, or the break
    // settings.
    enum class Change { Running, Blink, BreakSettings };
    Observers<Change> &observers() { return observers_; }

    // The timers' actions.
    void onBreakTimer();
    void onPostponedBreakTimer();
    void onNoticeHiderTimer();
    void onClockTick();
    void onBlinkTimer();

    const kit::Timer &breakReminder() const { return breakReminder_; }
    const kit::Timer &postponedBreakReminder() const { return postponedBreakReminder_; }
    const kit::Timer &noticeHider() const { return noticeHider_; }
    const kit::Timer &clockTick() const { return clockTick_; }
    const kit::Timer &blink() const { return blink_; }

private:
    void applyBreakPeriods();
    struct Switch;
    static const Switch Starts, Stops, FoundStopped;
    void enter(const Switch &change);
    void showBreakReminder();

    Links links_;
    Observers<Change> observers_;
    bool running_ = false;
    bool blinkShown_ = true;
    // Last, so that they stop before anything their actions use goes.
    kit::Timer breakReminder_, postponedBreakReminder_, noticeHider_, clockTick_, blink_;
};

} // namespace vellary
