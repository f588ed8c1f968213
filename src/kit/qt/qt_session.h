#pragma once
// The program's place in the user's session: one running Vellary per data
// folder, and an orderly quit when the session or the system asks for it.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <unistd.h>

class QSocketNotifier;

namespace kit::qt {

class LockFile;
class PrivateFolder;
class ShowListener;

// One Vellary runs per data folder: two that wrote the same files would
// overwrite each other's log. The running one holds "vellary.lock" in its
// data folder, and also one in a folder of the user's own that nobody else
// may enter (the runtime folder), where it listens on a local (Unix domain)
// socket. A later start asks on the socket first: a running Vellary always
// answers, and is asked to show itself ("show\n") whatever became of its
// lock files; the start then ends. Otherwise the start takes the data
// folder's lock, and then the runtime folder's lock and the socket. A start
// whose data folder's lock is held by a Vellary it cannot reach (one with
// another runtime folder, say under su or ssh) ends with a message naming
// its process. Both locks are LockFiles: free once their holder has ended,
// however it ended.
class SingleInstance : public QObject
{
public:
    enum class Role {
        Running,   // this process is the one Vellary
        Forwarded, // another one runs and was asked to show itself
        Elsewhere, // another one runs on the data files out of reach: message()
        Busy,      // a live process holds the runtime lock but does not answer
        Alone,     // no lock can be had: run without the guard
        Refused,   // the runtime folder is not private (never share it), or
                   // a lock file's name is taken by a folder: message()
    };

    // folder: the runtime folder, where "vellary.lock" and "vellary.socket"
    // live; it must belong to user and be closed to others, and is made when
    // it is missing. dataFolder: the folder of the data files that this
    // Vellary writes, made when missing; none (empty) guards no data.
    explicit SingleInstance(QString folder, QString dataFolder = {}, uid_t user = ::geteuid());
    ~SingleInstance() override;

    // Needs no application object, so that a launch that may not run ends
    // before it opens the display. Made before the application, a Running
    // claim listens only at startAnswering(), and other launches wait for
    // their turn until then.
    Role claim();
    // Listens on the socket once the application exists; claim() listens at
    // once when it exists already.
    void startAnswering();
    // Another start asked this one to show itself.
    std::function<void()> onShowRequested;
    // Why this launch may not run (Elsewhere, Busy, Refused), in one line.
    QString message() const { return message_; }

    static QString defaultFolder();
    QString socketPath() const;
    // Asks the running instance to show itself; false when none answers.
    bool sendShow() const;

private:
    QString entry(const QString &fileName) const;
    // The claim itself: the launches' turn, the socket, then the locks.
    Role claimInTurn();
    // The data folder's lock; a role when the launch may not go on.
    std::optional<Role> claimData();
    Role busy();
    Role refuse(const QString &path, const LockFile &file);
    void listenOrWait();
    void listen();

    QString folderPath_;
    QString dataFolderPath_;
    uid_t user_;
    QString message_;
    // Before the lock and the listener: their names go through it to the end.
    std::unique_ptr<PrivateFolder> folder_;
    // The launches' turn, held while claiming and until listening.
    std::unique_ptr<LockFile> turn_;
    bool listenPending_ = false;
    std::unique_ptr<LockFile> lock_;
    std::unique_ptr<LockFile> dataLock_;
    std::unique_ptr<ShowListener> listener_;
};

// Turns SIGTERM, SIGINT and SIGHUP into a call on the event thread, through
// a socket pair that the signal handler writes one byte into.
//
// During the launch no event loop may come to take that call: the launch can
// hang in a file or be busy for long. Until launchDone(), a signal that no
// event loop has taken within graceSeconds ends the program the way the
// signal ends any program. Nothing is lost by that: the settings are written
// only at quit, and every data file is written whole or not at all. A launch
// that waits for the user in a message box takes the call at once and quits
// in order.
class SignalQuitter : public QObject
{
public:
    explicit SignalQuitter(std::function<void()> onSignal, unsigned graceSeconds = 3);
    ~SignalQuitter() override;
    bool active() const { return notifier_ != nullptr; }
    // The launch is over and the event loop runs next: from now on a signal
    // waits for the event thread, however busy it is.
    void launchDone();

private:
    std::function<void()> onSignal_;
    int fds_[2] = {-1, -1};
    QSocketNotifier *notifier_ = nullptr;
};

} // namespace kit::qt
