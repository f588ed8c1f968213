// The data files at the file level: a save that writes aside and renames, with
// the system's reason when it fails.

#include "savefile.h"

#include "headless/special_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

// Texts in failure messages read as text.
std::string text(const QString &s) { return s.toStdString(); }

// The expected reason is the C library's text for an error number, decoded from the local
// eight-bit encoding, so the checks on failed saves pass only when saveBytes reports the same
// wording for the same errno.
QString systemText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// A fresh folder for the files of one test.
struct Folder
{
    // Names are joined under the temporary folder as given, so a name holding a slash, such as
    // "missing/file.txt", points into a subfolder that may not exist.
    QString path(const QString &name) const { return QDir(dir.path()).filePath(name); }
    // Truncate lets one name be written again with shorter bytes, as the ReadLines loop does for
    // each case. An ASSERT here returns only from this helper, but it still marks the calling test
    // as failed.
    void write(const QString &name, const QByteArray &bytes) const
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << text(name);
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    // A file that cannot be opened reads as "<missing>" rather than as empty bytes, so it can
    // never match expected content, not even the empty content of the third save.
    QByteArray read(const QString &name) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Hidden and system entries are listed too, sorted by name, so dot-names like those in the
    // leftovers test are counted and the result compares directly with a sorted list.
    QStringList entries() const
    {
        return QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }
    // The temporary folder and everything in it are removed when the Folder is destroyed, so each
    // test, and each kind in the ReadFile loop, starts with an empty folder.
    QTemporaryDir dir;
};

TEST(SaveBytes, EveryNameThatFitsAFileNameIsWrittenAndWrittenOver)
{
    // The longest file name the system allows is 255 bytes: the save's own
    // file aside must fit beside any such name.
    Folder f;
    // 255 is the longest name the system allows, and 256 fails in the failure test; 248 and 249
    // sit just below that limit.
    for (const int length : {1, 200, 248, 249, 255}) {
        const QString name(length, QLatin1Char('x'));
        SCOPED_TRACE(std::to_string(length) + " bytes");
        // The three contents create the file, make it longer, then shrink it to zero bytes, so
        // each save must replace the whole file and leave no bytes from the one before.
        for (const QByteArray &content : {QByteArray("first\n"), QByteArray("second, longer\n"), QByteArray()}) {
            const kit::SaveResult r = kit::saveBytes(f.path(name), content);
            EXPECT_TRUE(r.ok) << text(r.error);
            EXPECT_EQ(f.read(name), content);
        }
        EXPECT_EQ(f.entries(), QStringList{name}) << "nothing is left aside";
        // Removing the file before the next length keeps the check above to exactly one entry.
        QFile::remove(f.path(name));
    }
}

TEST(SaveBytes, ContentMadePieceByPieceIsWrittenInItsOrder)
{
    // Small pieces are gathered a mebibyte at a time and a large one goes
    // straight to the file: whatever the sizes, the file holds the pieces in
    // order and nothing else.
    const qsizetype MiB = qsizetype(1) << 20;
    // Sizes on both sides of a mebibyte (1,048,576 bytes): 3000 pieces of 700 make 2,100,000
    // bytes, just over 2,097,152; MiB - 1 then 1 reaches exactly one mebibyte, and the last 1
    // starts the next; the last case mixes two halves whose sum is one byte over with a single 3
    // MiB piece.
    const std::vector<std::vector<qsizetype>> cases{
        {},
        {0},
        {1},
        {5, 0, 7},
        std::vector<qsizetype>(3000, 700), // gathered, over two mebibytes
        {MiB - 1, 1, 1},
        {MiB},
        {10, MiB + 5, 10},
        {MiB / 2, MiB / 2 + 1, 3 * MiB},
    };
    Folder f;
    // seed grows by one for every byte and carries across pieces and cases, so each byte is 8
    // letters on from the one before it. For {1}, seed 0 gives 'a'. For {5, 0, 7}, seeds 1 and 2
    // give 'h' and 'p'. A swapped or repeated piece therefore cannot match.
    int seed = 0;
    for (const std::vector<qsizetype> &sizes : cases) {
        std::vector<QByteArray> pieces;
        QByteArray whole;
        for (const qsizetype size : sizes) {
            // The bytes start uninitialized; the loop below sets every one of them.
            QByteArray piece(size, Qt::Uninitialized);
            for (qsizetype i = 0; i < size; ++i)
                piece[i] = char('a' + (seed++ * 7 + i) % 26);
            pieces.push_back(piece);
            whole += piece;
        }
        // In this form of saveBytes the content comes from a callback that appends each piece to
        // the sink in turn.
        const kit::SaveResult r = kit::saveBytes(f.path(QStringLiteral("pieces.txt")), [&](kit::ByteSink &sink) {
            for (const QByteArray &piece : pieces)
                sink.append(piece);
        });
        EXPECT_TRUE(r.ok) << text(r.error);
        // The comparison is made with == so that a failure reports piece and byte counts instead
        // of printing megabytes of both arrays.
        EXPECT_TRUE(f.read(QStringLiteral("pieces.txt")) == whole)
            << sizes.size() << " pieces, " << whole.size() << " bytes";
    }
    // All nine cases write the same name, so exactly one file must remain.
    EXPECT_EQ(f.entries(), QStringList{QStringLiteral("pieces.txt")}) << "nothing is left aside";
}

