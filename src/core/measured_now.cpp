#include "measured_now.h"

#include "platform.h"
#include "timestamp.h"

#include <QTimeZone>

namespace vellary {

void MeasuredNow::started(const QDateTime &wall) { measureFrom(timeStamp(wall), wall); }

void MeasuredNow::found(const QString &start)
{
    if (!since_ || since_->start != start)
        measureFrom(start, platform_.now());
}

void MeasuredNow::measureFrom(const QString &start, const QDateTime &wall)
{
    // A local time is held in the zone it is in now: moved on later, it must
    // stay in the start's zone, not follow the desktop to another.
    const QTimeZone zone = wall.timeZone();
    since_ = Reading{start, zone.isValid() ? wall.toTimeZone(zone) : wall, platform_.elapsedMs()};
}

QDateTime MeasuredNow::now() const
{
    if (!since_)
        return platform_.now();
    return since_->wall.addMSecs(platform_.elapsedMs() - since_->elapsedMs);
}

} // namespace vellary
