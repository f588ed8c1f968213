#include "running_time.h"

#include "text.h"

namespace vellary {

void RunningTime::addFields(kit::TextField &hours, kit::TextField &minutes) { fields_.push_back({&hours, &minutes}); }

void RunningTime::removeFields(const kit::TextField &hours)
{
    std::erase_if(fields_, [&hours](const Fields &f) { return f.hours == &hours; });
}

void RunningTime::show(std::int32_t totalMinutes)
{
    const QString minutes = QString::number(kit::remainder60(totalMinutes));
    const QString hours = QString::number(kit::hoursOf(totalMinutes));
    for (const Fields &f : fields_) {
        f.minutes->setText(minutes);
        f.hours->setText(hours);
    }
}

} // namespace vellary
