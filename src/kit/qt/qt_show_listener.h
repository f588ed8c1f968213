#pragma once
// The running Vellary's side of its socket: later starts that ask it to
// show itself.

#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <deque>
#include <functional>

namespace kit::qt {

// Hears the callers of a listening local socket. A caller has a second and
// a few bytes to say "show", and is then let go; what it sent before it was
// taken is heard at once. At most a few callers are held at a time: a new
// one lets go the one held longest. Out of file handles, the listener lets a
// held caller go to take the next, or takes it on a spare handle kept for
// that and answers what it has already sent; when even that fails it rests
// a moment instead of being woken again and again for callers it cannot
// take. So however many callers come and stay, the program goes on.
class ShowListener : public QObject
{
public:
    static constexpr int maxCallers = 16;
    static constexpr int callerMs = 1000;
    static constexpr qsizetype callerBytes = 16;

    // Takes over serverFd, a listening socket that does not block.
    ShowListener(int serverFd, std::function<void()> onShow);
    ~ShowListener() override;
    ShowListener(const ShowListener &) = delete;
    ShowListener &operator=(const ShowListener &) = delete;

private:
    class Caller;
    void acceptCallers();
    void admit(int fd);
    bool makeRoom();
    void letOldestGo();
    void rest();

    int serverFd_;
    int spareFd_ = -1;
    std::function<void()> onShow_;
    QSocketNotifier notifier_;
    QTimer rest_;
    std::deque<QPointer<Caller>> callers_;
};

} // namespace kit::qt
