#pragma once
// The user's settings: loaded once at launch from the preferences file
// "vellary.txt" and written back when the control panel closes and when a
// log is cleared.

#include <QString>
#include <cstdint>
#include <vector>

namespace vellary {

class DataFiles;
class ProjectList;

// One directive of the preferences file: the lower-cased key and its value.
struct Directive
{
    QString name;
    QString text;
};

// An on/off setting, a bool inside and the text "True" or "False" in the
// file. The text read from the file is kept as it was and written back
// unchanged until the setting is changed: "TRUE", "yes" or an empty value
// survive a save. Only "True" in any letter case is on.
class Switch
{
public:
    Switch() = default;
    explicit Switch(bool on) { set(on); }
    static Switch fromText(const QString &text);

    bool on() const { return on_; }
    const QString &text() const { return text_; }
    void set(bool on);

private:
    bool on_ = false;
    QString text_;
};

class Preferences
{
public:
    Preferences(DataFiles &files, ProjectList &projects) : files_(files), projectList_(projects) {}

    static QString fileName() { return QStringLiteral("vellary.txt"); }

    // The settings. The file's keys for them are preferences.cpp's alone.
    std::int32_t minutesBetweenBreaks() const { return minutesBetweenBreaks_; }
    void setMinutesBetweenBreaks(std::int32_t minutes) { minutesBetweenBreaks_ = minutes; }
    std::int32_t minutesToPostpone() const { return minutesToPostpone_; }
    void setMinutesToPostpone(std::int32_t minutes) { minutesToPostpone_ = minutes; }
    // Whether the break reminder is on (the Break box).
    bool breaksOn() const { return breaksOn_.on(); }
    void setBreaksOn(bool on) { breaksOn_.set(on); }
    // The running total of the current project's log, in minutes.
    std::int32_t projectTotal() const { return projectTotal_; }
    void setProjectTotal(std::int32_t minutes) { projectTotal_ = minutes; }
    // Whether the control panel shows only its top, the break settings
    // folded away under its triangle.
    bool settingsFolded() const { return settingsFolded_.on(); }
    void setSettingsFolded(bool on) { settingsFolded_.set(on); }
    // The control panel's place as loaded; the save writes the live one.
    std::int32_t controlPanelTop() const { return panelTop_; }
    std::int32_t controlPanelLeft() const { return panelLeft_; }
    // The two switches as the file writes them.
    const QString &breaksOnText() const { return breaksOn_.text(); }
    const QString &settingsFoldedText() const { return settingsFolded_.text(); }

    // The directives in file order.
    const std::vector<Directive> &directives() const { return directives_; }

    // Appends the directives of the file at path; false when it cannot be read.
    bool readDirectives(const QString &path);
    void load();
    // Writes the settings with the current project as the control panel's
    // project chooser names it and the control panel's place. With no
    // project the total is written, and kept, as 0.
    void save(const QString &project, std::int32_t panelTop, std::int32_t panelLeft);

private:
    DataFiles &files_;
    ProjectList &projectList_;
    std::int32_t minutesBetweenBreaks_ = 0;
    std::int32_t minutesToPostpone_ = 0;
    Switch breaksOn_;
    std::int32_t projectTotal_ = 0;
    Switch settingsFolded_;
    std::int32_t panelTop_ = 0;
    std::int32_t panelLeft_ = 0;
    std::vector<Directive> directives_;
    // Set when the file exists but could not be read: it is then never
    // saved over.
    bool unreadable_ = false;
};

} // namespace vellary
