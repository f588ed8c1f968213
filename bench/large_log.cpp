#include "large_log.h"

#include "timestamp.h"

#include <QDateTime>
#include <QStringList>

namespace bench {

QByteArray largeLog(int rows)
{
    static const char *const notes[] = {
        "some note text about the report draft and its figures",
        "call with the client",
        "",
        "review of chapter 3, fixed the tables and the references",
        "invoice",
        "planning the next quarter with the team, notes in the wiki",
    };
    QStringList lines;
    lines.reserve(rows + 1);
    lines.append(QString());
    QDateTime start(QDate(2013, 1, 5), QTime(9, 5));
    std::int64_t total = 0;
    for (int i = 0; i < rows; ++i) {
        const int minutes = 5 + (i * 37) % 170;
        const QString note = QString::fromLatin1(notes[i % 6]);
        if (i % 40 == 39) {
            // A row entered by hand: a date, no stop stamp.
            lines.append(QStringLiteral("#%1/%2/%3\t\t%4\t%5")
                             .arg(start.date().month())
                             .arg(start.date().day())
                             .arg(start.date().year() % 100, 2, 10, QLatin1Char('0'))
                             .arg(minutes)
                             .arg(note));
        } else {
            const QDateTime stop = start.addSecs(minutes * 60);
            lines.append(vellary::TimeStamp(start) + QLatin1Char('\t') + vellary::TimeStamp(stop) + QLatin1Char('\t') +
                         QString::number(minutes) + QLatin1Char('\t') + note);
        }
        total += minutes;
        start = start.addSecs(((i % 3) == 2 ? 16 : 3) * 3600);
    }
    lines[0] = QString::number(total);
    return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

} // namespace bench
