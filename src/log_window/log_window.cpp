#include "log_window.h"

#include "platform.h"
#include "print_dialog.h"
#include "printing.h"
#include "text.h"

namespace vellary {

using kit::HelveticaNeue;
using kit::SystemFont;

LogWindow::LogWindow(Core &core, kit::MenuBar &menuBar, Links links)
    : kit::Window(core.platform(), QStringLiteral("Vellary Log"), 700, 520, {false, false, false, false}), core_(core),
      menuBar_(menuBar), links_(std::move(links))
{}

LogWindow::~LogWindow()
{
    if (Hours)
        core_.runningTime().removeFields(*Hours);
}

void LogWindow::Layout() { setMenuBar(&menuBar_); }

LogControls LogWindow::logControls()
{
    return {*this, *logList, *StaticText7, {LogMonDayYr, LogHours, LogMinutes, LogNotes}};
}

void LogWindow::CreateControls()
{
    using A = kit::Align;
    auto label = [this](const char *name, int l, int t, int w, const char *text, const QString &font, A align) {
        return &addLabel(QString::fromLatin1(name), {l, t, w, 20}, QString::fromLatin1(text),
                         {font, true, align, QStringLiteral("#000000")});
    };
    auto field = [this](const char *name, int l, int t, int w, const char *text, bool bold, A align, int tab) {
        return &addTextField(QString::fromLatin1(name), {l, t, w, 22}, QString::fromLatin1(text),
                             {HelveticaNeue, bold, align, QStringLiteral("#000000")}, tab);
    };
    auto button = [this](const char *name, int l, int t, int w, const char *caption, int tab) {
        return &addPushButton(QString::fromLatin1(name), {l, t, w, 20}, QString::fromLatin1(caption),
                              {SystemFont, true, A::Center, QStringLiteral("#000000")}, tab);
    };

    logList = &add<kit::ListBox>(QStringLiteral("logList"), 4);
    logList->control().setGeometry(20, 45, 660, 371);
    logList->control().setTabIndex(0);
    logList->columnWidths = QStringLiteral("21%, 21%, 10%, 48%");
    logList->onKeyDown = [this](const QString &key) { return logList_KeyDown(key); };
    logList->control().onOpen = [this] { logList_Open(); };
    logList->onCellTextChange = [this](int row, int column) { logList_CellTextChange(row, column); };
    StaticText5 = label("StaticText5", 23, 23, 131, "Start (M/D/YY)", HelveticaNeue, A::Center);
    ClearLog = button("ClearLog", 337, 429, 100, "Clear Log", 1);
    ClearLog->onAction = [this] { ClearLog_Action(); };
    StaticText6 = label("StaticText6", 162, 23, 130, "Stop (M/D/YY)", HelveticaNeue, A::Center);
    StaticText7 = label("StaticText7", 298, 23, 63, "Minutes", HelveticaNeue, A::Center);
    StaticText8 = label("StaticText8", 365, 23, 306, "Notes (no Tabs allowed)", HelveticaNeue, A::Center);
    Hours = field("Hours", 127, 428, 42, "0", true, A::Center, 2);
    Hours->setReadOnly(true);
    Hours->setFocusRing(false);
    Minutes = field("Minutes", 181, 428, 33, "0", true, A::Center, 3);
    Minutes->setReadOnly(true);
    Minutes->setFocusRing(false);
    core_.runningTime().addFields(*Hours, *Minutes);
    StaticText1 = label("StaticText1", 169, 428, 13, ":", SystemFont, A::Center);
    StaticText9 = label("StaticText9", 20, 429, 103, "Time (Hr : Min):", HelveticaNeue, A::Right);
    LogMonDayYr = field("LogMonDayYr", 20, 478, 73, "", false, A::Center, 4);
    LogHours = field("LogHours", 107, 478, 60, "", false, A::Center, 5);
    LogHours->setDigitsOnly(true);
    LogHours->setMaxLength(3);
    LogMinutes = field("LogMinutes", 182, 478, 60, "", false, A::Center, 6);
    LogMinutes->setDigitsOnly(true);
    LogMinutes->setMaxLength(3);
    AddRow = button("AddRow", 600, 479, 80, "Add", 7);
    AddRow->onAction = [this] { AddRow_Action(); };
    StaticText10 = label("StaticText10", 20, 456, 73, "(M/D/YY)", HelveticaNeue, A::Center);
    StaticText11 = label("StaticText11", 182, 456, 60, "Minutes", HelveticaNeue, A::Center);
    StaticText12 = label("StaticText12", 254, 456, 328, "Note (no Tabs allowed)", HelveticaNeue, A::Center);
    DeleteRow = button("DeleteRow", 580, 428, 100, "Delete Row", 8);
    DeleteRow->onAction = [this] { DeleteRow_Action(); };
    StaticText13 = label("StaticText13", 107, 456, 58, "Hours", HelveticaNeue, A::Center);
    LogNotes = field("LogNotes", 259, 478, 323, "", false, A::Left, 9);
    LogNotes->setMaxLength(NoteLength);
    LogNotes->onTextChange = [this] { LogNotes_TextChange(); };
    HideLog = button("HideLog", 459, 429, 100, "Hide Log", 10);
    HideLog->onAction = [this] { HideLog_Action(); };
}

void LogWindow::AddMenuHandlers()
{
    bindMenuHandler(QStringLiteral("FilePrint"), [this] { return _FilePrint_Action(); });
}

// Prints the log on landscape pages: a header with the project and its
// running time, underlined column titles, and as many rows as a page holds.
// True when nothing is printed (the user cancels the print dialog, or
// printing is not available), false once printed.
bool LogWindow::_FilePrint_Action()
{
    const std::unique_ptr<kit::PageGraphics> g = startPrinting(platform(), true);
    if (!g)
        return true;
    g->setTextFont(QStringLiteral("Geneva"));
    g->setTextSize(10);
    g->setForeColor({0, 0, 0});
    const int h = g->textHeight();
    // A page holds rows at j = 0 .. c.
    const int c = h > 0 ? 450 / h : 450;
    const QString notesTitle = QStringLiteral("Notes") + QString(129, QLatin1Char(' '));
    int r = 0;
    int j = 0;
    for (;;) {
        g->setBold(true);
        g->drawString(core_.module1().myProject() + QStringLiteral(" Vellary Log"), 25, 40);
        g->drawString(QStringLiteral("Running Time (Hours : Minutes) ") + Hours->text() + QStringLiteral(" : ") +
                          Minutes->text(),
                      295, 40);
        g->setBold(false);
        g->setUnderline(true);
        g->drawString(QStringLiteral("Start (M/D/Y)"), 25, 60);
        g->drawString(QStringLiteral("Stop (M/D/Y)"), 135, 60);
        g->drawString(QStringLiteral("Minutes"), 245, 60);
        g->drawString(notesTitle, 295, 60);
        g->setUnderline(false);
        bool pageFull = false;
        while (r < logList->listCount()) {
            const double y = 80 + j * h;
            g->drawString(logList->cell(r, 0), 25, y);
            g->drawString(logList->cell(r, 1), 135, y);
            g->drawString(logList->cell(r, 2), 255, y);
            g->drawString(logList->cell(r, 3), 295, y);
            ++r;
            if (++j > c) {
                // A full page is ended at once, so rows that fill the last
                // page exactly are followed by a page with only the header.
                g->nextPage();
                j = 0;
                pageFull = true;
                break;
            }
        }
        if (!pageFull)
            return false;
    }
}

void LogWindow::logList_Open()
{
    logList->setColumnAlignment(2, kit::Align::Center);
    logList->setColumnEditable(2, true);
    logList->setColumnEditable(3, true);
    core_.module1().getLog(logControls());
}

void LogWindow::Open()
{
    setTitle(core_.module1().myProject() + QStringLiteral(" Vellary Log"));
    restoreClockState();
}

bool LogWindow::isOpenRow(const QString &start, const QString &stop, const QString &minutes)
{
    return !start.isEmpty() && stop.isEmpty() && minutes.isEmpty();
}

std::int32_t LogWindow::totalOfRows(int rows) const
{
    std::int32_t total = 0;
    logList->forEachNumber(2, rows, [&total](double minutes) { total = kit::wholePart(double(total) + minutes); });
    return total;
}

void LogWindow::restoreClockState()
{
    // The clock's timers and label are the control panel's: it is made
    // first when it is not there yet.
    links_.controlPanel();
    const int n = logList->listCount();
    if (n >= 1 && isOpenRow(logList->cell(n - 1, 0), logList->cell(n - 1, 1), logList->cell(n - 1, 2)))
        core_.clock().start();
    else
        core_.clock().foundStopped();
    PrefModule &prefs = core_.prefModule();
    prefs.setMyMinutes(totalOfRows(logList->listCount()));
    core_.runningTime().show(prefs.myMinutes());
}

} // namespace vellary
