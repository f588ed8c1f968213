#pragma once
// The running time, the current project's total minutes shown as hours and
// minutes. The control panel and the log window each show it in their two
// fields, observing it from when they are made until they go.

#include "observers.h"

#include <QString>
#include <cstdint>

namespace vellary {

class RunningTime
{
public:
    // Shows a total: the minutes are its remainder of division by 60, with
    // the total's sign, and the hours the quotient with the fraction dropped
    // toward zero (a total of -70 shows -1 and -10).
    void show(std::int32_t totalMinutes);

    const QString &hours() const { return hours_; }
    const QString &minutes() const { return minutes_; }

    // Told each time a total is shown.
    Observers<> &observers() { return observers_; }

private:
    QString hours_ = QStringLiteral("0");
    QString minutes_ = QStringLiteral("0");
    Observers<> observers_;
};

} // namespace vellary
