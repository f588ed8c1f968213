#include "qt_session.h"

#include "qt_lock_file.h"
#include "qt_private_folder.h"
#include "qt_show_listener.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <csignal>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace kit::qt {

// ---------------------------------------------------------------- single instance

SingleInstance::SingleInstance(QString folder, QString dataFolder, uid_t user)
    : folderPath_(std::move(folder)), dataFolderPath_(std::move(dataFolder)), user_(user)
{}

SingleInstance::~SingleInstance()
{
    // The socket goes while the lock is still held, so that it never takes
    // a successor's socket with it.
    if (listener_) {
        listener_.reset();
        ::unlink(QFile::encodeName(entry(QStringLiteral("vellary.socket"))).constData());
    }
    lock_.reset();
    dataLock_.reset();
}

QString SingleInstance::defaultFolder() { return PrivateFolder::choose(::geteuid()); }

QString SingleInstance::socketPath() const { return QDir(folderPath_).filePath(QStringLiteral("vellary.socket")); }

QString SingleInstance::entry(const QString &fileName) const
{
    return folder_ ? folder_->entry(fileName) : QDir(folderPath_).filePath(fileName);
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

} // namespace

SingleInstance::Role SingleInstance::claim()
{
    const Role role = claimInTurn();
    // A claim that waits for the application to listen keeps the turn until
    // then, so that no launch finds it holding the locks without answering.
    if (!listenPending_)
        turn_.reset();
    return role;
}

void SingleInstance::startAnswering()
{
    if (!listenPending_)
        return;
    listenPending_ = false;
    listen();
    turn_.reset();
}

SingleInstance::Role SingleInstance::claimInTurn()
{
    folder_ = std::make_unique<PrivateFolder>(folderPath_, user_);
    if (folder_->state() == PrivateFolder::State::NotPrivate) {
        message_ = QStringLiteral("the folder \"%1\" %2; Vellary keeps its lock and socket only in a folder of the "
                                  "user's own that nobody else may enter")
                       .arg(folderPath_, folder_->problem());
        return Role::Refused;
    }
    const bool reachable = folder_->state() == PrivateFolder::State::Open;
    // Launches take turns in claiming: whoever holds the turn is alone in
    // asking the socket, taking the locks and starting to listen, so that a
    // launch never finds the locks taken by one that does not listen yet.
    // The turn's file stays: removing it would let a waiting launch lock a
    // file that is gone.
    if (reachable) {
        turn_ = std::make_unique<LockFile>(entry(QStringLiteral("vellary.claim")));
        switch (turn_->take(QDeadlineTimer(5000))) {
        case LockFile::State::Held:
        case LockFile::State::Unavailable: // no turns here: go on without them
            break;
        case LockFile::State::HeldByOther: // another launch hangs in its claim
            return busy();
        case LockFile::State::Refused:
            return refuse(QDir(folderPath_).filePath(QStringLiteral("vellary.claim")), *turn_);
        }
        // A running Vellary took the locks and began to listen in its turn,
        // so it answers now, whatever became of its lock files since
        // (removed by hand, say): its answer is always followed.
        if (sendShow())
            return Role::Forwarded;
    }
    if (const std::optional<Role> refused = claimData())
        return *refused;
    if (!reachable)
        return dataLock_ ? Role::Running : Role::Alone;
    // The runtime folder's lock says who listens on the socket beside it.
    const QString lockName = entry(QStringLiteral("vellary.lock"));
    if (dataLock_ && dataLock_->isAt(lockName)) {
        // The runtime folder is the data folder: the lock is held already.
        listenOrWait();
        return Role::Running;
    }
    lock_ = std::make_unique<LockFile>(lockName);
    switch (lock_->take()) {
    case LockFile::State::Held:
        listenOrWait();
        return Role::Running;
    case LockFile::State::HeldByOther:
        return busy();
    case LockFile::State::Refused:
        return refuse(QDir(folderPath_).filePath(QStringLiteral("vellary.lock")), *lock_);
    case LockFile::State::Unavailable:
        lock_.reset();
        break;
    }
    return dataLock_ ? Role::Running : Role::Alone;
}

std::optional<SingleInstance::Role> SingleInstance::claimData()
{
    if (dataFolderPath_.isEmpty() || QDir::isRelativePath(dataFolderPath_))
        return std::nullopt;
    // The launch makes the folder anyway; one that cannot be made leaves the
    // data unguarded, and the launch says that it cannot keep its files.
    QDir().mkpath(dataFolderPath_);
    const QString lockName = QDir(dataFolderPath_).filePath(QStringLiteral("vellary.lock"));
    dataLock_ = std::make_unique<LockFile>(lockName);
    switch (dataLock_->take()) {
    case LockFile::State::Held:
        return std::nullopt;
    case LockFile::State::HeldByOther: {
        const pid_t holder = dataLock_->holder();
        message_ = QStringLiteral("a Vellary already runs on the files in \"%1\" (process %2) and cannot be asked "
                                  "to show itself from here")
                       .arg(dataFolderPath_, holder > 0 ? QString::number(holder) : QStringLiteral("unknown"));
        return Role::Elsewhere;
    }
    case LockFile::State::Refused:
        return refuse(lockName, *dataLock_);
    case LockFile::State::Unavailable:
        dataLock_.reset();
        return std::nullopt;
    }
    return std::nullopt;
}

SingleInstance::Role SingleInstance::busy()
{
    message_ = QStringLiteral("another Vellary is running but does not answer");
    return Role::Busy;
}

SingleInstance::Role SingleInstance::refuse(const QString &path, const LockFile &file)
{
    message_ =
        QStringLiteral("\"%1\" %2; Vellary holds a regular file of that name while it runs, so that it runs only once")
            .arg(path, file.problem());
    return Role::Refused;
}

void SingleInstance::listenOrWait()
{
    // The listener waits on the application's event loop.
    if (QCoreApplication::instance())
        listen();
    else
        listenPending_ = true;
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
