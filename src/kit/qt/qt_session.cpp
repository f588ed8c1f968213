#include "qt_session.h"

#include "qt_private_folder.h"
#include "qt_show_listener.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSocketNotifier>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace kit::qt {

// ---------------------------------------------------------------- single instance

SingleInstance::SingleInstance(QString folder, uid_t user) : folderPath_(std::move(folder)), user_(user) {}

SingleInstance::~SingleInstance()
{
    // The socket goes while the lock is still held, so that it never takes
    // a successor's socket with it.
    if (listener_) {
        listener_.reset();
        ::unlink(QFile::encodeName(entry(QStringLiteral("vellary.socket"))).constData());
    }
    lock_.reset();
}

QString SingleInstance::defaultFolder() { return PrivateFolder::choose(::geteuid()); }

QString SingleInstance::socketPath() const { return QDir(folderPath_).filePath(QStringLiteral("vellary.socket")); }

QString SingleInstance::entry(const QString &fileName) const
{
    return folder_ ? folder_->entry(fileName) : QDir(folderPath_).filePath(fileName);
}

QString SingleInstance::refusal() const
{
    if (!folder_ || folder_->state() != PrivateFolder::State::NotPrivate)
        return {};
    return QStringLiteral("the folder \"%1\" %2; Vellary keeps its lock and socket only in a folder of the "
                          "user's own that nobody else may enter")
        .arg(folderPath_, folder_->problem());
}

namespace {

// The address of a local socket; false when the path is too long for one.
bool socketAddress(const QString &path, sockaddr_un *address)
{
    const QByteArray name = QFile::encodeName(path);
    *address = {};
    address->sun_family = AF_UNIX;
    if (name.isEmpty() || size_t(name.size()) >= sizeof(address->sun_path))
        return false;
    std::memcpy(address->sun_path, name.constData(), size_t(name.size()));
    return true;
}

// Launches take turns in claiming: whoever holds the turn is alone in taking
// the lock, starting to listen, or taking over a lock file left behind, so
// that two launches never both take one over. The turn is an flock on a file
// of its own, which the system releases when its holder ends in any way. The
// file stays: removing it would let a waiting launch lock a file that is gone.
class ClaimTurn
{
public:
    explicit ClaimTurn(const QString &path)
    {
        fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0600);
        if (fd_ < 0)
            return; // no turn to take here; the lock itself tells what can be had
        QDeadlineTimer deadline(5000);
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR)
                return; // the folder cannot lock files: go on without turns
            if (deadline.hasExpired()) {
                timedOut_ = true;
                return;
            }
            QThread::msleep(10);
        }
    }
    ~ClaimTurn()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    ClaimTurn(const ClaimTurn &) = delete;
    ClaimTurn &operator=(const ClaimTurn &) = delete;
    // Another launch held the turn for seconds: it hangs in its claim.
    bool timedOut() const { return timedOut_; }

private:
    int fd_ = -1;
    bool timedOut_ = false;
};

enum class LeftLock { Removed, Held, Stuck };

// A lock file that nobody answers for. QLockFile keeps an flock on its file
// for as long as its owner lives, whatever the file says: when no process
// holds one, the file was left behind (by a Vellary killed or crashed, even
// while it wrote the file, or under a host name that has changed since) and
// is removed. Where flock cannot tell, nothing answering is the answer.
LeftLock removeLeftLock(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        ::close(fd);
        return LeftLock::Held;
    }
    const bool removed = ::unlink(name.constData()) == 0 || errno == ENOENT;
    if (fd >= 0)
        ::close(fd);
    return removed ? LeftLock::Removed : LeftLock::Stuck;
}

} // namespace

SingleInstance::Role SingleInstance::claim()
{
    folder_ = std::make_unique<PrivateFolder>(folderPath_, user_);
    switch (folder_->state()) {
    case PrivateFolder::State::Open:
        break;
    case PrivateFolder::State::NotPrivate:
        return Role::Refused;
    case PrivateFolder::State::Unavailable:
        return Role::Alone;
    }
    const QString lockPath = entry(QStringLiteral("vellary.lock"));
    lock_ = std::make_unique<QLockFile>(lockPath);
    // Never stale by age: a lock is free only when its process has gone.
    lock_->setStaleLockTime(0);
    const ClaimTurn turn(entry(QStringLiteral("vellary.claim")));
    if (turn.timedOut())
        return Role::Busy;
    // A running Vellary took the lock and began to listen in its turn, so it
    // answers now, whatever became of its lock file since (removed by hand,
    // say): its answer is always followed.
    if (sendShow())
        return Role::Forwarded;
    // A second round follows a lock file removed as left behind.
    for (int round = 0; round < 2; ++round) {
        if (lock_->tryLock(0)) {
            listen();
            return Role::Running;
        }
        if (lock_->error() != QLockFile::LockFailedError)
            return Role::Alone;
        switch (removeLeftLock(lockPath)) {
        case LeftLock::Held:
            return Role::Busy;
        case LeftLock::Stuck:
            return Role::Alone;
        case LeftLock::Removed:
            break;
        }
    }
    return Role::Alone;
}

