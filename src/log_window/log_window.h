#pragma once
// The log window: the current project's log as a four-column list, its
// total, and the entry row for rows added by hand. It is made once at launch
// and parked off-screen (top -1000) when not wanted.

#include "core.h"
#include "log_file.h"
#include "log_rows_model.h"
#include "window.h"

#include <functional>

namespace vellary {

class LogWindow : public kit::Window, private ProjectLog::Observer
{
public:
    // What the log window asks of the application: showing the control panel
    // (Hide Log brings it to the front), and saving the settings with what
    // the control panel shows.
    struct Links
    {
        std::function<void()> showControlPanel;
        std::function<void()> saveSettings;
    };
    // menuBar: the log window's menu bar, the one shared instance.
    LogWindow(Core &core, kit::MenuBar &menuBar, Links links);
    ~LogWindow() override;

    static constexpr int ParkedTop = -1000;
    static constexpr int ShownTop = 70;
    static constexpr int NoteLength = logFile::NoteLength;

    kit::ListBox *logList = nullptr;
    kit::PushButton *clearLogButton = nullptr;
    // The "Minutes" column title, moved to match the narrower columns of a
    // list with a scroll bar.
    kit::Label *minutesTitle = nullptr;
    kit::TextField *runningHours = nullptr;
    kit::TextField *runningMinutes = nullptr;
    kit::TextField *entryDate = nullptr;
    kit::TextField *entryHours = nullptr;
    kit::TextField *entryMinutes = nullptr;
    kit::PushButton *addRowButton = nullptr;
    kit::PushButton *deleteRowButton = nullptr;
    kit::TextField *entryNote = nullptr;
    kit::PushButton *hideLogButton = nullptr;

    // The running time as core shows it.
    void showRunningTime();
    void addRow();
    void deleteRow();
    void clearLog();
    void entryNoteChanged();
    void hideLog();
    bool printLog();

    // A long log shows its last rows, and the "Minutes" title moves to
    // match the narrower columns beside the scroll bar.
    void scrollToEnd();

protected:
    void layout() override;
    void createControls() override;
    void addMenuHandlers() override;
    // Shows the project's title and running time and the log's last rows.
    void open() override;

private:
    void logChanged(const ProjectLog::Change &change) override;

    Core &core_;
    int runningTimeObserver_ = 0;
    kit::MenuBar &menuBar_;
    Links links_;
    LogRowsModel rows_;
};

// The log window's menu bar: File ("Print Log") and Edit.
inline constexpr kit::MenuLine logWindowMenuDesign[] = {
    {kit::MenuLine::Kind::Menu, "fileMenu", "&File"},
    {kit::MenuLine::Kind::Item, "printLog", "Print Log", "Ctrl+P"},
    {kit::MenuLine::Kind::StandardEditMenu},
};

// The date typed for a row added by hand: whether it passes the M/D/YY test,
// and its normalised form (05/07/13 becomes 5/7/13, 12/25/3 becomes 12/25/03).
struct ManualDate
{
    bool ok = false;
    QString normalised;
};
ManualDate checkManualDate(const QString &q);

} // namespace vellary
