/*
 * Loads a module library from one folder and returns its table of entry points. The table comes
 * from the named exported function and is refused unless its version matches this build. The net
 * and print getters differ only in file and entry names.
 */
#include "qt_modules.h"

#include "module_file.h"

#include <QCoreApplication>
#include <QDir>
#include <dlfcn.h>

namespace kit::qt {

QString ModuleFolder::besideProgram()
{
    // cleanPath folds the "..", so /opt/x/bin becomes /opt/x/lib/vellary.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/vellary"));
}

template <class Table>
const Table *ModuleFolder::table(const char *file, const char *entry, QString *error) const
{
    if (path_.isEmpty()) {
        *error = QStringLiteral("the folder of its modules is not known");
        return nullptr;
    }
    const QString path = QDir(path_).filePath(QLatin1String(file));
    void *library = loadLibrary(path, error);
    if (!library)
        return nullptr;
    using Entry = const Table *(*)();
    const auto get = reinterpret_cast<Entry>(::dlsym(library, entry));
    const Table *found = get ? get() : nullptr;
    // A missing entry function, a null table or a table of another interface version all give the
    // same error.
    if (!found || found->version != ModuleInterfaceVersion) {
        *error = QStringLiteral("\"%1\" is not a module of this Vellary").arg(path);
        return nullptr;
    }
    // Success clears any error left from an earlier attempt.
    error->clear();
    return found;
}

const NetModule *ModuleFolder::net(QString *error) const
{
    return table<NetModule>(NetModuleFile, NetModuleEntry, error);
}

const PrintModule *ModuleFolder::print(QString *error) const
{
    return table<PrintModule>(PrintModuleFile, PrintModuleEntry, error);
}

} // namespace kit::qt
