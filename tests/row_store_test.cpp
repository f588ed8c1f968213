// The log's row store: rows read from a log file are kept as the file's
// bytes and rows added or changed since as text, and whatever was done to
// them, every cell, mark, total and saved byte is what a list of plain text
// rows gives. The reference below is such a list: the log read the way the
// format says, cell by cell, and written line by line with logFile::rowLine.

#include "headless_platform.h"
#include "log_file.h"
#include "test_app.h"
#include "text.h"
#include "window.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <random>
#include <vector>

namespace {

using Row = vellary::RowStore::Row;
namespace logFile = vellary::logFile;

// The log's rows as plain text: lines ended by line feeds, a carriage
// return before one dropped, or by carriage returns in a file without line
// feeds; line 1 skipped, rows up to the first empty line, "#" marking a row
// added by hand, four fields at most, each line UTF-8 or else Windows-1252.
std::vector<Row> referenceRows(const QByteArray &file)
{
    std::vector<Row> rows;
    const char lineEnd = !file.contains('\n') && file.contains('\r') ? '\r' : '\n';
    QList<QByteArray> lines = file.split(lineEnd);
    if (file.endsWith(lineEnd))
        lines.removeLast();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        if (lineEnd == '\n' && line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            break;
        const bool utf8 = kit::isUtf8(line.constData(), line.size());
        Row row;
        if (line.startsWith('#')) {
            row.manual = true;
            line.remove(0, 1);
        }
        const QList<QByteArray> fields = line.split('\t');
        for (qsizetype k = 0; k < fields.size() && k < vellary::RowStore::MaxCells; ++k)
            row.cells[size_t(k)] = kit::decodeText(fields[k].constData(), fields[k].size(), utf8);
        rows.push_back(row);
    }
    return rows;
}

// The file a list of text rows is saved as.
QByteArray referenceFile(std::int32_t total, const std::vector<Row> &rows)
{
    QByteArray out = QByteArray::number(total) + '\n';
    for (const Row &r : rows)
        out += logFile::rowLine(r.cells[0], r.cells[1], r.cells[2], r.cells[3], r.manual).toUtf8() + '\n';
    return out;
}

// A change made to the list and, the same way, to the reference rows.
struct Edit
{
    const char *what;
    std::function<void(vellary::RowStore &)> onStore;
    std::function<void(std::vector<Row> &)> onRows;
};

Edit setCell(int row, int column, const QString &text)
{
    return {"set a cell", [=](vellary::RowStore &s) { s.setCell(row, column, text); },
            [=](std::vector<Row> &r) { r[size_t(row)].cells[size_t(column)] = text; }};
}
Edit setManual(int row, bool manual)
{
    return {"set the mark", [=](vellary::RowStore &s) { s.setManual(row, manual); },
            [=](std::vector<Row> &r) { r[size_t(row)].manual = manual; }};
}
Edit addRow(const QString &text)
{
    return {"add a row",
            [=](vellary::RowStore &s) {
                s.append({{text, {}, {}, {}}, {}});
            },
            [=](std::vector<Row> &r) {
                r.push_back({{text, {}, {}, {}}, {}});
            }};
}
Edit appendRow(const Row &row)
{
    return {"append a whole row", [=](vellary::RowStore &s) { s.append(row); },
            [=](std::vector<Row> &r) { r.push_back(row); }};
}
Edit removeRow(int row)
{
    return {"remove a row", [=](vellary::RowStore &s) { s.remove(row); },
            [=](std::vector<Row> &r) { r.erase(r.begin() + row); }};
}
Edit moveRow(int from, int to)
{
    return {"move a row", [=](vellary::RowStore &s) { s.move(from, to); },
            [=](std::vector<Row> &r) {
                const Row moved = r[size_t(from)];
                r.erase(r.begin() + from);
                r.insert(r.begin() + to, moved);
            }};
}
// Reads another file's rows after those in the list.
Edit appendFile(const QByteArray &file)
{
    return {"read more rows", [=](vellary::RowStore &s) { logFile::readRows(s, file); },
            [=](std::vector<Row> &r) {
                for (const Row &row : referenceRows(file))
                    r.push_back(row);
            }};
}

struct RowStore : ::testing::Test
{
    vellary::RowStore list;
    std::vector<Row> rows;

