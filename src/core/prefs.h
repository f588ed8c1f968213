#pragma once
// The user's settings, loaded once at launch from the preferences file
// "vellary.txt" and written back when the control panel closes and when a
// log is cleared.

#include <QString>
#include <cstdint>
#include <vector>

namespace vellary {

class App;

// One directive of the preferences file: the lower-cased key and its value.
struct directiveClass
{
    QString name;
    QString text;
};

class PrefModule
{
public:
    explicit PrefModule(App &app) : app_(app) {}

    std::int32_t TimeBetweenBreaks = 0;
    std::int32_t HoldOffTime = 0;
    QString UseBreak;
    std::int32_t MyMinutes = 0;
    QString ShrinkWindow;
    std::int32_t Window1Top = 0;
    std::int32_t Window1Left = 0;
    // Element 0 stays empty; the directives follow from index 1 in file order.
    std::vector<directiveClass> gDirectives{directiveClass{}};

    static QString fileName() { return QStringLiteral("vellary.txt"); }

    // Appends the directives of the file at path; false when it cannot be read.
    bool extractDirectives(const QString &path);
    void loadPrefs();
    void savePrefs();

private:
    App &app_;
    // Set when the file exists but could not be read: it is then never
    // saved over.
    bool unreadable_ = false;
};

} // namespace vellary
