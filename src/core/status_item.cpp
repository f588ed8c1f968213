/*
 * Runs the status menu's commands against the shared app state. The status item's own actions only
 * log, and each menu item maps its tag to one command. Start and Stop Clock form a pair: Start
 * appends a row holding only a start stamp and sets Timer4 to repeating, and Stop checks Timer4
 * before it closes that row and recomputes the total. Each command that changes the log saves it
 * at once.
 */
#include "status_item.h"

#include "app.h"
#include "break_overlay.h"
#include "log.h"
#include "text.h"
#include "timestamp.h"
#include "window1.h"

namespace vellary {

// Both actions of the status item only write a debug line, and the commands run from the menu
// items.
void StatusItem::DoubleAction() { app_.platform().debugLog(QStringLiteral("Statusitem.DoubleAction")); }

void StatusItem::Action() { app_.platform().debugLog(QStringLiteral("Statusitem.Action")); }

void StatusCommandItem::Action()
{
    // Tags 1 to 6 pick the six commands in their declared order, and any other tag does nothing.
    switch (tag) {
    case 1:
        StatusCommands::ThankYou(app_);
        break;
    case 2:
        StatusCommands::StartClock(app_);
        break;
    case 3:
        StatusCommands::StopClock(app_);
        break;
    case 4:
        StatusCommands::PostponeBreak(app_);
        break;
    case 5:
        StatusCommands::TimeAndSettings(app_);
        break;
    case 6:
        StatusCommands::ShowLog(app_);
        break;
    default:
        break;
    }
}

namespace StatusCommands {

namespace {

void showNotice(App &app, const QString &text)
{
    Module1 &m = app.module1();
    m.TheText = text;
    m.w->Show();
    m.w->drawwindow();
}

// The row that Stop Clock closes: the clock's own row, the row added last
// (at launch the last row loaded), wherever the user dragged it, as long as it
// is still open. Once the user has typed minutes into it, it is closed
// already and no row is touched: a closed row is never overwritten.
int openRowToClose(const kit::ListBox &list)
{
    // The row is checked against the list's bounds before its cells are read, so an index of -1 or
    // one past the end yields -1.
    const int row = list.lastIndex();
    if (row >= 0 && row < list.listCount() && Log::isOpenRow(list.cell(row, 0), list.cell(row, 1), list.cell(row, 2)))
        return row;
    return -1;
}

} // namespace

void ThankYou(App &app)
{
    // Clearing the text also ends the "Time for a Break!" state that PostponeBreak looks for.
    Module1 &m = app.module1();
    m.w->Hide();
    m.TheText.clear();
}

void StartClock(App &app)
{
    Module1 &m = app.module1();
    // Only a stopped clock starts, so pressing Start while it runs does nothing.
    if (!kit::sameText(m.StatusString2, QStringLiteral("Stopped")))
        return;
    showNotice(app, QStringLiteral("Starting Time Clock"));
    m.setStatus(QStringLiteral("Running"));
    Window1 &w = app.window1();
    w.Alert->setText(QStringLiteral("Running"));
    w.refresh();
    // The break timer runs only when breaks are on, and Timer4 set to repeating is the mark that
    // StopClock checks.
    if (app.prefModule().useBreak())
        w.Timer1->setMode(kit::Timer::Mode::Once);
    w.Timer2->setMode(kit::Timer::Mode::Off);
    w.Timer3->setMode(kit::Timer::Mode::Once);
    w.Timer4->setMode(kit::Timer::Mode::Repeating);
    w.Pulse->setMode(kit::Timer::Mode::Repeating);
    // The new row holds only the start stamp; StopClock later fills in its stop stamp and minutes.
    const QString stamp = TimeStamp(app.platform().now());
    app.log().MyLog->addRow(stamp);
    m.saveLog();
}

void StopClock(App &app)
{
    Window1 &w = app.window1();
    // Timer4 repeating means the clock runs, as StartClock sets it; otherwise Stop does nothing at
    // all.
    if (w.Timer4->mode() != kit::Timer::Mode::Repeating)
        return;
    Module1 &m = app.module1();
    showNotice(app, QStringLiteral("Stopping Time Clock"));
    w.Alert->setText(QString());
    w.refresh();
    m.setStatus(QStringLiteral("Stopped"));
    w.Timer1->setMode(kit::Timer::Mode::Off);
    w.Timer2->setMode(kit::Timer::Mode::Off);
    w.Timer3->setMode(kit::Timer::Mode::Once);
    w.Timer4->setMode(kit::Timer::Mode::Off);
    w.Pulse->setMode(kit::Timer::Mode::Off);

    Log &log = app.log();
    kit::ListBox &list = *log.MyLog;
    const int row = openRowToClose(list);
    // Only an open row gets the stop stamp and its minutes, both counted from the same now; 0
    // minutes is written as "< 1".
    if (row >= 0) {
        const QDateTime now = app.platform().now();
        list.setCell(row, 1, TimeStamp(now));
        list.setCell(row, 2, minutesText(elapsedMinutes(list.cell(row, 0), now)));
    }

    PrefModule &prefs = app.prefModule();
    // The total is summed over every row after the close and shown in both windows as remainder
    // and quotient by 60, so 130 minutes shows 2 hours and 10.
    prefs.setMyMinutes(log.totalOfRows(list.listCount()));
    const QString minutes = QString::number(kit::remainder60(prefs.myMinutes()));
    log.Minutes->setText(minutes);
    w.Minutes->setText(minutes);
    m.MyHours = kit::hoursOf(prefs.myMinutes());
    log.Hours->setText(QString::number(m.MyHours));
    w.Hours->setText(QString::number(m.MyHours));
    m.saveLog();
}

void PostponeBreak(App &app)
{
    Module1 &m = app.module1();
    // Postpone acts only while breaks are on and the break notice is up, and showing "Postponing
    // Break" replaces that text, so a second press does nothing until the notice comes back.
    if (!app.prefModule().useBreak() || !kit::sameText(m.TheText, QStringLiteral("Time for a Break!")))
        return;
    showNotice(app, QStringLiteral("Postponing Break"));
    Window1 &w = app.window1();
    w.Timer3->setMode(kit::Timer::Mode::Once);
    w.Timer2->setMode(kit::Timer::Mode::Once);
    // The sound plays only when the app has one.
    if (kit::Sound *laser = app.Laser())
        laser->play();
}

void TimeAndSettings(App &app)
{
    app.module1().w->Hide();
    app.window1().show();
}

void ShowLog(App &app)
{
    Module1 &m = app.module1();
    // Without a chosen project, the log stays hidden and the user is told why.
    if (m.MyProject.isEmpty()) {
        app.platform().messageBox(QStringLiteral("First, choose a project!"));
        return;
    }
    Log &log = app.log();
    // The log is placed before it shows, then scrolled, and focus goes to LogMonDayYr.
    log.setTop(Log::ShownTop);
    log.placeOnScreen();
    log.show();
    m.LogScroll();
    log.LogMonDayYr->setFocus();
}

} // namespace StatusCommands
} // namespace vellary