    void load(const QByteArray &file)
    {
        list.clear();
        logFile::readRows(list, file);
        rows = referenceRows(file);
    }
    void apply(const Edit &edit)
    {
        edit.onStore(list);
        edit.onRows(rows);
    }
    // The store reads, totals and saves as the reference rows do.
    void expectSame(const std::string &where)
    {
        SCOPED_TRACE(where);
        ASSERT_EQ(list.size(), int(rows.size()));
        for (int i = 0; i < list.size(); ++i) {
            for (int c = 0; c < vellary::RowStore::MaxCells; ++c)
                ASSERT_EQ(list.cell(i, c), rows[size_t(i)].cells[size_t(c)]) << "row " << i << " cell " << c;
            ASSERT_EQ(list.manual(i), rows[size_t(i)].manual) << "row " << i;
        }
        for (int c = 0; c < vellary::RowStore::MaxCells; ++c) {
            std::vector<double> numbers;
            list.forEachNumber(c, list.size(), [&](double v) { numbers.push_back(v); });
            ASSERT_EQ(numbers.size(), rows.size());
            for (size_t i = 0; i < rows.size(); ++i)
                ASSERT_EQ(numbers[i], kit::numberValue(rows[i].cells[size_t(c)])) << "row " << i << " cell " << c;
        }
        ASSERT_EQ(logFile::fileBytes(42, list), referenceFile(42, rows));
    }
};

const QByteArray Bom = "\xef\xbb\xbf";
const QByteArray Note60 = QByteArray(30, 'n') + QByteArray("\xc3\xa9").repeated(30);

// Lines of every kind the reader tells apart.
QByteArray mixedLog(const QByteArray &lineEnd)
{
    const QList<QByteArray> lines{
        "75",
        "1/5/13  9:05 AM\t1/5/13  10:20 AM\t75\tReport draft",
        "#5/7/13\t\t30\tby hand",
        "1/6/13  9:05 AM\t1/6/13  9:35 AM\t30\tCaf\xe9 \x93quoted\x94",
        "1/7/13  8:00 AM\t1/7/13  9:00 AM\t60\t" + Note60,
        "1/7/13  9:00 AM\t1/7/13  9:30 AM\t30\t" + QByteArray("\xf0\x9f\x98\x80").repeated(58),
        "a\tb",
        "a\tb\t5\tnote\tmore\tand more",
        Bom + "1/8/13  8:00 AM\t" + Bom + "x\t" + Bom + "5\t" + Bom + "note",
        "1/9/13  8:00 AM\t1/9/13\r9:00 AM\t2.9\tcarriage return inside",
        "#",
        "1/10/13  8:00 AM\t\t\t",
    };
    return lines.join(lineEnd) + lineEnd;
}

TEST_F(RowStore, LoadedRowsReadAndSaveAsTextRowsDo)
{
    for (const QByteArray &end : {QByteArray("\n"), QByteArray("\r\n"), QByteArray("\r")}) {
        load(mixedLog(end));
        // Carriage returns alone end lines: the one inside a stop splits its row.
        ASSERT_EQ(list.size(), end == "\r" ? 12 : 11);
        EXPECT_EQ(list.cell(2, 3), QStringLiteral("Caf\u00e9 \u201cquoted\u201d"));
        EXPECT_EQ(list.cell(3, 3).size(), 60) << "a note is kept whole in memory";
        EXPECT_EQ(list.cell(5, 2), QString()) << "a missing field";
        EXPECT_EQ(list.cell(6, 3), QStringLiteral("note"));
        EXPECT_TRUE(list.manual(1));
        expectSame(end == "\n" ? "line feeds" : end == "\r" ? "carriage returns" : "carriage returns and line feeds");
    }
}

TEST_F(RowStore, EditsOfLoadedRowsReadAndSaveAsTextRowsDo)
{
    // Each edit comes on top of those before it.
    const std::vector<Edit> edits{
        setCell(0, 3, QStringLiteral("edited")),
        setCell(3, 2, QStringLiteral("12")), // the long note stays whole in memory
        setCell(6, 1, QStringLiteral("a\ttab and a\nline break")),
        setManual(1, false),
        setManual(5, true),
        setManual(6, false), // unchanged: the row stays as it was read
        setManual(7, true),  // a line of four fields that had no "#"
        setManual(0, false), // unchanged
        addRow(QStringLiteral("1/11/13  8:00 AM")),
        setCell(11, 3, QStringLiteral("added")),
        appendRow({{QStringLiteral("5/8/13"), {}, QStringLiteral("15"), QStringLiteral("whole")}, true}),
        removeRow(2),
        removeRow(0),
        moveRow(0, 10),
        moveRow(10, 1),
        moveRow(4, 5),
        appendFile("0\nmore\t\t1\tread later\n#\xe9\t\t2\t\n"),
        setCell(12, 0, QStringLiteral("changed after a second read")),
        removeRow(3),
    };
    for (const QByteArray &end : {QByteArray("\n"), QByteArray("\r\n"), QByteArray("\r")}) {
        load(mixedLog(end));
        expectSame("loaded");
        for (size_t i = 0; i < edits.size(); ++i) {
            apply(edits[i]);
            expectSame("edit " + std::to_string(i) + ": " + edits[i].what);
        }
    }
}

TEST_F(RowStore, UnchangedRowsAreWrittenAsTheyWereRead)
{
    // A UTF-8 line of four fields is copied; what the writer changes
    // elsewhere (a long note, a line of fewer or more fields, a carriage
    // return inside a field, a line that is not UTF-8) it changes here too.
    struct Case
    {
        const char *why;
        QByteArray line, written;
    };
    const std::vector<Case> cases{
        {"four fields", "1/5/13  9:05 AM\t1/5/13  10:20 AM\t75\tReport draft", {}},
        {"added by hand", "#5/7/13\t\t30\tby hand", {}},
        {"a note of 57 characters", "a\t\t\t" + QByteArray(57, 'n'), {}},
        {"a note of 57 characters of two bytes", "a\t\t\t" + QByteArray("\xc3\xa9").repeated(57), {}},
        {"a note of 58 characters", "a\t\t\t" + QByteArray(58, 'n'), "a\t\t\t" + QByteArray(57, 'n')},
        {"a note of 58 characters of four bytes", "a\t\t\t" + QByteArray("\xf0\x9f\x98\x80").repeated(58),
         "a\t\t\t" + QByteArray("\xf0\x9f\x98\x80").repeated(57)},
        {"two fields", "a\tb", "a\tb\t\t"},
        {"five fields", "a\tb\t5\tnote\tmore", "a\tb\t5\tnote"},
        {"a carriage return inside", "a\rb\t\t\t", "a b\t\t\t"},
        {"Windows-1252", "a\t\t\t\x80", "a\t\t\t\xe2\x82\xac"},
        {"byte order marks", Bom + "a\t" + Bom + "\t" + Bom + "\t" + Bom, {}},
    };
    for (const Case &c : cases) {
        const QByteArray expected = "7\n" + (c.written.isEmpty() ? c.line : c.written) + "\n";
        load("7\n" + c.line + "\n");
        EXPECT_EQ(logFile::fileBytes(7, list), expected) << c.why;
        // The last line without its line break, and between other rows.
        load("7\n" + c.line);
        EXPECT_EQ(logFile::fileBytes(7, list), expected) << c.why << ", no line break at the end";
        load("7\nx\t\t\t\n" + c.line + "\ny\t\t\t\n");
        EXPECT_EQ(logFile::fileBytes(7, list), "7\nx\t\t\t\n" + expected.mid(2) + "y\t\t\t\n") << c.why;
    }
}

TEST_F(RowStore, ALineTooLongForTheCompactFormIsHeldAsText)
{
    const QByteArray note(70000, 'n');
    load("0\na\t\t1\t" + note + "\nb\t\t2\tshort\n");
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.textRows(), 1);
    EXPECT_EQ(list.cell(0, 3).size(), note.size());
    expectSame("a note of 70,000 characters");
}

