#include "log_window.h"

#include "platform.h"
#include "print_dialog.h"
#include "printing.h"
#include "text.h"

namespace vellary {

using kit::Font;

namespace {

// How many rows the log list shows at once as it is laid out, 371 pixels
// of rows in the desktop's default font; until its view has measured them.
constexpr int LogRowsInLayout = 23;

} // namespace

LogWindow::LogWindow(Core &core, kit::MenuBar &menuBar, Links links)
    : kit::Window(core.platform(), QStringLiteral("Vellary Log"), 700, 520, {false, false, false, false}), core_(core),
      menuBar_(menuBar), links_(std::move(links)), rows_(core.projectLog())
{
    core_.projectLog().addObserver(*this);
}

LogWindow::~LogWindow()
{
    core_.projectLog().removeObserver(*this);
    core_.runningTime().observers().remove(runningTimeObserver_);
}

void LogWindow::layout() { setMenuBar(&menuBar_); }

void LogWindow::createControls()
{
    using A = kit::Align;
    auto label = [this](const char *name, int l, int t, int w, const char *text, kit::Font font, A align) {
        return &addLabel(QString::fromLatin1(name), {l, t, w, 20}, QString::fromLatin1(text),
                         {font, true, align, QStringLiteral("#000000")});
    };
    auto field = [this](const char *name, int l, int t, int w, const char *text, bool bold, A align, int tab) {
        return &addTextField(QString::fromLatin1(name), {l, t, w, 22}, QString::fromLatin1(text),
                             {Font::Form, bold, align, QStringLiteral("#000000")}, tab);
    };
    auto button = [this](const char *name, int l, int t, int w, const char *caption, int tab) {
        return &addPushButton(QString::fromLatin1(name), {l, t, w, 20}, QString::fromLatin1(caption),
                              {Font::Body, true, A::Center, QStringLiteral("#000000")}, tab);
    };

    logList = &add<kit::ListBox>(QStringLiteral("logList"), rows_);
    logList->setGeometry(20, 45, 660, 371);
    logList->setTabIndex(0);
    logList->columnWidths = QStringLiteral("21%, 21%, 10%, 48%");
    label("startTitle", 23, 23, 131, "Start (M/D/YY)", Font::Form, A::Center);
    clearLogButton = button("clearLogButton", 337, 429, 100, "Clear Log", 1);
    clearLogButton->onAction = [this] { clearLog(); };
    label("stopTitle", 162, 23, 130, "Stop (M/D/YY)", Font::Form, A::Center);
    minutesTitle = label("minutesTitle", 298, 23, 63, "Minutes", Font::Form, A::Center);
    label("notesTitle", 365, 23, 306, "Notes (no Tabs allowed)", Font::Form, A::Center);
    runningHours = field("runningHours", 127, 428, 42, "0", true, A::Center, 2);
    runningHours->setReadOnly(true);
    runningMinutes = field("runningMinutes", 181, 428, 33, "0", true, A::Center, 3);
    runningMinutes->setReadOnly(true);
    RunningTime &time = core_.runningTime();
    runningTimeObserver_ = time.observers().add([this] { showRunningTime(); });
    label("timeSeparator", 169, 428, 13, ":", Font::Body, A::Center);
    label("timeTitle", 20, 429, 103, "Time (Hr : Min):", Font::Form, A::Right);
    entryDate = field("entryDate", 20, 478, 73, "", false, A::Center, 4);
    entryHours = field("entryHours", 107, 478, 60, "", false, A::Center, 5);
    entryHours->setDigitsOnly(true);
    entryHours->setMaxLength(3);
    entryMinutes = field("entryMinutes", 182, 478, 60, "", false, A::Center, 6);
    entryMinutes->setDigitsOnly(true);
    entryMinutes->setMaxLength(3);
    addRowButton = button("addRowButton", 600, 479, 80, "Add", 7);
    addRowButton->onAction = [this] { addRow(); };
    label("entryDateTitle", 20, 456, 73, "(M/D/YY)", Font::Form, A::Center);
    label("entryMinutesTitle", 182, 456, 60, "Minutes", Font::Form, A::Center);
    label("entryNoteTitle", 254, 456, 328, "Note (no Tabs allowed)", Font::Form, A::Center);
    deleteRowButton = button("deleteRowButton", 580, 428, 100, "Delete Row", 8);
    deleteRowButton->onAction = [this] { deleteRow(); };
    label("entryHoursTitle", 107, 456, 58, "Hours", Font::Form, A::Center);
    entryNote = field("entryNote", 259, 478, 323, "", false, A::Left, 9);
    entryNote->setMaxLength(NoteLength);
    entryNote->onTextChange = [this] { entryNoteChanged(); };
    hideLogButton = button("hideLogButton", 459, 429, 100, "Hide Log", 10);
    hideLogButton->onAction = [this] { hideLog(); };
}

void LogWindow::addMenuHandlers()
{
    bindMenuHandler(QStringLiteral("printLog"), [this] { return printLog(); });
}

// Prints the log on landscape pages: a header with the project and its
// running time, underlined column titles, and as many rows as a page holds.
// True when nothing is printed (the user cancels the print dialog, or
// printing is not available), false once printed.
bool LogWindow::printLog()
{
    const std::unique_ptr<kit::PageGraphics> g = startPrinting(platform(), true);
    if (!g)
        return true;
    g->setTextFont(kit::PrintFont::Log);
    g->setTextSize(10);
    g->setForeColor({0, 0, 0});
    const int h = g->textHeight();
    // A page holds rows at j = 0 .. c.
    const int c = h > 0 ? 450 / h : 450;
    const QString notesTitle = QStringLiteral("Notes") + QString(129, QLatin1Char(' '));
    const ProjectLog &log = core_.projectLog();
    const RunningTime &time = core_.runningTime();
    int r = 0;
    int j = 0;
    for (;;) {
        g->setBold(true);
        g->drawString(core_.projectList().currentProject() + QStringLiteral(" Vellary Log"), 25, 40);
        g->drawString(QStringLiteral("Running Time (Hours : Minutes) ") + time.hours() + QStringLiteral(" : ") +
                          time.minutes(),
                      295, 40);
        g->setBold(false);
        g->setUnderline(true);
        g->drawString(QStringLiteral("Start (M/D/Y)"), 25, 60);
        g->drawString(QStringLiteral("Stop (M/D/Y)"), 135, 60);
        g->drawString(QStringLiteral("Minutes"), 245, 60);
        g->drawString(notesTitle, 295, 60);
        g->setUnderline(false);
        bool pageFull = false;
        while (r < log.rowCount()) {
            const double y = 80 + j * h;
            g->drawString(log.start(r), 25, y);
            g->drawString(log.stop(r), 135, y);
            g->drawString(log.minutes(r), 255, y);
            g->drawString(log.note(r), 295, y);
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

void LogWindow::open()
{
    setTitle(core_.projectList().currentProject() + QStringLiteral(" Vellary Log"));
    showRunningTime();
    scrollToEnd();
}

void LogWindow::showRunningTime()
{
    const RunningTime &time = core_.runningTime();
    runningMinutes->setText(time.minutes());
    runningHours->setText(time.hours());
}

void LogWindow::logChanged(const ProjectLog::Change &change)
{
    if (change.kind != ProjectLog::Change::Kind::Loaded || !logList)
        return;
    if (change.kept) {
        // What a fresh load would change besides the rows is done all the
        // same.
        logList->setListIndex(-1);
        logList->setScrollPosition(0);
    }
    // The entry row for rows added by hand is emptied once a log is read.
    if (change.read)
        for (kit::TextField *field : {entryDate, entryHours, entryMinutes, entryNote})
            field->setText(QString());
    scrollToEnd();
}

void LogWindow::scrollToEnd()
{
    // A log of more rows than the list shows has a scroll bar: it shows its
    // last rows, and the "Minutes" title moves with the narrower columns.
    // Where the desktop's font makes the rows taller or shorter, the list's
    // view has measured how many it shows.
    const int shown = logList->rowsInView() > 0 ? logList->rowsInView() : LogRowsInLayout;
    const int n = logList->listCount();
    if (n > shown) {
        logList->setScrollPosition(n);
        minutesTitle->setLeft(280);
    } else {
        minutesTitle->setLeft(287);
    }
    refresh();
}

} // namespace vellary
