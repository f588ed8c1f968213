#include "log_file.h"

#include "text.h"

#include <QByteArrayView>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>

namespace vellary::logFile {

namespace {

// Copies one field into a log line. A field can hold neither a tab nor a line
// break: either would shift or split the fields read back, so each is written
// as a blank. So is a carriage return: read back it would stay in its field
// (the file has line feeds), but some programs end lines at it, and a log
// that holds none has the same lines for every program.
QChar *putField(QChar *out, const QString &field)
{
    for (const QChar c : field)
        *out++ = (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')) ? QLatin1Char(' ') : c;
    return out;
}

// What one pass over a log's rows finds: how many line ends, and whether a
// carriage return is among the bytes at all.
struct LineEnds
{
    qsizetype count = 0;
    bool carriageReturns = false;
};

LineEnds lineEnds(const char *at, const char *stop, char lineEnd)
{
    // Sixteen bytes at a time into small counters, in the compiler's vector
    // types: std::count alone is a few times slower on a large log.
    using Bytes16 = unsigned char __attribute__((vector_size(16)));
    constexpr std::ptrdiff_t Lanes = sizeof(Bytes16);
    constexpr std::ptrdiff_t Rounds = 255; // before a counter could overflow
    LineEnds found;
    while (stop - at >= Lanes * Rounds) {
        Bytes16 ends = {};
        Bytes16 returns = {};
        for (std::ptrdiff_t r = 0; r < Rounds; ++r, at += Lanes) {
            Bytes16 v;
            std::memcpy(&v, at, sizeof v);
            // A comparison gives all bits set (-1) where it holds.
            ends -= reinterpret_cast<Bytes16>(v == lineEnd);
            returns |= reinterpret_cast<Bytes16>(v == '\r');
        }
        for (std::ptrdiff_t j = 0; j < Lanes; ++j) {
            found.count += ends[j];
            found.carriageReturns = found.carriageReturns || returns[j] != 0;
        }
    }
    found.count += std::count(at, stop, lineEnd);
    found.carriageReturns = found.carriageReturns || std::find(at, stop, '\r') != stop;
    return found;
}

} // namespace

void readRows(RowStore &rows, const QByteArray &bytes)
{
    const char *const base = bytes.constData();
    const char *const stop = base + bytes.size();
    kit::LineReader lines(base, stop);
    const char *at = nullptr;
    const char *end = nullptr;
    // Line 1, the total, is skipped.
    if (!lines.next(at, end) || lines.position() == stop)
        return;
    const LineEnds ends = lineEnds(lines.position(), stop, lines.lineEnd());
    rows.reserve(rows.size() + int(std::min<std::ptrdiff_t>(ends.count + 1, INT_MAX)));
    // The rows keep the file's bytes; a cell is decoded when it is read.
    // A line with a carriage return inside (a file of line feeds may hold
    // one that another program put into a note) is decoded at once: the
    // writer turns it into a blank, and it copies only rows without one.
    const bool returnsInside = lines.lineEnd() == '\n' && ends.carriageReturns;
    rows.keepBytes(bytes);
    // A file that is UTF-8 throughout is checked once; otherwise each line.
    const bool allUtf8 = kit::isUtf8(lines.position(), stop - lines.position());
    while (lines.next(at, end)) {
        if (end == at)
            break;
        const bool utf8 = allUtf8 || kit::isUtf8(at, end - at);
        const bool manual = *at == '#';
        if (manual)
            ++at;
        const qsizetype begin = at - base;
        std::array<qsizetype, RowStore::MaxCells> cellEnd{};
        int cells = 0;
        while (cells < RowStore::MaxCells) {
            const void *tab = std::memchr(at, '\t', size_t(end - at));
            const char *fieldEnd = tab ? static_cast<const char *>(tab) : end;
            cellEnd[size_t(cells++)] = fieldEnd - base;
            if (!tab)
                break;
            at = fieldEnd + 1;
        }
        if (returnsInside && std::memchr(base + begin, '\r', size_t(end - (base + begin))))
            rows.appendDecoded(begin, cellEnd, cells, manual, utf8);
        else
            rows.appendKept(begin, cellEnd, cells, manual, utf8);
    }
}

QString rowLine(const QString &c0, const QString &c1, const QString &c2, const QString &c3, bool manual)
{
    // One allocation of the exact size: a log of 100,000 rows is written
    // after every start and stop of the clock.
    const QString note = kit::firstChars(c3, NoteLength);
    QString line((manual ? 1 : 0) + c0.size() + c1.size() + c2.size() + note.size() + 3, Qt::Uninitialized);
    QChar *out = line.data();
    if (manual)
        *out++ = QLatin1Char('#');
    out = putField(out, c0);
    *out++ = QLatin1Char('\t');
    out = putField(out, c1);
    *out++ = QLatin1Char('\t');
    out = putField(out, c2);
    *out++ = QLatin1Char('\t');
    putField(out, note);
    return line;
}

namespace {

// How many bytes the first n characters of valid UTF-8 take: a character is
// a byte that does not continue the one before.
qsizetype utf8Prefix(QByteArrayView text, int n)
{
    if (text.size() <= n)
        return text.size();
    // Mostly ASCII: then the first n characters are the first n bytes.
    unsigned char high = 0;
    for (qsizetype i = 0; i <= n; ++i)
        high |= static_cast<unsigned char>(text[i]);
    if (high < 0x80)
        return n;
    int chars = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xc0) != 0x80 && chars++ == n)
            return i;
    return text.size();
}

} // namespace

