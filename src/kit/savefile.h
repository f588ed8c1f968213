#pragma once
// Whole-file saves that never leave a half-written or missing file behind:
// the new content is written aside, flushed to disk and renamed over the old
// file. On failure the old file stays as it was. A symbolic link is followed:
// the file it leads to is replaced and the link stays.

#include <QString>
#include <QStringList>

namespace kit {

struct SaveResult
{
    bool ok = true;
    QString error; // why it failed, as the system gives it, for the user
};

// Writes the lines, each followed by "\n", in UTF-8.
SaveResult saveLines(const QString &path, const QStringList &lines);
SaveResult saveBytes(const QString &path, const QByteArray &bytes);

// Removes what a save that was cut short between naming its file aside and
// putting it in place left in the folder (only a kill at that moment does).
// Run once at launch, while no save runs.
void removeLeftovers(const QString &folder);

// The most a data file may hold: 256 MiB, far above any real log (a log of a
// million rows is about 70 MB) and still small enough to load. A larger
// file is not read.
constexpr qint64 MaxDataFileSize = qint64(256) * 1024 * 1024;

// Whether a file could be read: ok == false when it is missing (missing ==
// true) or cannot be read (error tells why, for the user).
struct ReadStatus
{
    bool ok = false;
    bool missing = false;
    QString error;
};

// Reads a file whole. Only a regular file of at most MaxDataFileSize bytes is
// read; it is opened without waiting, so that a FIFO or a device in its place
// never holds the program up.
struct BytesResult : ReadStatus
{
    QByteArray bytes;
};
BytesResult readBytes(const QString &path);

// Reads a UTF-8 text file as readBytes does and splits it into lines at "\n"
// (a "\r" before it is dropped).
struct ReadResult : ReadStatus
{
    QStringList lines;
};
ReadResult readLines(const QString &path);

} // namespace kit
