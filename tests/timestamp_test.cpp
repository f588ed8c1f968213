// The clock's stamps ("1/5/13  9:05 AM") and the whole minutes from a start
// stamp to now, which Stop Clock writes into the log and the clock tick shows.

#include "timestamp.h"

#include <QTimeZone>
#include <gtest/gtest.h>

#include <vector>

namespace {

using vellary::elapsedMinutes;
using vellary::timeStamp;

QDateTime at(int y, int mo, int d, int h, int mi, int s = 0, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms));
}

TEST(TimeStamp, ShortDateTwoBlanksShortTime)
{
    struct Case
    {
        QDateTime moment;
        const char *stamp;
    };
    const std::vector<Case> cases{
        {at(2013, 1, 5, 9, 5), "1/5/13  9:05 AM"},
        {at(2013, 12, 31, 12, 0), "12/31/13  12:00 PM"},  // noon is 12 PM
        {at(2013, 7, 4, 0, 15), "7/4/13  12:15 AM"},      // the first hour of the day is 12 AM
        {at(2013, 7, 4, 11, 59, 59), "7/4/13  11:59 AM"}, // seconds are not written, nor rounded
        {at(2013, 7, 4, 12, 59, 59), "7/4/13  12:59 PM"}, //
        {at(2013, 7, 4, 13, 0), "7/4/13  1:00 PM"},       //
        {at(2013, 7, 4, 23, 59), "7/4/13  11:59 PM"},     //
        {at(2005, 3, 9, 10, 0), "3/9/05  10:00 AM"},      // the year keeps two digits
        {at(2000, 1, 1, 0, 0), "1/1/00  12:00 AM"},       //
        {at(2099, 10, 10, 8, 7), "10/10/99  8:07 AM"},    //
        {at(2100, 2, 3, 14, 30), "2/3/00  2:30 PM"},      // only the last two digits
    };
    for (const Case &c : cases)
        EXPECT_EQ(timeStamp(c.moment).toStdString(), c.stamp) << c.moment.toString(Qt::ISODate).toStdString();
}

TEST(TimeStamp, WrittenInTheMomentsOwnZone)
{
    // 14:05 UTC is 9:05 in New York in January.
    const QDateTime utc(QDate(2013, 1, 5), QTime(14, 5), Qt::UTC);
    EXPECT_EQ(timeStamp(utc.toTimeZone(QTimeZone("America/New_York"))), QStringLiteral("1/5/13  9:05 AM"));
}

TEST(TimeStamp, EveryMinuteOfADayReadsBackAsItsOwnMinute)
{
    // A stamp read back at the moment it was written gives 0, one whole
    // minute later 1, a day later 1440 and a minute earlier -1, for every
    // minute of the day; the real clock's readings carry milliseconds.
    for (const QDate &day : {QDate(2013, 1, 5), QDate(2013, 12, 31), QDate(2020, 2, 29)}) {
        for (int minute = 0; minute < 24 * 60; ++minute) {
            const QDateTime moment(day, QTime(minute / 60, minute % 60, 30, 250));
            const QString stamp = timeStamp(moment);
            ASSERT_EQ(elapsedMinutes(stamp, moment), 0) << stamp.toStdString();
            ASSERT_EQ(elapsedMinutes(stamp, moment.addSecs(60)), 1) << stamp.toStdString();
            ASSERT_EQ(elapsedMinutes(stamp, moment.addDays(1)), 1440) << stamp.toStdString();
            ASSERT_EQ(elapsedMinutes(stamp, moment.addSecs(-60)), -1) << stamp.toStdString();
        }
    }
}

struct Elapsed
{
    const char *start;
    QDateTime now;
    std::int32_t minutes;
    const char *why;
};

