#pragma once
// The moment a running clock's minutes count to. The wall clock may be set
// back or forward, or the desktop may move to another zone, while the clock
// runs; its minutes must still be the time that passed. So when the clock
// starts, or a running clock is found in the log, the wall clock and the
// platform's elapsed clock are read together, and "now" is that wall reading,
// in its zone, moved on by the time the elapsed clock has counted since. A
// row's minutes then count from its start stamp to that "now" as they always
// do, whole minutes between the two readings.

#include <QDateTime>
#include <QString>
#include <optional>

namespace kit {
class Platform;
}

namespace vellary {

class MeasuredNow
{
public:
    explicit MeasuredNow(const kit::Platform &platform) : platform_(platform) {}

    // Start Clock, its row stamped with the wall clock's reading `wall`: the
    // run is measured from that reading on.
    void started(const QDateTime &wall);
    // A running clock found in the log (at launch, on Use), its row stamped
    // `start`: a row measured already is measured on; any other is measured
    // from the wall clock's reading now, and only its stamp tells what went
    // before.
    void found(const QString &start);
    // The clock stopped: nothing is measured.
    void stopped() { since_.reset(); }

    // The moment to count the running clock's minutes to; the wall clock's
    // reading when no run is measured.
    QDateTime now() const;

private:
    void measureFrom(const QString &start, const QDateTime &wall);

    const kit::Platform &platform_;
    // The measured row's start stamp, the wall clock's reading that the run
    // is measured from, held in the zone it was read in, and the elapsed
    // clock's reading at that moment.
    struct Reading
    {
        QString start;
        QDateTime wall;
        qint64 elapsedMs = 0;
    };
    std::optional<Reading> since_;
};

} // namespace vellary
