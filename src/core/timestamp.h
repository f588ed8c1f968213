#pragma once
// The clock's two pieces of date logic: the time stamp written when a clock
// starts or stops ("1/5/13  9:05 AM"), and the whole minutes from such a
// stamp to now.

#include <QDateTime>
#include <QString>
#include <cstdint>

namespace vellary {

// M/D/YY, two blanks, h:mm AM or PM; no leading zeros on month, day or hour.
QString timeStamp(const QDateTime &moment);
// The two halves of a stamp: the short date M/D/YY and the short time h:mm AM.
QString shortDate(const QDateTime &moment);
QString shortTime(const QDateTime &moment);

// Whole minutes from the start stamp to now, counted between the two clock
// readings: the start moment takes the seconds of now, with their fraction.
// Negative when the start lies after now. The real time between the two
// moments is counted, so an hour gained or lost at a daylight-saving change
// counts as it passed. The stamp is read in now's zone: in the hour that
// repeats when daylight saving time ends it names the first pass, and in the
// hour skipped when it begins it is read with the offset before the change.
// A text that is no stamp still yields some number and never fails.
std::int32_t elapsedMinutes(const QString &start, const QDateTime &now);
// The minutes of a clock's row from its start stamp to now: elapsedMinutes,
// but never below 0, so that a start after now counts as "< 1" and never
// lowers a total.
std::int32_t clockMinutes(const QString &start, const QDateTime &now);

// "< 1" for 0 minutes, else the decimal text.
QString minutesText(std::int32_t minutes);

} // namespace vellary