// A case whose reading is in whole seconds holds as well for that reading
// with any milliseconds part, as the real clock gives it: the count goes by
// the clock's minutes, so the fraction of a second never changes it.
void expectAll(const std::vector<Elapsed> &cases)
{
    for (const Elapsed &c : cases) {
        const bool wholeSeconds = c.now.time().msec() == 0;
        for (const int ms : {0, 1, 500, 999}) {
            if (ms != 0 && !wholeSeconds)
                continue;
            const QDateTime now = c.now.addMSecs(ms);
            EXPECT_EQ(elapsedMinutes(QString::fromUtf8(c.start), now), c.minutes)
                << "start \"" << c.start << "\", now " << now.toString(Qt::ISODateWithMs).toStdString() << ": "
                << c.why;
        }
    }
}

TEST(ElapsedMinutes, CountsBetweenTheTwoClockReadings)
{
    expectAll({
        {"1/5/13  9:05 AM", at(2013, 1, 5, 10, 20, 45), 75, "the worked example"},
        {"1/5/13  9:05 AM", at(2013, 1, 5, 9, 5, 59), 0, "less than a minute, shown \"< 1\""},
        {"1/5/13  9:05 AM", at(2013, 1, 5, 9, 6, 0), 1, "the next minute on the clock counts one"},
        {"1/5/13  9:05 AM", at(2013, 1, 5, 9, 5, 0), 0, "the very minute of the stamp"},
        {"1/5/13  11:50 PM", at(2013, 1, 6, 0, 10, 30), 20, "the date part counts"},
        {"1/5/13  12:30 AM", at(2013, 1, 5, 1, 10, 0), 40, "12 AM is the first hour of the day"},
        {"1/5/13  12:30 PM", at(2013, 1, 5, 13, 0, 0), 30, "12 PM is noon"},
        {"12/31/13  10:00 PM", at(2014, 1, 1, 0, 0, 0), 120, "across the new year"},
        {"1/5/13  10:20 AM", at(2013, 1, 5, 9, 0, 0), -80, "a start after now counts negative"},
        {"1/5/13  10:20 AM", at(2013, 1, 5, 9, 0, 0, 400), -80, "a start after now, a reading with milliseconds"},
        {"1/5/13  10:20 AM", at(2013, 1, 5, 9, 0, 59, 999), -80, "the last moment of the minute 9:00"},
        {"1/5/13  10:20 AM", at(2013, 1, 5, 9, 1, 0, 0), -79, "the next minute on the clock"},
        {"1/5/13  9:06 AM", at(2013, 1, 5, 9, 5, 30, 500), -1, "a start one minute ahead"},
        {"1/5/13  9:05 AM", at(2013, 1, 5, 9, 5, 59, 999), 0, "the last millisecond of the stamp's minute"},
        {"1/5/13  9:05 AM", at(2013, 1, 5, 10, 20, 45, 250), 75, "the worked example with milliseconds"},
        {"1/1/13  8:00 AM", at(2013, 1, 3, 8, 0, 10), 2880, "a clock running for days"},
        {"2/28/12  11:00 PM", at(2012, 3, 1, 1, 0, 0), 1560, "a leap day lies between"},
        {"1/5/13  9:05 PM", at(2013, 1, 5, 21, 5, 0), 0, "PM adds twelve hours"},
        {"1/5/13  1:00 pm", at(2013, 1, 5, 13, 0, 0), 0, "pm in small letters"},
        {"1/5/13  09:05 AM", at(2013, 1, 5, 9, 5, 0), 0, "an hour with a leading zero reads the same"},
    });
}

TEST(ElapsedMinutes, TwoDigitYearsAreOfThisCentury)
{
    expectAll({
        {"1/5/00  9:05 AM", at(2000, 1, 5, 9, 5, 0), 0, "00 is 2000"},
        {"6/15/50  6:00 PM", at(2050, 6, 15, 18, 0, 0), 0, "50 is 2050"},
        {"12/31/99  11:59 PM", at(2099, 12, 31, 23, 59, 0), 0, "99 is 2099"},
        {"12/31/99  11:59 PM", at(2100, 1, 1, 0, 0, 0), 1, "99 is 2099"},
    });
}

