#pragma once
// Whole-file saves that never leave a half-written or missing file behind:
// the new content is written aside, flushed to disk and renamed over the old
// file. On failure the old file stays as it was. A symbolic link is followed:
// the file it leads to is replaced and the link stays.

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <cstring>
#include <functional>

namespace kit {

struct SaveResult
{
    bool ok = true;
    QString error; // why it failed, as the system gives it, for the user
    // Whether there was no file before a save that failed, so that none was
    // made; false too when it could not be told.
    bool noFileBefore = false;
};

// Writes the lines, each followed by "\n", in UTF-8.
SaveResult saveLines(const QString &path, const QStringList &lines);
SaveResult saveBytes(const QString &path, const QByteArray &bytes);

// Where the content of a save goes as it is made, piece by piece.
class ByteSink
{
public:
    virtual ~ByteSink() = default;
    virtual void append(const char *data, qsizetype size) = 0;
    void append(QByteArrayView bytes) { append(bytes.data(), bytes.size()); }
    void append(char c) { append(&c, 1); }
};

// The same save of the content that `write` appends to the sink, in order.
// It goes to the file aside in pieces of a mebibyte as it comes, so that a
// large file is never held whole in memory a second time.
SaveResult saveBytes(const QString &path, const std::function<void(ByteSink &)> &write);

// Removes what a save that was cut short between naming its file aside and
// putting it in place left in the folder (only a kill at that moment does).
// Run once at launch, while no save runs.
void removeLeftovers(const QString &folder);

// The most a data file may hold: 256 MiB, far above any real log (a log of a
// million rows is about 70 MB) and still small enough to load. A larger
// file is not read.
constexpr qint64 MaxDataFileSize = qint64(256) * 1024 * 1024;

// What tells one state of a file from another: which file the path names
// (another program's save renames a new file over it) and its size and
// times. Two stamps of an unchanged file are equal.
struct FileStamp
{
    bool exists = false;
    quint64 device = 0, inode = 0;
    qint64 size = -1;
    qint64 modifiedNs = 0, changedNs = 0;
    bool operator==(const FileStamp &) const = default;
};
// The stamp of the file at path as it is now; one that does not exist when
// the path names nothing.
FileStamp fileStamp(const QString &path);

// Whether a file could be read: ok == false when it is missing (missing ==
// true) or cannot be read (error tells why, for the user). The stamp is that
// of the file read.
struct ReadStatus
{
    bool ok = false;
    bool missing = false;
    QString error;
    FileStamp stamp;
};

// Reads a file whole. Only a regular file of at most MaxDataFileSize bytes is
// read; it is opened without waiting, so that a FIFO or a device in its place
// never holds the program up.
struct BytesResult : ReadStatus
{
    QByteArray bytes;
};
BytesResult readBytes(const QString &path);

// The lines of a data file's bytes, one after the other, without copying.
// How lines end is told once for the whole file: a file that holds carriage
// returns and no line feed (as some older editors write) has its lines ended
// by a carriage return; any other file has them ended by a line feed, a
// carriage return right before it being part of the line end (as Windows
// writes). Any other carriage return is part of its line's text, so that a
// stray one inside a line never splits it. A line end after the last line
// starts no empty line.
class LineReader
{
public:
    LineReader(const char *begin, const char *end);

    // The byte that ends lines: '\n' or '\r'.
    char lineEnd() const { return lineEnd_; }
    // Where the next line begins.
    const char *position() const { return at_; }

    // The next line, without its line end; false after the last line.
    bool next(const char *&line, const char *&end)
    {
        if (at_ >= stop_)
            return false;
        const void *found = std::memchr(at_, lineEnd_, size_t(stop_ - at_));
        line = at_;
        end = found ? static_cast<const char *>(found) : stop_;
        at_ = found ? end + 1 : stop_;
        if (lineEnd_ == '\n' && end > line && end[-1] == '\r')
            --end;
        return true;
    }

private:
    const char *at_;
    const char *stop_;
    char lineEnd_;
};

// Reads a UTF-8 text file as readBytes does and splits it into lines as
// LineReader does.
struct ReadResult : ReadStatus
{
    QStringList lines;
};
ReadResult readLines(const QString &path);

} // namespace kit
