/*
 * Finds the preferences folder on first use, and sends every save along one path: the folder is
 * made again if it has gone, the file is written, and a failure is reported. While the session
 * ends, failures are written to the debug log and flagged instead of shown.
 */
#include "data_files.h"

#include <QDir>
#include <QFileInfo>

namespace vellary {

QString DataFiles::path(const QString &fileName)
{
    if (!folderChecked_) {
        // The flag is set first, so the folder is looked up, and its failure told, only once per
        // run.
        folderChecked_ = true;
        folder_ = platform_.preferencesFolder();
        if (!folder_.isEmpty())
            kit::removeLeftovers(folder_);
        if (folder_.isEmpty()) {
            QString why = platform_.preferencesFolderError();
            platform_.messageBox(
                QStringLiteral("Vellary cannot use its settings folder%1. It runs with the default "
                               "settings and saves nothing until it is restarted.")
                    .arg(why.isEmpty() ? QString() : QStringLiteral(" (") + why + QStringLiteral(")")));
        }
    }
    // An empty path tells callers to skip reading and writing.
    if (folder_.isEmpty())
        return {};
    return QDir(folder_).filePath(fileName);
}

bool DataFiles::save(const QString &fileName, const QString &path, const QStringList &lines)
{
    return save(fileName, [&] { return kit::saveLines(path, lines); });
}

bool DataFiles::save(const QString &fileName, const std::function<kit::SaveResult()> &write)
{
    // When the folder cannot be made, write() is not called and the folder's failure is reported
    // as this file's failure.
    kit::SaveResult result = makeFolderAgain();
    if (result.ok)
        result = write();
    return report(fileName, result);
}

kit::SaveResult DataFiles::makeFolderAgain()
{
    // A user cleaning up may move the folder away while the program runs. The
    // platform makes it as at the launch; a file in its place stays.
    if (QFileInfo(folder_).isDir())
        return {};
    // Its return value is not used; the folder is checked again on disk.
    platform_.preferencesFolder();
    if (QFileInfo(folder_).isDir())
        return {};
    const QString why = platform_.preferencesFolderError();
    return {false, why.isEmpty() ? QStringLiteral("%1 could not be made").arg(folder_) : why, true};
}

bool DataFiles::report(const QString &fileName, const kit::SaveResult &result)
{
    if (!result.ok)
        tellUnsaved((result.noFileBefore
                         ? QStringLiteral("Vellary could not save \"%1\": %2. The file was not created.")
                         : QStringLiteral("Vellary could not save \"%1\": %2. The file keeps its previous content."))
                        .arg(fileName, result.error));
    return result.ok;
}

void DataFiles::tellNotSaved(const QString &fileName)
{
    tellUnsaved(QStringLiteral("Vellary did not save \"%1\": the file could not be read, and saving would replace it.")
                    .arg(fileName));
}

void DataFiles::tellUnsaved(const QString &why)
{
    // Nobody answers a message box now; the flag lets the program end with status 1.
    if (sessionEnding_) {
        unsavedAtSessionEnd_ = true;
        platform_.debugLog(why);
    } else {
        platform_.messageBox(why);
    }
}

} // namespace vellary