TEST(ElapsedMinutes, StampsNotAsTheWriterWritesThem)
{
    expectAll({
        // A month with a leading zero splits one character early: the day
        // reads 0 (the last day of the month before) and the year 2003.
        {"05/03/13  9:05 AM", at(2003, 4, 30, 9, 5, 30), 0, "leading-zero month: 30 April 2003"},
        {"5/3/13  9:05 AM", at(2013, 5, 3, 9, 5, 30), 0, "the same moment as the writer writes it"},
        // One blank between date and time loses the time's first character.
        {"1/5/13 9:05 AM", at(2013, 1, 5, 0, 5, 0), 0, "single blank: read as 0:05"},
        {"1/5/13 9:05 AM", at(2013, 1, 5, 9, 5, 0), 540, "single blank: nine hours early"},
    });
}

TEST(ElapsedMinutes, OutOfRangePartsRollOverAsACalendarDoes)
{
    expectAll({
        {"2/30/13  9:05 AM", at(2013, 3, 2, 9, 5, 0), 0, "30 February is 2 March"},
        {"13/5/13  9:05 AM", at(2014, 1, 5, 9, 5, 0), 0, "month 13 is January of the next year"},
        {"1/0/13  9:05 AM", at(2012, 12, 31, 9, 5, 0), 0, "day 0 is the day before the first"},
        {"1/5/13  9:75 AM", at(2013, 1, 5, 10, 15, 0), 0, "minute 75 is an hour and 15 minutes"},
        {"1/5/13  13:00 PM", at(2013, 1, 6, 1, 0, 0), 0, "13 PM is the 25th hour"},
    });
}

TEST(ElapsedMinutes, AnyTextGivesSomeNumberAndNeverFails)
{
    const std::vector<QString> texts{
        QString(),
        QStringLiteral(" "),
        QStringLiteral("  "),
        QStringLiteral("/"),
        QStringLiteral("//"),
        QStringLiteral(":"),
        QStringLiteral("1/5/13"),
        QStringLiteral("1/5/13  "),
        QStringLiteral("  9:05 AM"),
        QStringLiteral("9:05 AM"),
        QStringLiteral("abc def"),
        QStringLiteral("< 1"),
        QStringLiteral("#1/5/13"),
        QStringLiteral("1/5/13\t9:05 AM"),
        QStringLiteral("1/5/13  12:"),
        QStringLiteral("1/5/13  :"),
        QStringLiteral("0/0/0  0:0 AM"),
        QStringLiteral("-5/-5/-5  -5:-5 AM"),
        QStringLiteral("99999999999/99999999999/99999999999  99999999999:99999999999 PM"),
        QStringLiteral("-99999999999/-99999999999/-99999999999  -99999999999:-99999999999 PM"),
        QStringLiteral("1.5/2.5/13.5  9.5:05.5 AM"),
        QStringLiteral("\u00e9\u00e9/\U0001F600/13  9:05 AM"),
        QString(100000, QLatin1Char('/')),
        QString(100000, QLatin1Char(' ')),
        QString(100000, QLatin1Char('9')),
    };
    const std::vector<QDateTime> nows{
        at(2013, 1, 5, 9, 0, 0),
        QDateTime(QDate(2013, 3, 10), QTime(3, 30, 0), QTimeZone("America/New_York")),
        QDateTime(QDate(1, 1, 1), QTime(0, 0, 0)),
        QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59)),
    };
    for (const QDateTime &now : nows) {
        for (const QString &text : texts) {
            const std::int32_t once = elapsedMinutes(text, now);
            EXPECT_EQ(elapsedMinutes(text, now), once)
                << "the same text reads the same: " << text.left(40).toStdString();
        }
    }
    // Empty pieces read as 0: an empty start is day 0 of month 0 of 2000,
    // which is 30 November 1999 at midnight.
    EXPECT_EQ(elapsedMinutes(QString(), at(1999, 11, 30, 0, 0, 59)), 0);
}

