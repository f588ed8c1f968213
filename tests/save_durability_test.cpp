// What a save asks of the disk, and in which order: the new file's data
// reaches the disk with the mode of the file it replaces, then the file is
// renamed into place, then its folder
// reaches the disk, which makes the rename (and the name of a file that is
// new) last across a power cut. This program stands in for the C library's
// fchmod, fdatasync, fsync and rename: each notes the file it was called for while a
// test listens, and passes the call on to the system.

#include "savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace {

// One call, and the file or folder it was for.
struct Call
{
    enum Kind { Mode, SyncData, Sync, Rename } kind;
    dev_t device = 0;
    ino_t inode = 0;
    bool folder = false;
};

// The calls of the save under test. A stand-in for a C library function
// has no other way to reach the test than a pointer of its own; it is set
// only while one save runs.
std::vector<Call> *heard = nullptr;

void note(Call::Kind kind, const struct stat &st)
{
    if (heard)
        heard->push_back({kind, st.st_dev, st.st_ino, S_ISDIR(st.st_mode)});
}

void noteFd(Call::Kind kind, int fd)
{
    struct stat st = {};
    if (heard && ::fstat(fd, &st) == 0)
        note(kind, st);
}

} // namespace

extern "C" int fdatasync(int fd)
{
    noteFd(Call::SyncData, fd);
    return int(::syscall(SYS_fdatasync, fd));
}

extern "C" int fchmod(int fd, mode_t mode) noexcept
{
    noteFd(Call::Mode, fd);
    return int(::syscall(SYS_fchmod, fd, mode));
}

extern "C" int fsync(int fd)
{
    noteFd(Call::Sync, fd);
    return int(::syscall(SYS_fsync, fd));
}

extern "C" int rename(const char *from, const char *to) noexcept
{
    struct stat st = {};
    if (heard && ::lstat(from, &st) == 0)
        note(Call::Rename, st);
    return ::renameat(AT_FDCWD, from, AT_FDCWD, to);
}

namespace {

struct stat statOf(const QString &path)
{
    struct stat st = {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st;
}

// Where the first call of this kind for this file or folder is among the
// calls, or -1.
int indexOf(const std::vector<Call> &calls, Call::Kind kind, const struct stat &of)
{
    for (size_t i = 0; i < calls.size(); ++i)
        if (calls[i].kind == kind && calls[i].device == of.st_dev && calls[i].inode == of.st_ino)
            return int(i);
    return -1;
}

TEST(SaveDurability, TheDataThenTheRenameThenTheFolderReachTheDisk)
{
    struct Case
    {
        const char *what;
        QString saved;  // the path saved to
        QString folder; // where the file it replaces lies
        bool writtenOver;
    };
    QTemporaryDir dir;
    QTemporaryDir other;
    ASSERT_TRUE(dir.isValid() && other.isValid());
    const QString inDir = QDir(dir.path()).filePath(QStringLiteral("vellarylog-Report.txt"));
    const QString link = QDir(dir.path()).filePath(QStringLiteral("vellarylog-Linked.txt"));
    const QString real = QDir(other.path()).filePath(QStringLiteral("real.txt"));
    ASSERT_TRUE(QFile::link(real, link));
    const std::vector<Case> cases{
        {"a new file, as a new project's log", inDir, dir.path(), false},
        {"the same file written over", inDir, dir.path(), true},
        {"a link's file, which is new", link, other.path(), false},
        {"a link's file written over", link, other.path(), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Call> calls;
        heard = &calls;
        const kit::SaveResult result = kit::saveBytes(c.saved, QByteArray("0\n"));
        heard = nullptr;
        ASSERT_TRUE(result.ok) << result.error.toStdString();
        const struct stat file = statOf(c.saved);
        const struct stat folder = statOf(c.folder);
        const int mode = indexOf(calls, Call::Mode, file);
        const int data = indexOf(calls, Call::SyncData, file);
        const int renamed = indexOf(calls, Call::Rename, file);
        const int folderSynced = indexOf(calls, Call::Sync, folder);
        EXPECT_GE(data, 0) << "the new file's data is synced";
        if (c.writtenOver) {
            EXPECT_TRUE(mode >= 0 && mode < data) << "the old file's mode is given before the data sync, so it "
                                                     "reaches the disk with the data";
        }
        EXPECT_GT(renamed, data) << "the file is renamed into place once its data is on the disk";
        EXPECT_GT(folderSynced, renamed) << "the folder is synced after the rename";
    }
}

} // namespace
