#pragma once
// Things in the data folder that are not regular files, for the tests of
// reading and saving: a FIFO, a link to a device, and a file larger than any
// data file may be.

#include "savefile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <memory>
#include <thread>
#include <vector>
#include <unistd.h>

namespace headless {

// A FIFO. A program that opens it to read waits for a writer for ever; so
// that such a fault fails its test instead of hanging it, a watcher opens and
// closes the writing end whenever a reader waits on it after the first two
// seconds, and rescued() tells whether it ever had to.
class Fifo
{
public:
    explicit Fifo(const QString &path) : path_(QFile::encodeName(path))
    {
        made_ = ::mkfifo(path_.constData(), 0600) == 0;
        if (made_)
            watcher_ = std::thread([this] { watch(); });
    }
    ~Fifo()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        if (watcher_.joinable())
            watcher_.join();
    }
    Fifo(const Fifo &) = delete;
    Fifo &operator=(const Fifo &) = delete;

    bool made() const { return made_; }
    bool rescued() const { return rescued_; }

private:
    void watch()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (wake_.wait_for(lock, std::chrono::seconds(2), [this] { return stop_; }))
            return;
        do {
            // Opening the writing end without blocking succeeds only while a
            // reader has the FIFO open, and sets a waiting reader free.
            const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                rescued_ = true;
                ::close(fd);
            }
        } while (!wake_.wait_for(lock, std::chrono::milliseconds(100), [this] { return stop_; }));
    }

    QByteArray path_;
    bool made_ = false;
    std::atomic<bool> rescued_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread watcher_;
};

// A kind of thing at a data file's path that cannot be read as a data file,
// and the reason the user is told.
struct Unreadable
{
    enum Kind { FifoFile, DeviceLink, Folder, TooLarge };
    const char *what;
    Kind kind;
    QString reason;
};

inline const std::vector<Unreadable> &unreadableKinds()
{
    static const std::vector<Unreadable> kinds{
        {"a FIFO", Unreadable::FifoFile, QStringLiteral("Not a regular file")},
        {"a link to /dev/zero", Unreadable::DeviceLink, QStringLiteral("Not a regular file")},
        {"a folder", Unreadable::Folder, QStringLiteral("Is a directory")},
        {"a file one byte larger than a data file may be", Unreadable::TooLarge, QStringLiteral("Larger than 256 MiB")},
    };
    return kinds;
}

// Such a thing put at a path, and taken away again at the end.
class UnreadableFile
{
public:
    UnreadableFile(const Unreadable &kind, const QString &path) : path_(path)
    {
        switch (kind.kind) {
        case Unreadable::FifoFile:
            fifo_ = std::make_unique<Fifo>(path);
            made_ = fifo_->made();
            break;
        case Unreadable::DeviceLink:
            made_ = QFile::link(QStringLiteral("/dev/zero"), path);
            break;
        case Unreadable::Folder:
            made_ = QDir().mkdir(path);
            break;
        case Unreadable::TooLarge: {
            // It takes no room on the disk: it reads as zeros.
            QFile f(path);
            made_ = f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.resize(kit::MaxDataFileSize + 1);
            break;
        }
        }
        made_ = made_ && ::lstat(QFile::encodeName(path).constData(), &madeStat_) == 0;
    }
    ~UnreadableFile()
    {
        fifo_.reset();
        if (!QDir().rmdir(path_))
            QFile::remove(path_);
    }
    UnreadableFile(const UnreadableFile &) = delete;
    UnreadableFile &operator=(const UnreadableFile &) = delete;

    bool made() const { return made_; }
    // Whether a reader ever waited on the FIFO for a writer.
    bool rescued() const { return fifo_ && fifo_->rescued(); }
    // Whether the path still holds the same thing, unchanged.
    bool intact() const
    {
        struct stat now;
        return ::lstat(QFile::encodeName(path_).constData(), &now) == 0 && now.st_ino == madeStat_.st_ino &&
               now.st_mode == madeStat_.st_mode && now.st_size == madeStat_.st_size &&
               now.st_mtim.tv_sec == madeStat_.st_mtim.tv_sec && now.st_mtim.tv_nsec == madeStat_.st_mtim.tv_nsec;
    }

private:
    QString path_;
    std::unique_ptr<Fifo> fifo_;
    bool made_ = false;
    struct stat madeStat_ = {};
};

} // namespace headless