TEST_F(RowStore, RemovedTextRowsMakeRoomForNewOnes)
{
    load(mixedLog("\n"));
    for (int round = 0; round < 50; ++round) {
        apply(setCell(0, 3, QStringLiteral("edited %1").arg(round)));
        apply(removeRow(0));
        apply(addRow(QStringLiteral("added %1").arg(round)));
    }
    expectSame("after 50 rounds");
    EXPECT_LE(list.textRows(), 50);
}

// Random logs and random edits, again and again, against the reference.
TEST_F(RowStore, RandomEditsOfRandomLogsMatchTheReference)
{
    const std::vector<QByteArray> fields{
        "",
        "75",
        "< 1",
        "2.9",
        "-5",
        "1/5/13  9:05 AM",
        "Caf\xc3\xa9",
        "\xe9t\xe9",
        "\x93q\x94",
        Bom + "5",
        Bom,
        "\xf0\x9f\x98\x80 x",
        Note60,
        QByteArray(58, 'n'),
        "a\rb",
        "#x",
        "\xed\xa0\x80",
        "\xc3",
        " 30",
    };
    const std::vector<QString> texts{
        QString(),
        QStringLiteral("42"),
        QStringLiteral("a\ttab"),
        QStringLiteral("line\r\nbreak"),
        QString(60, QChar(0xe9)),
        QStringLiteral("\U0001F600").repeated(58),
        QStringLiteral("\ufeff7"),
    };
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        auto pick = [&random](size_t n) { return size_t(std::uniform_int_distribution<size_t>(0, n - 1)(random)); };
        auto randomFile = [&](int lines) {
            const QByteArray end = pick(4) == 0 ? (pick(2) == 0 ? "\r\n" : "\r") : "\n";
            QByteArray file = QByteArray::number(int(pick(1000))) + end;
            for (int i = 0; i < lines; ++i) {
                QByteArray line = pick(8) == 0 ? "#" : "";
                const size_t count = 1 + pick(6);
                for (size_t k = 0; k < count; ++k)
                    line += (k ? "\t" : "") + fields[pick(fields.size())];
                file += line + (pick(40) == 0 ? QByteArray(end + end) : end);
            }
            if (pick(5) == 0)
                file.chop(end.size());
            return file;
        };
        load(randomFile(int(pick(30))));
        expectSame("loaded");
        for (int step = 0; step < 40; ++step) {
            const int n = int(rows.size());
            const size_t kind = pick(8);
            Edit edit;
            if (n == 0 || kind == 0)
                edit = addRow(texts[pick(texts.size())]);
            else if (kind == 1)
                edit = setCell(int(pick(size_t(n))), int(pick(4)), texts[pick(texts.size())]);
            else if (kind == 2)
                edit = setManual(int(pick(size_t(n))), pick(2) != 0);
            else if (kind == 3)
                edit = removeRow(int(pick(size_t(n))));
            else if (kind == 4 && n > 1) {
                const int from = int(pick(size_t(n)));
                const int to = (from + 1 + int(pick(size_t(n - 1)))) % n;
                edit = moveRow(from, to);
            } else if (kind == 5)
                edit = appendFile(randomFile(int(pick(4))));
            else if (kind == 6)
                edit = appendRow({{texts[pick(texts.size())], {}, texts[pick(texts.size())], texts[pick(texts.size())]},
                                  pick(2) != 0});
            else
                edit = setCell(int(pick(size_t(n))), 3, texts[pick(texts.size())]);
            edit.onStore(list);
            edit.onRows(rows);
            expectSame("step " + std::to_string(step) + ": " + edit.what);
            if (HasFatalFailure())
                return;
        }
    }
}

