// Editing the log: cells in place, rows added by hand, deleting a row,
// clearing the log, and putting the window away.

#include "log_window.h"
#include "text.h"

namespace vellary {

// Accepts M/D/YY when each part's leading number is in range: month 1 to 12, day 1 to 31, year 0
// to 99. Without a second slash the day is empty and reads 0, so "3/7" fails. The returned text is
// normalised: "03/07/5" gives "3/7/05".
ManualDate checkManualDate(const QString &q)
{
    const qsizetype p1 = q.indexOf(QLatin1Char('/'));
    if (p1 < 0)
        return {};
    QString month = q.left(p1);
    const double monthValue = kit::numberValue(month);
    if (monthValue < 1 || monthValue > 12)
        return {};
    const QString rest = q.mid(p1 + 1);
    const qsizetype p2 = rest.indexOf(QLatin1Char('/'));
    QString day = p2 < 0 ? QString() : rest.left(p2);
    const double dayValue = kit::numberValue(day);
    if (dayValue < 1 || dayValue > 31)
        return {};
    QString year = p2 < 0 ? QString() : rest.mid(p2 + 1);
    const double yearValue = kit::numberValue(year);
    if (yearValue < 0 || yearValue > 99)
        return {};
    // Only a two-character part whose value is below 10 loses its first character: "07" becomes
    // "7", while "7" and "12" stay.
    if (month.size() == 2 && monthValue < 10)
        month = month.mid(1);
    if (day.size() == 2 && dayValue < 10)
        day = day.mid(1);
    if (year.size() == 1)
        year.prepend(QLatin1Char('0'));
    return {true, month + QLatin1Char('/') + day + QLatin1Char('/') + year};
}

void LogWindow::addRow()
{
    kit::Platform &ui = platform();
    // Rows are added by hand only while the clock is stopped; the message says so and nothing
    // changes.
    if (core_.clock().running()) {
        ui.messageBox(
            QStringLiteral("First, you must Stop the Clock!  You can Start the Clock again after you add the row."));
        return;
    }
    if (entryDate->text().isEmpty()) {
        ui.messageBox(QStringLiteral("First, enter M/D/YY"));
        entryDate->setFocus();
        return;
    }
    const ManualDate date = checkManualDate(entryDate->text());
    if (!date.ok) {
        ui.messageBox(QStringLiteral("Enter the date in the form of M/D/YY"));
        // A date that fails the check is emptied so that the user types it again.
        entryDate->setText(QString());
        entryDate->setFocus();
        return;
    }
    // The field is rewritten in its normalised form, which is the text addManualRow then stores.
    entryDate->setText(date.normalised);
    if (entryHours->text().isEmpty()) {
        ui.messageBox(QStringLiteral("First, enter Hours"));
        entryHours->setFocus();
        return;
    }
    if (entryMinutes->text().isEmpty()) {
        ui.messageBox(QStringLiteral("First, enter Minutes"));
        entryMinutes->setFocus();
        return;
    }
    if (entryNote->text().isEmpty()) {
        ui.messageBox(QStringLiteral("First, enter Note"));
        entryNote->setFocus();
        return;
    }
    // Hours times 60 plus minutes, computed in 64 bits and saturated: 2 hours and 75 minutes give
    // 195, and minutes above 59 are kept as typed.
    const std::int64_t minutes =
        std::int64_t(kit::intValue(entryHours->text())) * 60 + kit::intValue(entryMinutes->text());
    ProjectLog &log = core_.projectLog();
    log.addManualRow(entryDate->text(), QString::number(kit::saturate(minutes)), entryNote->text());
    // The log is scrolled to its new last row before the entry fields are emptied and the focus
    // goes back to the date for the next row.
    scrollToEnd();
    entryDate->setText(QString());
    entryHours->setText(QString());
    entryMinutes->setText(QString());
    entryNote->setText(QString());
    entryDate->setFocus();
}

void LogWindow::deleteRow()
{
    kit::Platform &ui = platform();
    if (core_.clock().running()) {
        ui.messageBox(
            QStringLiteral("First, you must Stop the Clock!  You can Start the Clock again after you delete the row."));
        return;
    }
    // A negative index means no row is selected.
    const int row = logList->listIndex();
    if (row < 0) {
        ui.messageBox(QStringLiteral("First, select a row!"));
        return;
    }
    if (ui.askYesNo(QStringLiteral("OK to delete the row?")) != kit::Platform::Answer::Yes)
        return;
    // Only the selected row is deleted, and only after a Yes.
    core_.projectLog().deleteRow(row);
}

void LogWindow::clearLog()
{
    kit::Platform &ui = platform();
    if (core_.clock().running()) {
        ui.messageBox(QStringLiteral("You must first stop the clock!"));
        return;
    }
    if (ui.askYesNo(QStringLiteral("OK to clear the log?")) != kit::Platform::Answer::Yes)
        return;
    // The settings are saved only when clear() returns true.
    if (core_.projectLog().clear())
        links_.saveSettings();
}

// The Add button is the default, so Return adds the row, once a note is typed. It stops being the
// default when the note is emptied.
void LogWindow::entryNoteChanged() { addRowButton->setDefault(!entryNote->text().isEmpty()); }

void LogWindow::hideLog()
{
    // The window is moved to ParkedTop rather than closed, and its entry row is emptied, before
    // the control panel is shown.
    setTop(ParkedTop);
    entryDate->setText(QString());
    entryHours->setText(QString());
    entryMinutes->setText(QString());
    entryNote->setText(QString());
    links_.showControlPanel();
}

} // namespace vellary
