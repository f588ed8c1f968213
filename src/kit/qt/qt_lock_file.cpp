#include "qt_lock_file.h"

#include <QFile>
#include <QThread>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kit::qt {

namespace {

// What has the lock file's name, in words.
QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISLNK(mode))
        return QStringLiteral("a link");
    if (S_ISFIFO(mode))
        return QStringLiteral("a pipe");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    return QStringLiteral("not a regular file");
}

// A process id as the holder writes it: digits and a line end. The first
// line only, so that a file of another format says nothing wrong.
pid_t pidIn(const char *bytes, ssize_t size)
{
    long long pid = 0;
    ssize_t i = 0;
    for (; i < size && bytes[i] >= '0' && bytes[i] <= '9'; ++i) {
        pid = pid * 10 + (bytes[i] - '0');
        if (pid > INT_MAX)
            return 0;
    }
    const bool ended = i > 0 && i < size && bytes[i] == '\n';
    return ended ? pid_t(pid) : 0;
}

} // namespace

LockFile::LockFile(QString path) : path_(std::move(path)) {}

LockFile::~LockFile()
{
    // Closing lets go of the lock; the file stays.
    if (fd_ >= 0)
        ::close(fd_);
}

bool LockFile::open()
{
    const QByteArray name = QFile::encodeName(path_);
    // Three rounds: something else may take the name between the look and
    // the open, or after a removal. Each step is quick, and none waits.
    for (int round = 0; round < 3; ++round) {
        struct stat info = {};
        if (::lstat(name.constData(), &info) == 0 && !S_ISREG(info.st_mode)) {
            if (S_ISDIR(info.st_mode)) {
                problem_ = QStringLiteral("is a folder");
                return false;
            }
            if (::unlink(name.constData()) != 0 && errno != ENOENT) {
                problem_ = QStringLiteral("is %1 that cannot be removed (%2)")
                               .arg(kindOf(info.st_mode), QString::fromLocal8Bit(std::strerror(errno)));
                return false;
            }
        }
        fd_ = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (fd_ < 0) {
            // A link (ELOOP), a socket (ENXIO) or a folder (EISDIR) came in
            // its place: look again. Anything else: no file can be had here.
            if (errno == ELOOP || errno == ENXIO || errno == EISDIR)
                continue;
            return false;
        }
        if (::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode))
            return true;
        ::close(fd_);
        fd_ = -1;
    }
    problem_ = QStringLiteral("keeps being replaced by something other than a regular file");
    return false;
}

LockFile::State LockFile::take(QDeadlineTimer deadline)
{
    if (fd_ < 0 && !open())
        return problem_.isEmpty() ? State::Unavailable : State::Refused;
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR)
            return State::Unavailable; // a file system that cannot lock files
        if (deadline.hasExpired())
            return State::HeldByOther;
        QThread::msleep(10);
    }
    const QByteArray line = QByteArray::number(qint64(::getpid())) + '\n';
    const bool emptied = ::ftruncate(fd_, 0) == 0;
    [[maybe_unused]] const ssize_t written = emptied ? ::pwrite(fd_, line.constData(), size_t(line.size()), 0) : 0;
    return State::Held;
}

pid_t LockFile::holder() const
{
    if (fd_ < 0)
        return 0;
    // A holder writes its id right after it took the lock.
    const QDeadlineTimer deadline(500);
    for (;;) {
        char bytes[32];
        const ssize_t size = ::pread(fd_, bytes, sizeof bytes, 0);
        const pid_t pid = size > 0 ? pidIn(bytes, size) : 0;
        if (pid > 0 || deadline.hasExpired())
            return pid;
        QThread::msleep(10);
    }
}

bool LockFile::isAt(const QString &path) const
{
    struct stat mine = {};
    struct stat there = {};
    return fd_ >= 0 && ::fstat(fd_, &mine) == 0 && ::lstat(QFile::encodeName(path).constData(), &there) == 0 &&
           mine.st_dev == there.st_dev && mine.st_ino == there.st_ino;
}

} // namespace kit::qt
