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

// Reads a UTF-8 text file into lines, splitting at "\n" (a "\r" before it is
// dropped). A missing or unreadable file gives ok == false.
struct ReadResult
{
    bool ok = false;
    QStringList lines;
};
ReadResult readLines(const QString &path);

// Reads a file whole; ok == false when it is missing or unreadable.
struct BytesResult
{
    bool ok = false;
    QByteArray bytes;
};
BytesResult readBytes(const QString &path);

} // namespace kit
