#include "log_file.h"

#include "text.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string_view>
#include <unordered_map>

namespace vellary::LogFile {

namespace {

// Copies one field into a log line. A field can hold neither a tab nor a line
// break: either would shift or split the fields read back, so each is written
// as a blank.
QChar *putField(QChar *out, const QString &field)
{
    for (const QChar c : field)
        *out++ = (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')) ? QLatin1Char(' ') : c;
    return out;
}

} // namespace

void readRows(kit::ListBox &list, const QByteArray &bytes)
{
    const char *at = bytes.constData();
    const char *const stop = at + bytes.size();
    auto lineEnd = [stop](const char *from) {
        const void *nl = std::memchr(from, '\n', size_t(stop - from));
        return nl ? static_cast<const char *>(nl) : stop;
    };
    at = lineEnd(at);
    if (at == stop)
        return;
    ++at;
    list.reserve(int(std::min<std::ptrdiff_t>(std::count(at, stop, '\n') + 1, INT_MAX)));
    // A file that is UTF-8 throughout is checked once; otherwise each line.
    const bool allUtf8 = kit::isUtf8(at, stop - at);
    std::unordered_map<std::string_view, QString> minutes;
    while (at < stop) {
        const char *end = lineEnd(at);
        const char *next = end == stop ? stop : end + 1;
        if (end > at && end[-1] == '\r')
            --end;
        if (end == at)
            break;
        const bool utf8 = allUtf8 || kit::isUtf8(at, end - at);
        kit::ListBox::Row row;
        if (*at == '#') {
            row.tag = QStringLiteral("1");
            ++at;
        }
        for (size_t k = 0; k < row.cells.size(); ++k) {
            const void *tab = std::memchr(at, '\t', size_t(end - at));
            const char *fieldEnd = tab ? static_cast<const char *>(tab) : end;
            if (k == 2 && utf8) {
                // The minutes repeat from row to row: equal texts share one
                // string instead of each taking its own.
                auto [known, added] = minutes.try_emplace(std::string_view(at, size_t(fieldEnd - at)));
                if (added)
                    known->second = kit::decodeUtf8(at, fieldEnd - at);
                row.cells[k] = known->second;
            } else {
                row.cells[k] = utf8 ? kit::decodeUtf8(at, fieldEnd - at) : kit::decodeText(at, fieldEnd - at, false);
            }
            if (!tab)
                break;
            at = fieldEnd + 1;
        }
        list.appendRow(std::move(row));
        at = next;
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

kit::SaveResult write(const QString &path, std::int32_t total, const kit::ListBox &list)
{
    QStringList lines;
    lines.reserve(list.listCount() + 1);
    lines.append(QString::number(total));
    for (int i = 0; i <= list.listCount() - 1; ++i) {
        const kit::ListBox::Row &row = list.allRows()[size_t(i)];
        lines.append(rowLine(row.cells[0], row.cells[1], row.cells[2], row.cells[3], row.tag == QLatin1String("1")));
    }
    return kit::saveLines(path, lines);
}

} // namespace vellary::LogFile
