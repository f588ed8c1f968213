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

// The one thing a signal handler may reach: the write end of the pair.
int signalWriteFd = -1;

void writeSignalByte(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalWriteFd, &byte, 1);
    errno = saved;
}

} // namespace

SignalQuitter::SignalQuitter(std::function<void()> onSignal) : onSignal_(std::move(onSignal))
{
    if (signalWriteFd >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds_) != 0)
        return;
    signalWriteFd = fds_[0];
    notifier_ = new QSocketNotifier(fds_[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char byte;
        [[maybe_unused]] const ssize_t got = ::read(fds_[1], &byte, 1);
        if (onSignal_)
            onSignal_();
    });
    struct sigaction action = {};
    action.sa_handler = writeSignalByte;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

SignalQuitter::~SignalQuitter()
{
    if (!notifier_)
        return;
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGINT, SIG_DFL);
    signalWriteFd = -1;
    delete notifier_;
    ::close(fds_[0]);
    ::close(fds_[1]);
}

} // namespace kit::qt
