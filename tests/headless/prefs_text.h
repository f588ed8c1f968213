#pragma once
// The text of a preferences file "vellary.txt" for a test: the seven
// directives in the order the program writes them, with the values of a
// usual file (the project "Report", breaks on), each changed or left out as
// the test needs.
//
//   t.givenPrefs(PrefsText().minutesBetweenBreaks(30).breaksOn("False"));
//   t.givenPrefs(PrefsText().currentProject("").without("MyMinutes"));

#include <QByteArray>
#include <utility>
#include <vector>

namespace headless {

class PrefsText
{
public:
    PrefsText &controlPanelPosition(const QByteArray &topLeft) { return set("Window1Position", topLeft); }
    PrefsText &controlPanelPosition(int top, int left)
    {
        return controlPanelPosition(QByteArray::number(top) + ',' + QByteArray::number(left));
    }
    PrefsText &minutesBetweenBreaks(int minutes) { return set("TimeBetweenBreaks", QByteArray::number(minutes)); }
    PrefsText &minutesToPostpone(int minutes) { return set("HoldOffTime", QByteArray::number(minutes)); }
    PrefsText &projectTotal(int minutes) { return set("MyMinutes", QByteArray::number(minutes)); }
    PrefsText &settingsFolded(const QByteArray &value) { return set("ShrinkWindow", value); }
    PrefsText &currentProject(const QByteArray &name) { return set("MyProject", name); }
    PrefsText &breaksOn(const QByteArray &value) { return set("UseBreak", value); }
    // Leaves a directive out of the file.
    PrefsText &without(const QByteArray &key)
    {
        std::erase_if(lines_, [&key](const auto &line) { return line.first == key; });
        return *this;
    }

    QByteArray text() const
    {
        QByteArray all;
        for (const auto &[key, value] : lines_)
            all += '#' + key + ' ' + value + '\n';
        return all;
    }
    operator QByteArray() const { return text(); }

private:
    PrefsText &set(const QByteArray &key, const QByteArray &value)
    {
        for (auto &line : lines_)
            if (line.first == key)
                line.second = value;
        return *this;
    }

    std::vector<std::pair<QByteArray, QByteArray>> lines_{
        {"Window1Position", "150,150"}, {"TimeBetweenBreaks", "45"}, {"HoldOffTime", "5"}, {"MyMinutes", "0"},
        {"ShrinkWindow", "False"},      {"MyProject", "Report"},     {"UseBreak", "True"},
    };
};

} // namespace headless