QDateTime inZone(const char *zone, int y, int mo, int d, int h, int mi, int s = 0)
{
    const QDateTime moment(QDate(y, mo, d), QTime(h, mi, s), QTimeZone(zone));
    EXPECT_TRUE(moment.isValid()) << zone << " " << moment.toString(Qt::ISODate).toStdString();
    return moment;
}

TEST(ElapsedMinutes, CountsTheRealTimeAcrossADaylightSavingChange)
{
    // The start stamp is read in now's zone; the hour lost or gained at the
    // change is counted as it passed, not as the wall clock shows.
    expectAll({
        // New York, 10 March 2013: 2:00 AM becomes 3:00 AM.
        {"3/10/13  1:30 AM", inZone("America/New_York", 2013, 3, 10, 3, 30), 60, "spring forward: one hour passed"},
        {"3/9/13  11:00 PM", inZone("America/New_York", 2013, 3, 10, 23, 0), 1380, "spring forward: a 23-hour day"},
        {"3/10/13  1:59 AM", inZone("America/New_York", 2013, 3, 10, 3, 0), 1, "the last minute before the change"},
        // New York, 3 November 2013: 2:00 AM becomes 1:00 AM.
        {"11/3/13  12:30 AM", inZone("America/New_York", 2013, 11, 3, 3, 30), 240, "fall back: four hours passed"},
        {"11/2/13  11:00 PM", inZone("America/New_York", 2013, 11, 3, 23, 0), 1500, "fall back: a 25-hour day"},
        // Berlin, 31 March 2013: 2:00 becomes 3:00; 27 October: 3:00 becomes 2:00.
        {"3/31/13  1:00 AM", inZone("Europe/Berlin", 2013, 3, 31, 4, 0), 120, "spring forward in Berlin"},
        {"10/27/13  1:00 AM", inZone("Europe/Berlin", 2013, 10, 27, 4, 0), 240, "fall back in Berlin"},
        {"10/26/13  9:00 AM", inZone("Europe/Berlin", 2013, 11, 2, 9, 0), 7 * 1440 + 60, "a week across the change"},
    });
}

// A moment in New York given by its UTC reading, so that the first and the
// second pass of the hour that repeats in the autumn can both be named.
QDateTime newYorkAtUtc(int y, int mo, int d, int h, int mi)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC).toTimeZone(QTimeZone("America/New_York"));
}

TEST(ElapsedMinutes, AStampInTheRepeatedHourIsItsFirstPass)
{
    // New York, 2 November 2025: at 2:00 AM daylight time (6:00 UTC) the
    // clock goes back to 1:00 AM standard time, so 1:00 to 1:59 AM happen
    // twice. A stamp carries no offset; one in that hour is read as the first
    // pass (daylight time), so a start is never put after now while one of its
    // readings lies before now. A start in the second pass therefore counts
    // the hour between the passes too.
    expectAll({
        {"11/2/25  1:40 AM", newYorkAtUtc(2025, 11, 2, 6, 10), 30, "1:40 daylight to 1:10 standard: 30 minutes"},
        {"11/2/25  1:40 AM", newYorkAtUtc(2025, 11, 2, 5, 50), 10, "both in the first pass"},
        {"11/2/25  1:40 AM", newYorkAtUtc(2025, 11, 2, 5, 40), 0, "the stamp's own minute, first pass"},
        {"11/2/25  1:40 AM", newYorkAtUtc(2025, 11, 2, 5, 39), -1, "after now in either pass"},
        {"11/2/25  1:40 AM", newYorkAtUtc(2025, 11, 2, 6, 40), 60, "the same wall time an hour later"},
        {"11/2/25  1:40 AM", newYorkAtUtc(2025, 11, 2, 7, 0), 80, "2:00 AM standard time"},
        {"11/2/25  1:59 AM", newYorkAtUtc(2025, 11, 2, 6, 0), 1,
         "the last minute of the first pass to the first of the second"},
        {"11/2/25  1:00 AM", newYorkAtUtc(2025, 11, 2, 6, 0), 60,
         "the first minute of the hour, read in the second pass"},
        {"11/2/25  1:10 AM", newYorkAtUtc(2025, 11, 2, 6, 40), 90, "a start in the second pass counts from the first"},
        // Either side of the repeated hour, stamps name one moment each.
        {"11/2/25  12:59 AM", newYorkAtUtc(2025, 11, 2, 5, 0), 1, "the minute before the repeated hour"},
        {"11/2/25  12:59 AM", newYorkAtUtc(2025, 11, 2, 6, 10), 71, "from before the hour into its second pass"},
        {"11/2/25  2:00 AM", newYorkAtUtc(2025, 11, 2, 6, 59), -1, "2:00 AM is standard time only"},
        {"11/2/25  2:00 AM", newYorkAtUtc(2025, 11, 2, 7, 1), 1, "2:00 AM is standard time only"},
        {"11/1/25  11:00 PM", newYorkAtUtc(2025, 11, 3, 4, 0), 1500, "a 25-hour day"},
    });
}