void write(kit::ByteSink &out, std::int32_t total, const RowStore &rows)
{
    const QByteArray &kept = rows.keptBytes();
    const char *const keptEnd = kept.constData() + kept.size();
    out.append(QByteArray::number(total));
    out.append('\n');
    // A row still as it was read, a valid UTF-8 line with four fields and a
    // note of at most NoteLength characters, is copied from the file's bytes
    // ("#" included: a kept row's mark is the one it was read with, and it
    // holds no carriage return); the lines that follow each other in the
    // file go in one piece with their line breaks. Of a longer note, the
    // first NoteLength characters are copied.
    const char *runBegin = nullptr;
    const char *runEnd = nullptr;
    auto flush = [&] {
        if (runBegin != runEnd)
            out.append(runBegin, runEnd - runBegin);
        runBegin = runEnd = nullptr;
    };
    RowStore::KeptRow k;
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.kept(i, k) && k.utf8 && k.hasCell(3)) {
            const char *line = k.begin - (k.manual ? 1 : 0);
            const QByteArrayView note = k.cell(3);
            const char *const noteEnd = note.data() + utf8Prefix(note, NoteLength);
            if (runEnd != line)
                flush();
            if (!runBegin)
                runBegin = line;
            runEnd = noteEnd;
            if (noteEnd == note.end() && noteEnd < keptEnd && *noteEnd == '\n') {
                ++runEnd;
            } else {
                flush();
                out.append('\n');
            }
            continue;
        }
        flush();
        out.append(
            rowLine(rows.cell(i, 0), rows.cell(i, 1), rows.cell(i, 2), rows.cell(i, 3), rows.manual(i)).toUtf8());
        out.append('\n');
    }
    flush();
}

QByteArray fileBytes(std::int32_t total, const RowStore &rows)
{
    struct Bytes : kit::ByteSink
    {
        void append(const char *data, qsizetype size) override { bytes.append(data, size); }
        QByteArray bytes;
    } out;
    write(out, total, rows);
    return out.bytes;
}

kit::SaveResult write(const QString &path, std::int32_t total, const RowStore &rows)
{
    return kit::saveBytes(path, [&](kit::ByteSink &file) { write(file, total, rows); });
}

} // namespace vellary::logFile
