#pragma once
// The running time, the current project's total minutes shown as hours and
// minutes in both the control panel and the log window. Each window gives
// its two fields when it is made; one routine fills them all.

#include "controls.h"

#include <cstdint>
#include <vector>

namespace vellary {

class RunningTime
{
public:
    void addFields(kit::TextField &hours, kit::TextField &minutes);
    // A window that goes takes its fields away.
    void removeFields(const kit::TextField &hours);

    // Shows a total: the minutes are its remainder of division by 60, with
    // the total's sign, and the hours the quotient with the fraction dropped
    // toward zero (a total of -70 shows -1 and -10).
    void show(std::int32_t totalMinutes);

private:
    struct Fields
    {
        kit::TextField *hours;
        kit::TextField *minutes;
    };
    std::vector<Fields> fields_;
};

} // namespace vellary
