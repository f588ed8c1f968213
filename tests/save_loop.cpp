// A helper of the crash-safety test: an application on the headless platform
// that saves its three data files through the real code, over and over, until
// it is killed.
//
//   vellary_save_loop write <folder> a|b   writes state A or B once and exits
//   vellary_save_loop loop <folder>        launches on the folder, prints
//                                          "ready", then saves B, A, B, ...
//                                          for ever
//
// The two states differ in every file (and in the length of each), so that
// a file cut short or mixed from both can never pass for either.

#include "app.h"
#include "headless_platform.h"
#include "log_window.h"
#include "control_panel.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

constexpr int LogRows = 20000;

struct State
{
    int top, left;
    std::int32_t minutesBetweenBreaks, minutesToPostpone;
    bool settingsFolded, breaksOn;
    QStringList projects;
    std::vector<vellary::RowStore::Row> rows;
    std::int32_t total;
};

State makeState(bool b)
{
    State s{b ? 200 : 150,
            b ? 90 : 150,
            b ? 30 : 45,
            b ? 10 : 5,
            b,
            !b,
            b ? QStringList{"Report", "Beta", "Gamma"} : QStringList{"Report", "Alpha"},
            {},
            0};
    const int rows = b ? LogRows + 1 : LogRows;
    s.rows.reserve(size_t(rows));
    for (int i = 0; i < rows; ++i) {
        const int minutes = b ? 30 + i % 90 : 75 + i % 45;
        vellary::RowStore::Row row;
        row.cells = {QStringLiteral("%1/%2/13  9:05 AM").arg(1 + i % 12).arg(1 + i % 28),
                     QStringLiteral("%1/%2/13  10:20 AM").arg(1 + i % 12).arg(1 + i % 28), QString::number(minutes),
                     (b ? QStringLiteral("state B, row %1: review") : QStringLiteral("state A, row %1: draft")).arg(i)};
        if (i % 50 == 7)
            row.manual = true;
        s.rows.push_back(std::move(row));
        s.total += minutes;
    }
    return s;
}

// Puts the state into the settings, the control panel and the log list, and
// saves the log, the preferences and the project list, in that order.
void saveState(vellary::App &app, const State &s)
{
    vellary::ControlPanel &w = app.controlPanel();
    vellary::Preferences &prefs = app.preferences();
    vellary::ProjectList &projects = app.projectList();
    w.setTop(s.top);
    w.setLeft(s.left);
    prefs.setMinutesBetweenBreaks(s.minutesBetweenBreaks);
    prefs.setMinutesToPostpone(s.minutesToPostpone);
    prefs.setSettingsFolded(s.settingsFolded);
    prefs.setBreaksOn(s.breaksOn);
    projects.setCurrentProject(QStringLiteral("Report"));
    w.projectChooser->setText(projects.currentProject());
    vellary::ProjectLog &log = app.core().projectLog();
    log.setRows(s.rows);
    prefs.setProjectTotal(s.total);
    log.save();
    w.saveSettings();
    projects.save(s.projects);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication qapp(argc, argv);
    const QStringList args = qapp.arguments();
    const bool write = args.size() == 4 && args[1] == QLatin1String("write");
    const bool loop = args.size() == 3 && args[1] == QLatin1String("loop");
    if (!write && !loop) {
        std::fprintf(stderr, "usage: vellary_save_loop write <folder> a|b | loop <folder>\n");
        return 2;
    }
    headless::Platform platform;
    platform.setFolder(args[2]);
    vellary::App app(platform);
    app.launch();
    if (write) {
        saveState(app, makeState(args[3] == QLatin1String("b")));
        const QStringList failed = platform.messages.filter(QStringLiteral("could not save"));
        for (const QString &message : failed)
            std::fprintf(stderr, "%s\n", qPrintable(message));
        return failed.isEmpty() ? 0 : 1;
    }
    const State a = makeState(false);
    const State b = makeState(true);
    std::printf("ready\n");
    std::fflush(stdout);
    for (bool next = true;; next = !next)
        saveState(app, next ? b : a);
}