// The log tells a load that its rows are not those it read by their
// revision: every change of the rows makes a new one.
TEST(LogRevision, EveryChangeOfTheRowsIsANewRevision)
{
    using vellary::ProjectLog;
    headless::TestApp t;
    t.launchWith("105\n1/5/13  9:05 AM\t1/5/13  10:20 AM\t75\tReport draft\n#5/7/13\t\t30\tby hand\n");
    ProjectLog &log = t.projectLog();
    const std::vector<std::pair<const char *, std::function<void()>>> changes{
        {"set a cell", [&] { log.setCell(0, 3, QStringLiteral("edited")); }},
        {"set the mark as it was", [&] { log.setManual(1, true); }},
        {"clear the mark", [&] { log.setManual(1, false); }},
        {"append a row",
         [&] {
             log.appendRow({{QStringLiteral("1/6/13  9:00 AM"), {}, {}, {}}, {}});
         }},
        {"move a row", [&] { log.moveRow(0, 2); }},
        {"remove a row", [&] { log.deleteRow(2); }},
        {"read more rows", [&] { log.appendFile("0\nmore\t\t1\tread later\n"); }},
        {"edit a cell", [&] { log.editCell(0, 2, QStringLiteral("12")); }},
        {"add a row by hand",
         [&] { log.addManualRow(QStringLiteral("5/8/13"), QStringLiteral("15"), QStringLiteral("x")); }},
        {"clear the log", [&] { log.clear(); }},
    };
    for (const auto &[what, change] : changes) {
        const quint64 revision = log.revision();
        change();
        EXPECT_NE(log.revision(), revision) << what;
    }
}

TEST(RowNumbers, BytesReadAsTheirTextDoes)
{
    // Only ASCII digits, signs, a point and blanks make the number; any other
    // byte, in UTF-8 or in Windows-1252, ends it as its character does.
    const std::vector<QByteArray> cells{
        "75",
        "< 1",
        "",
        "2.9",
        "-90",
        " 30",
        "+7",
        "12abc",
        "1.2.3",
        ".5",
        "-",
        "- 5",
        "\xef\xbb\xbf"
        "5",
        "5\xc3\xa9",
        "\xb2",
        "3\xa0"
        "4",
        "\xef\xbc\x95",
        "\x80"
        "5",
        "9\x80",
        "00000000000000000000012",
        "1e3",
    };
    for (const QByteArray &cell : cells) {
        // Each encoding a line of the cell could be read in.
        std::vector<bool> encodings{false};
        if (kit::isUtf8(cell.constData(), cell.size()))
            encodings.push_back(true);
        for (const bool utf8 : encodings)
            EXPECT_EQ(kit::numberValue(QByteArrayView(cell)),
                      kit::numberValue(kit::decodeText(cell.constData(), cell.size(), utf8)))
                << cell.toStdString() << (utf8 ? " in UTF-8" : " in Windows-1252");
    }
}

} // namespace
