/*
 * Turns a minute total into hours and minutes texts, then notifies observers.
 */
#include "running_time.h"

#include "text.h"

namespace vellary {

void RunningTime::show(std::int32_t totalMinutes)
{
    minutes_ = QString::number(kit::remainder60(totalMinutes));
    hours_ = QString::number(kit::hoursOf(totalMinutes));
    observers_.notify();
}

} // namespace vellary
