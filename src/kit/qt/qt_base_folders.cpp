#include "qt_base_folders.h"

#include <QDir>
#include <QFile>

namespace kit::qt {

QString baseFolder(const char *variable, const char *homeEntry)
{
    const QByteArray value = qgetenv(variable);
    if (value.startsWith('/'))
        return QDir::cleanPath(QFile::decodeName(value));
    return QDir(QDir::homePath()).filePath(QString::fromLatin1(homeEntry));
}

} // namespace kit::qt
