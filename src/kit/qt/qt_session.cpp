#include "qt_session.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace kit::qt {

// ---------------------------------------------------------------- single instance

SingleInstance::SingleInstance(QString folder) : folder_(std::move(folder)) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultFolder()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

QString SingleInstance::socketPath() const { return QDir(folder_).filePath(QStringLiteral("vellary.socket")); }

SingleInstance::Role SingleInstance::claim()
{
    lock_ = std::make_unique<QLockFile>(QDir(folder_).filePath(QStringLiteral("vellary.lock")));
    // Never stale by age: a lock is free only when its process has gone.
    lock_->setStaleLockTime(0);
    // Another start may hold the lock and not listen yet: give it a moment.
    for (int attempt = 0; attempt < 30; ++attempt) {
        if (lock_->tryLock(0)) {
            listen();
            return Role::Running;
        }
        if (lock_->error() != QLockFile::LockFailedError)
            return Role::Alone;
        if (sendShow())
            return Role::Forwarded;
        QThread::msleep(100);
    }
    return Role::Busy;
}

void SingleInstance::listen()
{
    // We hold the lock: a socket left behind by a killed instance is stale.
    QLocalServer::removeServer(socketPath());
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(socketPath()))
        return;
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (socket->readAll().contains("show") && onShowRequested)
                    onShowRequested();
            });
        }
    });
}

bool SingleInstance::sendShow() const
{
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(1000))
        return false;
    socket.write("show\n");
    const bool sent = socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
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
