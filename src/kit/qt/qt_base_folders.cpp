/*
 * An XDG variable counts only when it starts with a slash, and is then cleaned of dot entries and
 * doubled slashes; otherwise it gives the home entry, or empty for the runtime folder.
 */
#include "qt_base_folders.h"

#include <QDir>
#include <QFile>

namespace kit::qt {

namespace {

QString absoluteFolder(const char *variable)
{
    const QByteArray value = qgetenv(variable);
    return value.startsWith('/') ? QDir::cleanPath(QFile::decodeName(value)) : QString();
}

} // namespace

QString baseFolder(const char *variable, const char *homeEntry)
{
    const QString named = absoluteFolder(variable);
    return named.isEmpty() ? QDir(QDir::homePath()).filePath(QString::fromLatin1(homeEntry)) : named;
}

QString runtimeDir() { return absoluteFolder("XDG_RUNTIME_DIR"); }

} // namespace kit::qt
