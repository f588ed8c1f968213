#pragma once
// The timers of the windows, counted by QTimers on the event thread.

#include "timer.h"

#include <QObject>
#include <QTimer>
#include <memory>
#include <unordered_map>

namespace kit::qt {

// One QTimer per armed kit::Timer; a timer that is off holds no QTimer, so
// idle windows cause no wake-ups.
class QtTimerEngine : public TimerEngine
{
public:
    QtTimerEngine() = default;
    ~QtTimerEngine() override;
    QtTimerEngine(const QtTimerEngine &) = delete;
    QtTimerEngine &operator=(const QtTimerEngine &) = delete;

    void start(Timer &timer, std::int32_t intervalMs, bool repeating) override;
    void stop(Timer &timer) override;

    // How many timers are counting now.
    int armedCount() const { return int(running_.size()); }

private:
    void fired(Timer &timer, QTimer *source);

    std::unordered_map<Timer *, std::unique_ptr<QTimer>> running_;
    // The QTimer whose timeout is being handled: stopping it from inside the
    // handler must not delete it under Qt's feet.
    QTimer *firing_ = nullptr;
};

} // namespace kit::qt
