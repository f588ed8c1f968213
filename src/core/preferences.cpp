/*
 * Reads and writes the preferences file as lines of "#Key value" directives. readDirectives
 * collects the directives, and load maps the known keys onto the settings and hands the current
 * project to the project list. Fixed defaults are used only when the file cannot be read at all.
 * save rewrites the whole file from the settings, unless load found an existing file it could not
 * read.
 */
#include "preferences.h"

#include "data_files.h"
#include "project_list.h"
#include "savefile.h"
#include "text.h"

#include <QFileInfo>

namespace vellary {

Switch Switch::fromText(const QString &text)
{
    Switch s;
    s.on_ = kit::sameText(text, QStringLiteral("True"));
    s.text_ = text;
    return s;
}

void Switch::set(bool on)
{
    on_ = on;
    text_ = on ? QStringLiteral("True") : QStringLiteral("False");
}

bool Preferences::readDirectives(const QString &path)
{
    if (path.isEmpty())
        return false;
    const kit::ReadResult file = kit::readLines(path);
    if (!file.ok)
        return false;
    // Parsing stops, still successful, at the first empty line or at a line starting with neither
    // ' (a skipped comment) nor #. For example, "#HoldOffTime 5" yields the name "holdofftime" and
    // the text "5", and a # line with no blank is dropped.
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
        directives_.push_back({line.mid(1, blank - 1).toLower(), line.mid(blank + 1)});
    }
    return true;
}

void Preferences::load()
{
    const QString path = files_.path(fileName());
    // Keys match in any letter case, and a repeated key takes its last value. A readable file that
    // lacks a key leaves that setting at its member initializer, not at the fallback below.
    if (readDirectives(path)) {
        for (const Directive &d : directives_) {
            if (kit::sameText(d.name, QStringLiteral("Window1Position"))) {
                const QStringList parts = d.text.split(QLatin1Char(','));
                panelTop_ = kit::intValue(parts.value(0));
                panelLeft_ = kit::intValue(parts.value(1));
            } else if (kit::sameText(d.name, QStringLiteral("TimeBetweenBreaks"))) {
                minutesBetweenBreaks_ = kit::intValue(d.text);
            } else if (kit::sameText(d.name, QStringLiteral("HoldOffTime"))) {
                minutesToPostpone_ = kit::intValue(d.text);
            } else if (kit::sameText(d.name, QStringLiteral("MyMinutes"))) {
                projectTotal_ = kit::intValue(d.text);
            } else if (kit::sameText(d.name, QStringLiteral("ShrinkWindow"))) {
                settingsFolded_ = Switch::fromText(d.text);
            } else if (kit::sameText(d.name, QStringLiteral("MyProject"))) {
                // The project list checks the name and may refuse it; the preferences keep no copy
                // of it.
                projectList_.takeCurrentProject(d.text);
            } else if (kit::sameText(d.name, QStringLiteral("UseBreak"))) {
                breaksOn_ = Switch::fromText(d.text);
            }
        }
        return;
    }
    // Only an existing file that failed to read blocks later saves; a missing file or no settings
    // folder does not.
    unreadable_ = !path.isEmpty() && QFileInfo::exists(path);
    panelTop_ = 150;
    panelLeft_ = 150;
    minutesBetweenBreaks_ = 45;
    minutesToPostpone_ = 5;
    projectTotal_ = 0;
    settingsFolded_ = Switch(false);
    projectList_.setCurrentProject(QString());
    breaksOn_ = Switch(true);
}

void Preferences::save(const QString &project, std::int32_t panelTop, std::int32_t panelLeft)
{
    const QString path = files_.path(fileName());
    if (path.isEmpty())
        return;
    if (project.isEmpty())
        projectTotal_ = 0;
    // This is checked after the total is zeroed, so a refused save still leaves the total at 0
    // when there is no project.
    if (unreadable_) {
        files_.tellNotSaved(fileName());
        return;
    }
    // A line break in a stored text would start a line the reader takes for
    // the end of the file.
    auto oneLine = [](QString s) {
        s.replace(QLatin1Char('\n'), QLatin1Char(' '));
        s.replace(QLatin1Char('\r'), QLatin1Char(' '));
        return s;
    };
    // Every key is rewritten in this fixed order, and other directives or comment lines the file
    // held are not kept.
    const QStringList lines{
        QStringLiteral("#Window1Position %1,%2").arg(panelTop).arg(panelLeft),
        QStringLiteral("#TimeBetweenBreaks %1").arg(minutesBetweenBreaks_),
        QStringLiteral("#HoldOffTime %1").arg(minutesToPostpone_),
        QStringLiteral("#MyMinutes %1").arg(projectTotal_),
        QStringLiteral("#ShrinkWindow ") + oneLine(settingsFolded_.text()),
        QStringLiteral("#MyProject ") + oneLine(project),
        QStringLiteral("#UseBreak ") + oneLine(breaksOn_.text()),
    };
    files_.save(fileName(), path, lines);
}

} // namespace vellary
