// The break settings of the control panel: the minutes between breaks and to
// postpone a break, their arrows, and the Break box.

#include "control_panel.h"
#include "text.h"

namespace vellary {

// The fields show the clock's settings as they change; the arrows ask the
// clock for a minute more or fewer.
void ControlPanel::showBreakSettings()
{
    const Clock &clock = core_.clock();
    for (auto [field, minutes] : {std::pair{minutesBetweenBreaks, clock.minutesBetweenBreaks()},
                                  std::pair{minutesToPostpone, clock.minutesToPostpone()}}) {
        const QString text = QString::number(minutes);
        if (field->text() != text) {
            field->setText(text);
            field->refresh();
        }
    }
}

void ControlPanel::moreMinutesBetweenBreaks() { core_.clock().moreMinutesBetweenBreaks(); }

void ControlPanel::fewerMinutesBetweenBreaks() { core_.clock().fewerMinutesBetweenBreaks(); }

void ControlPanel::moreMinutesToPostpone() { core_.clock().moreMinutesToPostpone(); }

void ControlPanel::fewerMinutesToPostpone() { core_.clock().fewerMinutesToPostpone(); }

void ControlPanel::enableBreakSettings(bool on)
{
    minutesBetweenBreaksTitle->setEnabled(on);
    minutesToPostponeTitle->setEnabled(on);
    minutesBetweenBreaks->setEnabled(on);
    minutesToPostpone->setEnabled(on);
    minutesBetweenBreaksArrows->setEnabled(on);
    minutesToPostponeArrows->setEnabled(on);
}

void ControlPanel::showBreaksOn()
{
    const bool on = core_.clock().breaksOn();
    breaksBox->setValue(on);
    enableBreakSettings(on);
}

void ControlPanel::breaksBoxClicked()
{
    const bool on = breaksBox->value();
    core_.clock().setBreaksOn(on);
    enableBreakSettings(on);
}

} // namespace vellary
