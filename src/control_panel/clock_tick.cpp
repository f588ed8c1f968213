// The clock tick of the control panel: every six seconds while the clock
// runs, the running time with the open row's minutes so far.

#include "log_window.h"
#include "text.h"
#include "timestamp.h"
#include "control_panel.h"

namespace vellary {

void ControlPanel::Timer4_Action()
{
    LogWindow &log = links_.log();
    kit::ListBox &list = *log.logList;
    const int rows = list.listCount();
    if (rows == 0)
        return;
    const int last = rows - 1;
    PrefModule &prefs = core_.prefModule();
    if (LogWindow::isOpenRow(list.cell(last, 0), list.cell(last, 1), list.cell(last, 2))) {
        const std::int32_t m = elapsedMinutes(list.cell(last, 0), platform().now());
        const QString runningText = minutesText(m);
        const std::int32_t sum = log.totalOfRows(list.listCount() - 1);
        prefs.setMyMinutes(kit::wholePart(double(sum) + kit::numberValue(runningText)));
    }
    core_.runningTime().show(prefs.myMinutes());
}

} // namespace vellary