// A kill between naming the file aside and the rename leaves it behind; the
// next launch removes it, and nothing else.
TEST(SaveBytes, LeftoversOfACutSaveAreRemovedAndNothingElse)
{
    Folder f;
    // Each kept name differs from the removed shape in one way. There is a three-character tail, a
    // nine-character tail, a hyphen inside the tail, or no leading dot, and two are plain data
    // file names. The removed names are ".vellary-" with eight letters or digits.
    const QStringList kept{QStringLiteral(".vellary-abc"),          QStringLiteral(".vellary-abcdefgh1"),
                           QStringLiteral(".vellary-abcd-fgh"),     QStringLiteral("vellary-abcdefgh"),
                           QStringLiteral("vellarylog-Report.txt"), QStringLiteral("vellary.txt")};
    for (const QString &name : kept)
        f.write(name, "keep\n");
    for (const char *name : {".vellary-abcdefgh", ".vellary-Z0Y1x2W3"})
        f.write(QString::fromLatin1(name), "left over\n");
    // A folder whose name has the removed shape must still survive.
    ASSERT_TRUE(QDir().mkdir(f.path(QStringLiteral(".vellary-folder12"))));
    kit::removeLeftovers(f.dir.path());
    // The expected list is sorted because entries() lists by name.
    QStringList expected = kept;
    expected << QStringLiteral(".vellary-folder12");
    expected.sort();
    EXPECT_EQ(f.entries(), expected);
}

TEST(SaveBytes, ReplacesTheFileALinkLeadsToAndKeepsItsPermissions)
{
    Folder f;
    f.write(QStringLiteral("real.txt"), "old\n");
    ASSERT_TRUE(QFile::setPermissions(f.path(QStringLiteral("real.txt")), QFile::ReadOwner | QFile::WriteOwner));
    // The permissions are read back after setting them, and that value is what the save must keep.
    const QFile::Permissions ownerOnly = QFile::permissions(f.path(QStringLiteral("real.txt")));
    // The link's relative target "real.txt" resolves in the link's own folder. symLinkTarget then
    // reports the full path, which is why it is compared with f.path.
    ASSERT_TRUE(QFile::link(QStringLiteral("real.txt"), f.path(QStringLiteral("link.txt"))));
    const kit::SaveResult r = kit::saveBytes(f.path(QStringLiteral("link.txt")), "new\n");
    EXPECT_TRUE(r.ok) << text(r.error);
    EXPECT_EQ(QFileInfo(f.path(QStringLiteral("link.txt"))).symLinkTarget(), f.path(QStringLiteral("real.txt")));
    EXPECT_EQ(f.read(QStringLiteral("real.txt")), "new\n");
    EXPECT_EQ(QFile::permissions(f.path(QStringLiteral("real.txt"))), ownerOnly);
    EXPECT_EQ(f.entries(), (QStringList{QStringLiteral("link.txt"), QStringLiteral("real.txt")}));
}

TEST(SaveBytes, AFailedSaveGivesTheSystemsReasonAndChangesNothing)
{
    Folder f;
    f.write(QStringLiteral("kept.txt"), "old\n");
    struct Case
    {
        const char *what;
        QString name;
        QString reason;
    };
    // 256 bytes is one more than the longest name allowed. After each failure only kept.txt may
    // exist, so nothing is left aside, and its bytes are checked unchanged once both cases have
    // run.
    const std::vector<Case> cases{
        {"a name longer than a file name can be", QString(256, QLatin1Char('x')), systemText(ENAMETOOLONG)},
        {"a folder that does not exist", QStringLiteral("missing/file.txt"), systemText(ENOENT)},
    };
    for (const Case &c : cases) {
        const kit::SaveResult r = kit::saveBytes(f.path(c.name), "new\n");
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_EQ(r.error, c.reason) << c.what;
        EXPECT_EQ(f.entries(), QStringList{QStringLiteral("kept.txt")}) << c.what;
    }
    EXPECT_EQ(f.read(QStringLiteral("kept.txt")), "old\n");
}

