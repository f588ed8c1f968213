#include "qt_timers.h"

#include <algorithm>

namespace kit::qt {

QtTimerEngine::~QtTimerEngine() = default;

void QtTimerEngine::start(Timer &timer, std::int32_t intervalMs, bool repeating)
{
    // A fresh QTimer each time: restarting from inside the timer's own
    // action must not reuse the QTimer that is still emitting.
    stop(timer);
    auto qtimer = std::make_unique<QTimer>();
    qtimer->setTimerType(Qt::CoarseTimer);
    qtimer->setSingleShot(!repeating);
    qtimer->setInterval(std::max<std::int32_t>(intervalMs, 1));
    QTimer *raw = qtimer.get();
    QObject::connect(raw, &QTimer::timeout, raw, [this, &timer, raw] { fired(timer, raw); });
    raw->start();
    running_[&timer] = std::move(qtimer);
}

void QtTimerEngine::stop(Timer &timer)
{
    auto it = running_.find(&timer);
    if (it == running_.end())
        return;
    std::unique_ptr<QTimer> qtimer = std::move(it->second);
    running_.erase(it);
    qtimer->stop();
    if (qtimer.get() == firing_)
        qtimer.release()->deleteLater();
}

void QtTimerEngine::fired(Timer &timer, QTimer *source)
{
    QTimer *outer = firing_;
    firing_ = source;
    // A single-shot QTimer is done now: forget it before the action runs, so
    // that the action may arm the timer afresh.
    if (source->isSingleShot())
        stop(timer);
    timer.fire();
    firing_ = outer;
}

} // namespace kit::qt
