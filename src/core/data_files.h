#pragma once
// Where the data files live and how their saves are told: the preferences
// folder, found once and made again by a save when it was removed while the
// program runs, and a message for a file that could not be written or was not
// saved over. While the session ends nobody answers a message box:
// what was not saved then goes to the debug log, and the program is to end
// with status 1.

#include "platform.h"
#include "savefile.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace vellary {

class DataFiles
{
public:
    explicit DataFiles(kit::Platform &platform) : platform_(platform) {}

    // The full path of a data file in the preferences folder, or empty when
    // the folder cannot be had (the user is told so once).
    QString path(const QString &fileName);
    // Writes a data file whole; on failure the old file stays (a file that was
    // not there is not made) and the user is told which file and why. Returns
    // whether it was written. The preferences folder, removed while the
    // program runs, is made again first, as the launch makes it; a folder
    // that cannot be made is told as the file's failure.
    bool save(const QString &fileName, const QString &path, const QStringList &lines);
    // The same for a file that write() saves in its own way (a log).
    bool save(const QString &fileName, const std::function<kit::SaveResult()> &write);
    // Tells the user that a data file that could not be read was not saved
    // over.
    void tellNotSaved(const QString &fileName);

    // From now on nobody answers: failures go to the debug log.
    void sessionEnds() { sessionEnding_ = true; }
    // Whether something could not be saved while the session ended.
    bool unsavedAtSessionEnd() const { return unsavedAtSessionEnd_; }
    void setUnsavedAtSessionEnd() { unsavedAtSessionEnd_ = true; }

private:
    // The preferences folder made again when it is no longer there.
    kit::SaveResult makeFolderAgain();
    bool report(const QString &fileName, const kit::SaveResult &result);
    void tellUnsaved(const QString &why);

    kit::Platform &platform_;
    bool folderChecked_ = false;
    QString folder_;
    bool sessionEnding_ = false;
    bool unsavedAtSessionEnd_ = false;
};

} // namespace vellary
