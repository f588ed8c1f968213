/*
 * Reads and writes the preferences file into PrefModule's public fields. extractDirectives appends
 * "#Key value" lines to gDirectives, and loadPrefs maps the known keys onto the fields and hands
 * the current project to module1. savePrefs writes every field back, taking the project and the
 * window place live from window1. A file that exists but cannot be read brings in fixed defaults
 * and blocks every later save.
 */
#include "prefs.h"

#include "app.h"
#include "savefile.h"
#include "text.h"
#include "window1.h"

#include <QFileInfo>

namespace vellary {

bool PrefModule::extractDirectives(const QString &path)
{
    if (path.isEmpty())
        return false;
    const kit::ReadResult file = kit::readLines(path);
    if (!file.ok)
        return false;
    // Reading ends, still successful, at the first empty line or at a line starting with neither '
    // (a skipped comment) nor #. For example, "#UseBreak True" yields "usebreak" and "True".
    for (const QString &line : file.lines) {
        if (line.isEmpty())
            return true;
        const QChar firstChar = line.at(0);
        if (firstChar == QLatin1Char('\''))
            continue;
        if (firstChar != QLatin1Char('#'))
            return true;
        const qsizetype blank = line.indexOf(QLatin1Char(' '));
        if (blank < 0)
            continue;
        gDirectives.push_back({line.mid(1, blank - 1).toLower(), line.mid(blank + 1)});
    }
    return true;
}

void PrefModule::loadPrefs()
{
    const QString path = app_.dataFilePath(fileName());
    if (extractDirectives(path)) {
        // The loop starts at 1 to pass over the empty entry gDirectives is built with. A key
        // repeated in the file takes its last value.
        for (size_t i = 1; i < gDirectives.size(); ++i) {
            const directiveClass &d = gDirectives[i];
            if (kit::sameText(d.name, QStringLiteral("Window1Position"))) {
                const QStringList parts = d.text.split(QLatin1Char(','));
                Window1Top = kit::intValue(parts.value(0));
                Window1Left = kit::intValue(parts.value(1));
            } else if (kit::sameText(d.name, QStringLiteral("TimeBetweenBreaks"))) {
                TimeBetweenBreaks = kit::intValue(d.text);
            } else if (kit::sameText(d.name, QStringLiteral("HoldOffTime"))) {
                HoldOffTime = kit::intValue(d.text);
            } else if (kit::sameText(d.name, QStringLiteral("MyMinutes"))) {
                MyMinutes = kit::intValue(d.text);
            } else if (kit::sameText(d.name, QStringLiteral("ShrinkWindow"))) {
                // The two switches keep their raw text, which is written back exactly as read.
                ShrinkWindow = d.text;
            } else if (kit::sameText(d.name, QStringLiteral("MyProject"))) {
                app_.module1().takeCurrentProject(d.text);
            } else if (kit::sameText(d.name, QStringLiteral("UseBreak"))) {
                UseBreak = d.text;
            }
        }
        return;
    }
    unreadable_ = !path.isEmpty() && QFileInfo::exists(path);
    Window1Top = 150;
    Window1Left = 150;
    TimeBetweenBreaks = 45;
    HoldOffTime = 5;
    MyMinutes = 0;
    ShrinkWindow = QStringLiteral("False");
    app_.module1().MyProject.clear();
    UseBreak = QStringLiteral("True");
}

void PrefModule::savePrefs()
{
    Window1 &w = app_.window1();
    // An exact listed match is kept as is; otherwise the first name matching in letter case only
    // gives its listed spelling, and an unlisted name stays as typed.
    const QString project = w.listedSpelling(w.ComboBox1->text());
    const QString path = app_.dataFilePath(fileName());
    if (path.isEmpty())
        return;
    if (project.isEmpty())
        MyMinutes = 0;
    if (unreadable_) {
        app_.tellNotSaved(fileName());
        return;
    }
    // A line break in a stored text would start a line the reader takes for
    // the end of the file.
    auto oneLine = [](QString s) {
        s.replace(QLatin1Char('\n'), QLatin1Char(' '));
        s.replace(QLatin1Char('\r'), QLatin1Char(' '));
        return s;
    };
    const QStringList lines{
        QStringLiteral("#Window1Position %1,%2").arg(w.top()).arg(w.left()),
        QStringLiteral("#TimeBetweenBreaks %1").arg(TimeBetweenBreaks),
        QStringLiteral("#HoldOffTime %1").arg(HoldOffTime),
        QStringLiteral("#MyMinutes %1").arg(MyMinutes),
        QStringLiteral("#ShrinkWindow ") + oneLine(ShrinkWindow),
        QStringLiteral("#MyProject ") + oneLine(project),
        QStringLiteral("#UseBreak ") + oneLine(UseBreak),
    };
    app_.save(fileName(), path, lines);
}

} // namespace vellary
