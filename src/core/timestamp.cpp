#include "timestamp.h"

#include "text.h"

#include <QTimeZone>
#include <algorithm>

namespace vellary {

QString shortDate(const QDateTime &moment)
{
    const QDate d = moment.date();
    return QStringLiteral("%1/%2/%3").arg(d.month()).arg(d.day()).arg(d.year() % 100, 2, 10, QLatin1Char('0'));
}

QString shortTime(const QDateTime &moment)
{
    const QTime t = moment.time();
    int hour12 = t.hour() % 12;
    if (hour12 == 0)
        hour12 = 12;
    return QStringLiteral("%1:%2 %3")
        .arg(hour12)
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

QString timeStamp(const QDateTime &moment) { return shortDate(moment) + QStringLiteral("  ") + shortTime(moment); }

namespace {

// The text operations of the stamp reader: 1-based positions, 0 when absent;
// first and last n characters, empty for n <= 0.
int position(const QString &needle, const QString &text) { return int(text.indexOf(needle)) + 1; }
QString first(const QString &text, qsizetype n) { return n <= 0 ? QString() : text.left(n); }
QString last(const QString &text, qsizetype n) { return n <= 0 ? QString() : text.right(n); }

// The moment that a wall-clock reading (held as if it were UTC) names in a
// zone. A reading in the hour that repeats when daylight saving time ends
// names its first pass, so a start is never put after now while its other
// reading lies before now; a reading in the hour skipped when it begins is
// read with the offset in force before the change (2:30 AM standard time is
// 3:30 AM daylight time). Calendar files (RFC 5545) read local times so too.
QDateTime momentOfWallClock(const QDateTime &wall, const QTimeZone &zone)
{
    const int before = zone.offsetFromUtc(wall.addDays(-1));
    const int after = zone.offsetFromUtc(wall.addDays(1));
    // The larger offset names the earlier moment.
    for (const int offset : {std::max(before, after), std::min(before, after)}) {
        QDateTime moment = wall.addSecs(-offset);
        if (zone.offsetFromUtc(moment) == offset)
            return moment;
    }
    return wall.addSecs(-before);
}

} // namespace

std::int32_t elapsedMinutes(const QString &start, const QDateTime &now)
{
    const QString blank = QStringLiteral(" ");
    const QString slash = QStringLiteral("/");
    const int b = position(blank, start);
    const QString date = first(start, b - 1);
    const QString time = last(start, start.size() - b - 1);
    const std::int32_t month = kit::intValue(first(date, position(slash, date) - 1));
    const QString rest = last(date, date.size() - QString::number(month).size() - 1);
    const int p = position(slash, rest);
    const std::int32_t day = kit::intValue(first(rest, p - 1));
    const std::int64_t year = std::int64_t(kit::intValue(last(rest, rest.size() - p))) + 2000;
    const int c = position(QStringLiteral(":"), time);
    const std::int32_t hour = kit::intValue(first(time, c - 1));
    const QString minutes = last(time, time.size() - c);
    const std::int32_t minute = kit::intValue(first(minutes, position(blank, minutes) - 1));
    const bool pm = minutes.contains(QLatin1Char('P'), Qt::CaseInsensitive);
    std::int64_t hourOfDay = hour;
    if (hour == 12)
        hourOfDay = pm ? 12 : 0;
    else if (pm)
        hourOfDay = std::int64_t(hour) + 12;

    // Out-of-range parts roll over as a calendar does (month 0 is December of
    // the year before, day 0 the last day of the month before), so that any
    // text gives a moment.
    const int safeYear = int(std::clamp<std::int64_t>(year, 1, 9999));
    QDate day1 =
        QDate(safeYear, 1, 1).addMonths(int(std::clamp<std::int64_t>(std::int64_t(month) - 1, -120000, 120000)));
    day1 = day1.addDays(std::clamp<std::int64_t>(std::int64_t(day) - 1, -4000000, 4000000));
    // The start moment takes now's seconds and their fraction too, so that
    // the two moments differ by whole minutes: a start after now then counts
    // the same minutes as one before it (10:20 read at 9:00:00.4 is -80, not
    // -79 as a start at 10:20:00.0 would give).
    const QDateTime wall = QDateTime(day1, QTime(0, 0, now.time().second(), now.time().msec()), Qt::UTC)
                               .addSecs(hourOfDay * 3600 + std::int64_t(minute) * 60);
    const QDateTime startMoment = momentOfWallClock(wall, now.timeZone());
    const std::int64_t ms = startMoment.msecsTo(now);
    return kit::saturate(ms / 60000);
}

std::int32_t clockMinutes(const QString &start, const QDateTime &now)
{
    return std::max<std::int32_t>(0, elapsedMinutes(start, now));
}

QString minutesText(std::int32_t minutes) { return minutes == 0 ? QStringLiteral("< 1") : QString::number(minutes); }

} // namespace vellary