TEST(ElapsedMinutes, AStampInTheSkippedHourReadsWithTheOffsetBeforeTheChange)
{
    // New York, 9 March 2025: at 2:00 AM standard time (7:00 UTC) the clock
    // jumps to 3:00 AM daylight time, so 2:00 to 2:59 AM never happen. Such a
    // stamp (a hand-edited log, a zone changed since) is read with the offset
    // before the change: 2:30 AM standard time, which is 3:30 AM daylight time.
    expectAll({
        {"3/9/25  1:59 AM", newYorkAtUtc(2025, 3, 9, 7, 0), 1, "the last minute before the gap to 3:00 AM"},
        {"3/9/25  1:30 AM", newYorkAtUtc(2025, 3, 9, 7, 30), 60, "1:30 to 3:30 AM: one hour"},
        {"3/9/25  3:00 AM", newYorkAtUtc(2025, 3, 9, 7, 0), 0, "3:00 AM is daylight time"},
        {"3/9/25  3:00 AM", newYorkAtUtc(2025, 3, 9, 6, 59), -1, "1:59 AM is a minute before 3:00 AM"},
        {"3/9/25  2:30 AM", newYorkAtUtc(2025, 3, 9, 7, 30), 0, "2:30 AM is 3:30 AM daylight time"},
        {"3/9/25  2:30 AM", newYorkAtUtc(2025, 3, 9, 7, 29), -1, "a minute before that"},
        {"3/9/25  2:30 AM", newYorkAtUtc(2025, 3, 9, 6, 30), -60, "1:30 AM standard time"},
        {"3/9/25  2:00 AM", newYorkAtUtc(2025, 3, 9, 7, 0), 0, "the first skipped minute is 3:00 AM"},
        {"3/8/25  11:00 PM", newYorkAtUtc(2025, 3, 10, 3, 0), 1380, "a 23-hour day"},
    });
}

TEST(ElapsedMinutes, AStartTheChangeSkippedStillCounts)
{
    // 2:30 AM never happened in New York on 10 March 2013; such a start
    // (a log edited by hand, or written before the machine's zone changed)
    // is read as if the clock had not moved on, 2:30 standard time, which is
    // 3:30 daylight time. The running time must not stick at "< 1".
    expectAll({
        {"3/10/13  2:30 AM", inZone("America/New_York", 2013, 3, 10, 4, 30), 60, "an hour after the skipped time"},
        {"3/10/13  2:30 AM", inZone("America/New_York", 2013, 3, 12, 3, 30), 2 * 1440, "two days later"},
        {"3/31/13  2:15 AM", inZone("Europe/Berlin", 2013, 3, 31, 3, 45), 30, "Berlin's skipped hour"},
        // Sao Paulo, 20 October 2013: midnight itself was skipped.
        {"10/20/13  12:30 AM", inZone("America/Sao_Paulo", 2013, 10, 20, 2, 30), 60, "a skipped midnight"},
    });
}

} // namespace