void SingleInstance::listen()
{
    // We hold the lock and nobody answered: a socket left behind by a killed
    // instance is stale. The name goes through the open folder, so a long
    // folder path still fits a socket address.
    const QByteArray path = QFile::encodeName(entry(QStringLiteral("vellary.socket")));
    ::unlink(path.constData());
    sockaddr_un address{};
    if (!socketAddress(QFile::decodeName(path), &address))
        return;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return;
    // Only the user may reach it (its folder is the user's alone, too).
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 ||
        ::chmod(path.constData(), S_IRUSR | S_IWUSR) != 0 || ::listen(fd, SOMAXCONN) != 0) {
        ::close(fd);
        return;
    }
    listener_ = std::make_unique<ShowListener>(fd, [this] {
        if (onShowRequested)
            onShowRequested();
    });
}

bool SingleInstance::sendShow() const
{
    sockaddr_un address{};
    if (!socketAddress(entry(QStringLiteral("vellary.socket")), &address))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // A running instance whose queue of callers is full makes the connection
    // wait: a second at most, and as long for the message.
    const timeval limit = {1, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    const char message[] = "show\n";
    const auto length = ssize_t(sizeof message - 1);
    const bool sent = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0 &&
                      ::send(fd, message, size_t(length), MSG_NOSIGNAL) == length;
    ::close(fd);
    return sent;
}

// ---------------------------------------------------------------- signals

namespace {

// All that the signal handlers may reach. Signals belong to the whole
// process, so this is the one place where state cannot live in an object.
struct SignalState
{
    volatile std::sig_atomic_t writeFd = -1;
    volatile std::sig_atomic_t launching = 0;
    volatile std::sig_atomic_t graceSeconds = 0;
    // The first signal that came while launching.
    volatile std::sig_atomic_t pending = 0;
};
SignalState signalState;

constexpr int quitSignals[] = {SIGTERM, SIGINT, SIGHUP};

void onQuitSignal(int signo)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalState.writeFd, &byte, 1);
    if (signalState.launching && !signalState.pending) {
        signalState.pending = signo;
        ::alarm(unsigned(signalState.graceSeconds));
    }
    errno = saved;
}

// The grace is over and the launch has not ended: the first signal ends the
// program with its usual action.
void onGraceOver(int)
{
    const int signo = signalState.pending;
    if (signo == 0)
        return;
    ::signal(signo, SIG_DFL);
    ::raise(signo);
}

} // namespace

SignalQuitter::SignalQuitter(std::function<void()> onSignal, unsigned graceSeconds) : onSignal_(std::move(onSignal))
{
    if (signalState.writeFd >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds_) != 0)
        return;
    signalState.writeFd = fds_[0];
    signalState.graceSeconds = std::sig_atomic_t(graceSeconds);
    signalState.pending = 0;
    signalState.launching = 1;
    notifier_ = new QSocketNotifier(fds_[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char byte;
        [[maybe_unused]] const ssize_t got = ::read(fds_[1], &byte, 1);
        if (onSignal_)
            onSignal_();
    });
    struct sigaction action = {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signo : quitSignals)
        ::sigaction(signo, &action, nullptr);
    action.sa_handler = onGraceOver;
    ::sigaction(SIGALRM, &action, nullptr);
}

void SignalQuitter::launchDone()
{
    if (!notifier_)
        return;
    signalState.launching = 0;
    ::alarm(0);
    signalState.pending = 0;
}

SignalQuitter::~SignalQuitter()
{
    if (!notifier_)
        return;
    for (const int signo : quitSignals)
        ::signal(signo, SIG_DFL);
    ::alarm(0);
    ::signal(SIGALRM, SIG_DFL);
    signalState.launching = 0;
    signalState.pending = 0;
    signalState.writeFd = -1;
    delete notifier_;
    ::close(fds_[0]);
    ::close(fds_[1]);
}

} // namespace kit::qt
