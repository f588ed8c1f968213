#pragma once
// A timer of a window: a mode, a period and an action run on the one thread.
//
// Off does not fire; Once fires once, one period after the mode was set, and
// is off from then on; Repeating fires every period until the mode changes.
// Setting Once or Repeating (again) starts the period afresh. Setting the period
// alone neither arms nor stops the timer: a timer that is already counting
// keeps its countdown and the new period applies from the next arming.
//
// The countdown itself belongs to a TimerEngine: real QTimers in the
// application, a virtual clock in the tests.

#include <QString>
#include <cstdint>
#include <functional>

namespace kit {

class Timer;

class TimerEngine
{
public:
    virtual ~TimerEngine() = default;
    // Starts (or restarts) the countdown of the timer: it fires after
    // intervalMs, and then every intervalMs when repeating.
    virtual void start(Timer &timer, std::int32_t intervalMs, bool repeating) = 0;
    virtual void stop(Timer &timer) = 0;
};

class Timer
{
public:
    enum class Mode { Off, Once, Repeating };

    Timer(TimerEngine &engine, QString name, Mode mode, std::int32_t periodMs);
    ~Timer();
    Timer(const Timer &) = delete;
    Timer &operator=(const Timer &) = delete;

    const QString &name() const { return name_; }
    Mode mode() const { return mode_; }
    void setMode(Mode mode);
    std::int32_t period() const { return period_; }
    void setPeriod(std::int32_t periodMs) { period_ = periodMs; }

    std::function<void()> action;

    // Called by the engine when the countdown has run out.
    void fire();

    // The interval the engine counts. A once-timer with a period below 1 ms
    // fires at the next turn of the event loop (1 ms); a repeating timer with
    // such a period is never started, so that it cannot spin.
    static bool startable(Mode mode, std::int32_t periodMs)
    {
        return mode == Mode::Once || (mode == Mode::Repeating && periodMs >= 1);
    }

private:
    TimerEngine &engine_;
    QString name_;
    Mode mode_;
    std::int32_t period_;
};

} // namespace kit
