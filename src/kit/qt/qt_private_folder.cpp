#include "qt_private_folder.h"

#include "qt_base_folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kit::qt {

namespace {

// Why a folder may not hold the lock and the socket; empty when it may.
QString unfitness(const struct stat &info, uid_t user)
{
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("is a link");
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("is not a folder");
    if (info.st_uid != user)
        return QStringLiteral("belongs to another user");
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return QStringLiteral("is open to other users");
    return {};
}

} // namespace

PrivateFolder::PrivateFolder(const QString &path, uid_t user) : path_(path)
{
    if (path_.isEmpty() || QDir::isRelativePath(path_))
        return;
    const QByteArray name = QFile::encodeName(path_);
    QDir().mkpath(QFileInfo(path_).path());
    ::mkdir(name.constData(), S_IRWXU);
    // The folder itself, never what a link in its place points to.
    fd_ = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat info = {};
    if (fd_ < 0) {
        // A link or a file in its place is named; a folder that cannot be
        // made or entered is merely unavailable.
        if (::lstat(name.constData(), &info) == 0)
            problem_ = unfitness(info, user);
        if (!problem_.isEmpty())
            state_ = State::NotPrivate;
        return;
    }
    const bool examined = ::fstat(fd_, &info) == 0;
    if (examined)
        problem_ = unfitness(info, user);
    if (!examined || !problem_.isEmpty()) {
        state_ = examined ? State::NotPrivate : State::Unavailable;
        ::close(fd_);
        fd_ = -1;
        return;
    }
    state_ = State::Open;
    // /proc/self/fd/<n> is the open folder itself, however long its path.
    // Without /proc the files are named by the folder's path.
    through_ = QStringLiteral("/proc/self/fd/%1").arg(fd_);
    struct stat seen = {};
    if (::stat(QFile::encodeName(through_).constData(), &seen) != 0 || seen.st_dev != info.st_dev ||
        seen.st_ino != info.st_ino)
        through_ = path_;
}

PrivateFolder::~PrivateFolder()
{
    if (fd_ >= 0)
        ::close(fd_);
}

QString PrivateFolder::entry(const QString &fileName) const
{
    return QDir(through_.isEmpty() ? path_ : through_).filePath(fileName);
}

QString PrivateFolder::choose(uid_t user)
{
    QString runtime = runtimeDir();
    struct stat info = {};
    if (!runtime.isEmpty() && ::lstat(QFile::encodeName(runtime).constData(), &info) == 0 &&
        unfitness(info, user).isEmpty())
        return runtime;
    return QDir(cacheHome()).filePath(QStringLiteral("vellary-runtime"));
}

} // namespace kit::qt
