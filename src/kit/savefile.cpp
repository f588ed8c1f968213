#include "savefile.h"

#include "text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kit {

namespace {

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

SaveResult failed(int error) { return {false, systemReason(error)}; }

// Why a file of this kind is not a data file, or empty when it is one.
QString kindProblem(const struct stat &st)
{
    if (S_ISDIR(st.st_mode))
        return systemReason(EISDIR);
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("Not a regular file");
    return {};
}

// The file that a save replaces: the path itself or, when the path is a
// symbolic link, the file the link leads to, so that the link stays a link.
QString replacedFile(const QString &path)
{
    QFileInfo info(path);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.absoluteFilePath();
}

// Syncs the folder after a save's rename. The new file's data reaches the
// disk before the rename; the rename itself, which also gives a file that
// did not exist before its name, reaches the disk only with the folder.
// Without this a power cut could bring back the old file, or no file, after
// a save that succeeded. A folder that cannot be opened or synced (a
// filesystem that does not sync folders) fails no save: the new file is in
// place.
void syncFolder(const QByteArray &folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

// A file aside is named ".vellary-" and eight letters or digits.
constexpr char AsidePrefix[] = ".vellary-";
constexpr int AsideLetters = 8;
constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// The new content's file, written beside the file it replaces. It is made
// without a name where the system allows it, so that a crash leaves nothing
// behind, and gets a short name of its own just before the rename. Its name
// never derives from the replaced file's name, which may be as long as a file
// name can be.
class FileAside
{
public:
    explicit FileAside(const QByteArray &folder) : folder_(folder)
    {
        if (::access("/proc/self/fd", X_OK) == 0) {
            fd_ = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
            // Filesystems without unnamed files say so in one of these ways.
            if (fd_ >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
                return;
        }
        unnamed_ = false;
        for (int attempt = 0; attempt < 100; ++attempt) {
            name_ = newName();
            fd_ = ::open(name_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ >= 0 || errno != EEXIST)
                break;
        }
    }
    ~FileAside()
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (!name_.isEmpty())
            ::unlink(name_.constData());
    }
    FileAside(const FileAside &) = delete;
    FileAside &operator=(const FileAside &) = delete;

    int fd() const { return fd_; }

    // Gives the written file its name aside and closes it; errno tells why
    // when it fails.
    bool finish()
    {
        if (unnamed_) {
            const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd_);
            for (int attempt = 0; attempt < 100; ++attempt) {
                const QByteArray name = newName();
                if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0) {
                    name_ = name;
                    break;
                }
                if (errno != EEXIST)
                    return false;
            }
            if (name_.isEmpty())
                return false;
        }
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

    // Puts the file in place of the target; errno tells why when it fails.
    bool replace(const QByteArray &target)
    {
        if (::rename(name_.constData(), target.constData()) != 0)
            return false;
        name_.clear();
        return true;
    }

private:
    QByteArray newName() const
    {
        QByteArray name = folder_ + '/' + AsidePrefix;
        for (int i = 0; i < AsideLetters; ++i)
            name += Letters[QRandomGenerator::global()->bounded(int(sizeof Letters - 1))];
        return name;
    }

    QByteArray folder_;
    QByteArray name_;
    int fd_ = -1;
    bool unnamed_ = true;
};

// The content of a save on its way to the file aside: small pieces are
// gathered and written a mebibyte at a time, a larger piece straight from
// where it lies. Every byte must reach the disk before the new file takes the
// old one's place: a write that stops short (a disk filling up) is tried
// again for the rest, so that the failure comes with its reason, and nothing
// more is written after a failure.
class FileSink : public ByteSink
{
public:
    static constexpr qsizetype Gathered = qsizetype(1) << 20;

    explicit FileSink(int fd) : fd_(fd) {}

    void append(const char *data, qsizetype size) override
    {
        if (error_ != 0 || size <= 0)
            return;
        if (used_ + size > Gathered)
            flush();
        if (size >= Gathered) {
            writeAll(data, size);
            return;
        }
        if (!gathered_)
            gathered_ = std::make_unique<char[]>(size_t(Gathered));
        std::memcpy(gathered_.get() + used_, data, size_t(size));
        used_ += size;
    }
    // Writes what is gathered; the first failure's errno, or 0.
    int flush()
    {
        if (used_ > 0 && error_ == 0)
            writeAll(gathered_.get(), used_);
        used_ = 0;
        return error_;
    }

private:
    void writeAll(const char *data, qsizetype size)
    {
        for (qsizetype written = 0; written < size && error_ == 0;) {
            const ssize_t n = ::write(fd_, data + written, size_t(size - written));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                error_ = n < 0 ? errno : EIO;
            else
                written += n;
        }
    }

    int fd_;
    int error_ = 0;
    std::unique_ptr<char[]> gathered_;
    qsizetype used_ = 0;
};

} // namespace

SaveResult saveBytes(const QString &path, const QByteArray &bytes)
{
    return saveBytes(path, [&bytes](ByteSink &file) { file.append(bytes.constData(), bytes.size()); });
}