TEST(ReadFile, OnlyARegularFileOfASaneSizeIsReadAndNoOtherKindIsSavedOver)
{
    // The size limit is pinned at 256 MiB, 268,435,456 bytes. This is the bound the TooLarge kind
    // exceeds.
    ASSERT_EQ(kit::MaxDataFileSize, 256 * 1024 * 1024);
    for (const headless::Unreadable &kind : headless::unreadableKinds()) {
        SCOPED_TRACE(kind.what);
        Folder f;
        const QString path = f.path(QStringLiteral("data.txt"));
        headless::UnreadableFile file(kind, path);
        ASSERT_TRUE(file.made());
        const kit::BytesResult bytes = kit::readBytes(path);
        EXPECT_FALSE(bytes.ok);
        // missing stays false: a file that exists but cannot be read must not be taken for an
        // absent one. The bytes are left empty on failure.
        EXPECT_FALSE(bytes.missing);
        EXPECT_EQ(bytes.error, kind.reason);
        EXPECT_TRUE(bytes.bytes.isEmpty());
        const kit::ReadResult lines = kit::readLines(path);
        EXPECT_FALSE(lines.ok);
        EXPECT_FALSE(lines.missing);
        EXPECT_EQ(lines.error, kind.reason);
        // rescued() is true only if a reader had to be released by a writer, so it must stay
        // false.
        EXPECT_FALSE(file.rescued()) << "the reader waited for a writer";

        // A regular file, however large, can be replaced; nothing else is.
        const kit::SaveResult saved = kit::saveBytes(path, "0\n");
        // Only the oversized regular file may be replaced. For every other kind the save must fail
        // with the same reason, leave the file intact and leave nothing aside.
        if (kind.kind == headless::Unreadable::TooLarge) {
            EXPECT_TRUE(saved.ok) << text(saved.error);
        } else {
            EXPECT_FALSE(saved.ok);
            EXPECT_EQ(saved.error, kind.reason);
            EXPECT_TRUE(file.intact());
            EXPECT_EQ(f.entries(), QStringList{QStringLiteral("data.txt")});
        }
    }
}

TEST(ReadLines, EachFileIsSplitAtTheLineEndsItHas)
{
    // Lines end at line feeds, a carriage return before one included; in a
    // file without line feeds, at carriage returns. A carriage return
    // anywhere else (another program's, inside a line) stays in its line.
    struct Case
    {
        const char *why;
        QByteArray file;
        QStringList lines;
    };
    // Traced: in "one\rmore\ntwo\n" a line feed exists, so only line feeds split and the inner
    // carriage return stays. A carriage return directly before a line feed is dropped with it. The
    // byte order mark is stripped. "one\r\rtwo\r" yields an empty middle line. No trailing empty
    // line is produced, and "" gives no lines.
    const std::vector<Case> cases{
        {"line feeds", "one\ntwo\n", {"one", "two"}},
        {"carriage returns and line feeds", "one\r\ntwo\r\n", {"one", "two"}},
        {"carriage returns alone", "one\rtwo\r", {"one", "two"}},
        {"carriage returns alone, none after the last line", "one\rtwo", {"one", "two"}},
        {"carriage returns alone, an empty line among them", "one\r\rtwo\r", {"one", "", "two"}},
        {"carriage returns alone after a byte order mark", "\xef\xbb\xbfone\rtwo\r", {"one", "two"}},
        {"a carriage return inside a line of line feeds", "one\rmore\ntwo\n", {"one\rmore", "two"}},
        {"a carriage return inside a line of Windows line ends", "one\rmore\r\ntwo\r\n", {"one\rmore", "two"}},
        {"one line, no line end", "one", {"one"}},
        {"nothing", "", {}},
    };
    Folder f;
    for (const Case &c : cases) {
        f.write(QStringLiteral("lines.txt"), c.file);
        const kit::ReadResult read = kit::readLines(f.path(QStringLiteral("lines.txt")));
        EXPECT_TRUE(read.ok) << c.why;
        EXPECT_EQ(read.lines, c.lines) << c.why;
    }
}

TEST(ReadFile, AMissingFileIsToldApartFromOneThatCannotBeRead)
{
    Folder f;
    // An absent file sets missing, unlike the unreadable kinds above, and readLines reports the
    // same.
    const kit::BytesResult missing = kit::readBytes(f.path(QStringLiteral("missing.txt")));
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.missing);
    EXPECT_TRUE(kit::readLines(f.path(QStringLiteral("missing.txt"))).missing);

    f.write(QStringLiteral("data.txt"), "0\nrow\n");
    ASSERT_TRUE(QFile::link(QStringLiteral("data.txt"), f.path(QStringLiteral("link.txt"))));
    // A symbolic link to a regular file is followed for reading. "0\nrow\n" gives two lines with
    // no trailing empty one.
    for (const QString &name : {QStringLiteral("data.txt"), QStringLiteral("link.txt")}) {
        const kit::BytesResult read = kit::readBytes(f.path(name));
        EXPECT_TRUE(read.ok) << text(read.error);
        EXPECT_EQ(read.bytes, "0\nrow\n");
        EXPECT_EQ(kit::readLines(f.path(name)).lines, (QStringList{"0", "row"}));
    }
}

} // namespace
