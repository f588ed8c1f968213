#pragma once
// A lock that the system lets go of when its holder ends, in any way.

#include <QDeadlineTimer>
#include <QString>
#include <sys/types.h>

namespace kit::qt {

// An flock on a regular file. The system releases it when the process that
// holds it ends, even by a crash or a kill, so a lock file is never judged
// by what it says: who holds the lock holds it, whatever the file holds.
// The holder writes its process id into the file, for messages only.
//
// The file is opened without following a link and without blocking, and
// only a regular file serves; it is read with a small bound. Something else
// of that name cannot hold a lock: a link, a pipe, a socket or a device node
// is removed and the file made again (removing a link leaves what it points
// to as it is), and a folder, which may hold the user's files, is refused.
// A regular lock file is never removed: another process may hold it, and a
// launch that locked a removed file would hold nothing.
class LockFile
{
public:
    enum class State {
        Held,        // this process holds the lock
        HeldByOther, // another live process holds it: holder()
        Refused,     // something else has the file's name: problem()
        Unavailable, // the file cannot be made or locked here
    };

    explicit LockFile(QString path);
    ~LockFile();
    LockFile(const LockFile &) = delete;
    LockFile &operator=(const LockFile &) = delete;

    // Takes the lock, trying again until the deadline while another process
    // holds it; a deadline that has expired tries once.
    State take(QDeadlineTimer deadline = QDeadlineTimer(0));
    // What has the file's name instead of a regular file ("is a folder").
    QString problem() const { return problem_; }
    // The process id that the holder wrote; 0 when it wrote none that makes
    // sense. A holder that has just taken the lock is given a moment to
    // write it.
    pid_t holder() const;
    // The file at path is this one (the same file by two names).
    bool isAt(const QString &path) const;

private:
    bool open();

    QString path_;
    int fd_ = -1;
    QString problem_;
};

} // namespace kit::qt
