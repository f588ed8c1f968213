#include "qt_show_listener.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kit::qt {

namespace {

enum class Heard { More, Show, Done };

// What a caller has sent so far, read without waiting. Only its first few
// bytes count, and "show" among them asks for the control panel; a caller
// that hung up or has said all it may without asking is done.
Heard hear(int fd, QByteArray &received)
{
    char chunk[ShowListener::callerBytes];
    while (received.size() < ShowListener::callerBytes) {
        const ssize_t got = ::recv(fd, chunk, size_t(ShowListener::callerBytes - received.size()), MSG_DONTWAIT);
        if (got > 0) {
            received.append(chunk, got);
            if (received.contains("show"))
                return Heard::Show;
            continue;
        }
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return Heard::More;
        return Heard::Done;
    }
    return Heard::Done;
}

int openSpare() { return ::open("/dev/null", O_RDONLY | O_CLOEXEC); }

bool callerWaiting(int serverFd)
{
    pollfd waiting = {serverFd, POLLIN, 0};
    return ::poll(&waiting, 1, 0) > 0 && (waiting.revents & POLLIN) != 0;
}

int acceptOne(int serverFd) { return ::accept4(serverFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC); }

// Callers taken in one turn of the event loop: a flood of them leaves the
// rest of the program its turns.
constexpr int callersPerTurn = 64;
// How long a listener that can take no caller rests.
constexpr int restMs = 100;

} // namespace

// One held caller: heard as its bytes come, let go when it has said enough
// or its second is over. Its handle is closed the moment it is let go.
class ShowListener::Caller : public QObject
{
public:
    Caller(int fd, QByteArray received, ShowListener *listener)
        : QObject(listener), listener_(listener), fd_(fd), received_(std::move(received)),
          notifier_(fd, QSocketNotifier::Read, this)
    {
        connect(&notifier_, &QSocketNotifier::activated, this, [this] { read(); });
        deadline_.setSingleShot(true);
        connect(&deadline_, &QTimer::timeout, this, [this] { letGo(); });
        deadline_.start(callerMs);
    }
    ~Caller() override { close(); }
    Caller(const Caller &) = delete;
    Caller &operator=(const Caller &) = delete;

    bool held() const { return fd_ >= 0; }
    void letGo()
    {
        if (!held())
            return;
        close();
        deleteLater();
    }

private:
    void read()
    {
        const Heard heard = hear(fd_, received_);
        if (heard == Heard::More)
            return;
        letGo();
        if (heard == Heard::Show && listener_->onShow_)
            listener_->onShow_();
    }
    void close()
    {
        if (fd_ < 0)
            return;
        notifier_.setEnabled(false);
        deadline_.stop();
        ::close(fd_);
        fd_ = -1;
    }

    ShowListener *listener_;
    int fd_;
    QByteArray received_;
    QSocketNotifier notifier_;
    QTimer deadline_;
};

ShowListener::ShowListener(int serverFd, std::function<void()> onShow)
    : serverFd_(serverFd), spareFd_(openSpare()), onShow_(std::move(onShow)), notifier_(serverFd, QSocketNotifier::Read)
{
    connect(&notifier_, &QSocketNotifier::activated, this, [this] { acceptCallers(); });
    rest_.setSingleShot(true);
    connect(&rest_, &QTimer::timeout, this, [this] {
        if (spareFd_ < 0)
            spareFd_ = openSpare();
        notifier_.setEnabled(true);
    });
}

ShowListener::~ShowListener()
{
    notifier_.setEnabled(false);
    ::close(serverFd_);
    if (spareFd_ >= 0)
        ::close(spareFd_);
}

void ShowListener::acceptCallers()
{
    for (int taken = 0; taken < callersPerTurn; ++taken) {
        const int fd = acceptOne(serverFd_);
        if (fd >= 0) {
            admit(fd);
            continue;
        }
        if (errno == EINTR || errno == ECONNABORTED)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return;
        if (errno == EMFILE || errno == ENFILE) {
            // The system says so whether or not a caller waits.
            if (!callerWaiting(serverFd_))
                return;
            if (makeRoom())
                continue;
        }
        rest();
        return;
    }
}

void ShowListener::admit(int fd)
{
    QByteArray received;
    const Heard heard = hear(fd, received);
    if (heard != Heard::More) {
        ::close(fd);
        if (heard == Heard::Show && onShow_)
            onShow_();
        return;
    }
    std::erase_if(callers_, [](const QPointer<Caller> &caller) { return !caller || !caller->held(); });
    if (int(callers_.size()) >= maxCallers)
        letOldestGo();
    callers_.push_back(new Caller(fd, std::move(received), this));
}

void ShowListener::letOldestGo()
{
    while (!callers_.empty()) {
        const QPointer<Caller> oldest = callers_.front();
        callers_.pop_front();
        if (oldest && oldest->held()) {
            oldest->letGo();
            return;
        }
    }
}

// Out of file handles: a held caller's handle, or else the spare one, takes
// the next caller. False when neither is there.
bool ShowListener::makeRoom()
{
    const auto held = std::find_if(callers_.begin(), callers_.end(),
                                   [](const QPointer<Caller> &caller) { return caller && caller->held(); });
    if (held != callers_.end()) {
        letOldestGo();
        return true;
    }
    if (spareFd_ < 0)
        return false;
    ::close(spareFd_);
    const int fd = acceptOne(serverFd_);
    Heard heard = Heard::Done;
    if (fd >= 0) {
        QByteArray received;
        heard = hear(fd, received);
        ::close(fd);
    }
    spareFd_ = openSpare();
    if (heard == Heard::Show && onShow_)
        onShow_();
    return fd >= 0;
}

void ShowListener::rest()
{
    notifier_.setEnabled(false);
    rest_.start(restMs);
}

} // namespace kit::qt
