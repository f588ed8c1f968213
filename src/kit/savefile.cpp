#include "savefile.h"

#include <QFile>
#include <QSaveFile>

namespace kit {

SaveResult saveBytes(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // Unbuffered: every write reaches the file at once, so that a failure is
    // seen with its reason where it happens.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return {false, file.errorString()};
    // A write that stops short (a disk filling up) is tried again for the
    // rest, so that the failure comes with its reason. The data must reach
    // the file before the commit: commit() does not report a failed final
    // flush, and would put an empty or cut file in place of the old one.
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0)
            break;
        written += n;
    }
    if (written != bytes.size() || !file.flush()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return {false, why};
    }
    if (!file.commit())
        return {false, file.errorString()};
    return {};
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

BytesResult readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return {true, file.readAll()};
}

ReadResult readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString all = QString::fromUtf8(file.readAll());
    ReadResult result;
    result.ok = true;
    if (all.isEmpty())
        return result;
    result.lines = all.split(QLatin1Char('\n'));
    // A final line break ends the last line; it starts no empty line.
    if (all.endsWith(QLatin1Char('\n')))
        result.lines.removeLast();
    for (QString &line : result.lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    return result;
}

} // namespace kit