SaveResult saveBytes(const QString &path, const std::function<void(ByteSink &)> &write)
{
    const QString replaced = replacedFile(path);
    const QByteArray target = QFile::encodeName(replaced);
    struct stat old = {};
    const bool exists = ::stat(target.constData(), &old) == 0;
    if (!exists && errno != ENOENT)
        return failed(errno);
    auto fail = [exists](int error) {
        SaveResult result = failed(error);
        result.noFileBefore = !exists;
        return result;
    };
    // Only a regular file is replaced: never a FIFO, a device or a folder.
    if (const QString problem = exists ? kindProblem(old) : QString(); !problem.isEmpty())
        return {false, problem};
    // A file the user made read-only is not replaced.
    if (exists && ::access(target.constData(), W_OK) != 0)
        return fail(errno);

    const QByteArray folder = QFile::encodeName(QFileInfo(replaced).absolutePath());
    FileAside aside(folder);
    if (aside.fd() < 0)
        return fail(errno);
    FileSink file(aside.fd());
    write(file);
    if (const int error = file.flush(); error != 0)
        return fail(error);
    // The old file's mode is given before the data is synced, so that the
    // sync, which writes the new file's size and blocks, finds it changed.
    if (exists)
        ::fchmod(aside.fd(), old.st_mode & 07777);
    if (::fdatasync(aside.fd()) != 0)
        return fail(errno);
    if (!aside.finish() || !aside.replace(target))
        return fail(errno);
    syncFolder(folder);
    return {};
}

void removeLeftovers(const QString &folder)
{
    const QDir dir(folder);
    const QString prefix = QString::fromLatin1(AsidePrefix);
    const QStringList names =
        dir.entryList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString &name : names) {
        const QStringView letters = QStringView(name).mid(prefix.size());
        const bool ours = letters.size() == AsideLetters && std::all_of(letters.begin(), letters.end(), [](QChar c) {
                              return c.unicode() < 128 && std::strchr(Letters, char(c.unicode())) != nullptr;
                          });
        if (ours)
            QFile::remove(dir.filePath(name));
    }
}

SaveResult saveLines(const QString &path, const QStringList &lines)
{
    qsizetype size = 0;
    for (const QString &line : lines)
        size += line.size() + 1;
    QString all;
    all.reserve(size);
    for (const QString &line : lines) {
        all += line;
        all += QLatin1Char('\n');
    }
    return saveBytes(path, all.toUtf8());
}

namespace {

FileStamp stampOf(const struct stat &st)
{
    FileStamp stamp;
    stamp.exists = true;
    stamp.device = quint64(st.st_dev);
    stamp.inode = quint64(st.st_ino);
    stamp.size = qint64(st.st_size);
    stamp.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.changedNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return stamp;
}

} // namespace

FileStamp fileStamp(const QString &path)
{
    struct stat st = {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return stampOf(st);
}

BytesResult readBytes(const QString &path)
{
    BytesResult result;
    // Without waiting: opening a FIFO to read would wait for a writer.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        result.missing = errno == ENOENT;
        result.error = systemReason(errno);
        return result;
    }
    struct stat st = {};
    if (::fstat(fd, &st) != 0) {
        result.error = systemReason(errno);
    } else {
        result.error = kindProblem(st);
        result.stamp = stampOf(st);
    }
    if (result.error.isEmpty() && st.st_size > MaxDataFileSize)
        result.error = QStringLiteral("Larger than %1 MiB").arg(MaxDataFileSize / (qint64(1024) * 1024));
    if (result.error.isEmpty()) {
        result.bytes.resize(qsizetype(st.st_size));
        qsizetype got = 0;
        while (got < result.bytes.size()) {
            const ssize_t n = ::read(fd, result.bytes.data() + got, size_t(result.bytes.size() - got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                result.error = systemReason(errno);
            if (n <= 0)
                break;
            got += n;
        }
        // A file cut shorter while it was read holds what was read.
        result.bytes.truncate(got);
    }
    ::close(fd);
    result.ok = result.error.isEmpty();
    if (!result.ok)
        result.bytes.clear();
    return result;
}

ReadResult readLines(const QString &path)
{
    const BytesResult file = readBytes(path);
    ReadResult result;
    static_cast<ReadStatus &>(result) = file;
    const char *at = file.bytes.constData();
    const char *const stop = at + file.bytes.size();
    // A byte order mark before the first line marks the file as UTF-8; it is
    // no part of the first line.
    if (file.bytes.startsWith("\xef\xbb\xbf"))
        at += 3;
    LineReader lines(at, stop);
    const char *line = nullptr;
    const char *end = nullptr;
    while (lines.next(line, end))
        result.lines.append(decodeLine(line, end - line));
    return result;
}

LineReader::LineReader(const char *begin, const char *end) : at_(begin), stop_(end), lineEnd_('\n')
{
    // A line feed anywhere makes a file of line feeds: most files show one
    // in their first line, so this rarely reads far.
    const size_t size = size_t(end - begin);
    if (!std::memchr(begin, '\n', size) && std::memchr(begin, '\r', size))
        lineEnd_ = '\r';
}

} // namespace kit
