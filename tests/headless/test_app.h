#pragma once
// A fresh application on the headless platform, for one test.

#include "app.h"
#include "headless_platform.h"
#include "prefs_text.h"
#include "log_window.h"
#include "control_panel.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <ostream>

// Texts in failure messages read as text, and bytes as text with the bytes
// outside printable ASCII escaped.
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QByteArray &bytes, std::ostream *os)
{
    static const char hex[] = "0123456789abcdef";
    *os << '"';
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\n')
            *os << "\\n";
        else if (c == '\t')
            *os << "\\t";
        else if (u < 32 || u > 126 || c == '\\' || c == '"')
            *os << "\\x" << hex[u >> 4] << hex[u & 15];
        else
            *os << c;
    }
    *os << '"';
}

namespace kit {
// A timer's mode reads as its name in failure messages.
inline void PrintTo(Timer::Mode mode, std::ostream *os)
{
    static const char *const names[] = {"Off", "Once", "Repeating"};
    *os << names[static_cast<int>(mode)];
}
} // namespace kit

namespace headless {

// The status menu's items, by their exact titles.
namespace menu {
inline const QString ThankYou = QStringLiteral("Thank You");
inline const QString Start = QStringLiteral("    Start Clock");
inline const QString Stop = QStringLiteral("    Stop Clock");
inline const QString Postpone = QStringLiteral("    Postpone Break");
inline const QString Settings = QStringLiteral("Time and Settings");
inline const QString ShowLog = QStringLiteral("Show Log");
} // namespace menu

struct TestApp
{
    explicit TestApp(const QDateTime &start = QDateTime(QDate(2013, 1, 5), QTime(9, 0, 0)))
        : platform(start), app(platform)
    {}

    // Writes a preferences file with these settings and a project list.
    void givenPrefs(const QByteArray &text) { platform.writeFile(QStringLiteral("vellary.txt"), text); }
    void givenProjects(const QByteArray &text) { platform.writeFile(QStringLiteral("vellaryprojects.txt"), text); }
    void givenLog(const QString &project, const QByteArray &text)
    {
        platform.writeFile(vellary::ProjectList::logFileName(project), text);
    }
    QByteArray logFile(const QString &project) const
    {
        return platform.readFile(vellary::ProjectList::logFileName(project));
    }

    // Preferences whose current project is "Report".
    void givenReportPrefs(const QByteArray &breaksOn = "True") { givenPrefs(PrefsText().breaksOn(breaksOn)); }

    // A launch with one current project, "Report", and its log.
    void launchWith(const QByteArray &log, const QByteArray &breaksOn = "True")
    {
        givenReportPrefs(breaksOn);
        givenProjects("Report\n");
        givenLog(QStringLiteral("Report"), log);
        app.launch();
    }

    void pick(const QString &title) { pickStatusMenu(*platform.statusItem, title); }
    // The current project's log, loaded and saved.
    void loadLog() { app.core().projectLog().load(); }
    void saveLog() { app.core().projectLog().save(); }
    vellary::ProjectLog &projectLog() { return app.core().projectLog(); }

    vellary::ControlPanel &panel() { return app.controlPanel(); }
    vellary::LogWindow &logWindow() { return app.logWindow(); }
    vellary::Clock &clock() { return app.clock(); }
    vellary::ProjectList &projects() { return app.projectList(); }
    vellary::Preferences &prefs() { return app.preferences(); }

    Platform platform;
    vellary::App app;
};

} // namespace headless
