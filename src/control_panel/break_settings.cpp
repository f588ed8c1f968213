// The break settings of the control panel: the minutes between breaks and to
// postpone a break, their arrows, and the Break box.

#include "control_panel.h"
#include "text.h"

namespace vellary {

void ControlPanel::showMinutesBetweenBreaks()
{
    const std::int32_t minutes = core_.preferences().timeBetweenBreaks();
    minutesBetweenBreaks->setText(QString::number(minutes));
    core_.clock().setMinutesBetweenBreaks(minutes);
}

void ControlPanel::showMinutesToPostpone()
{
    const std::int32_t minutes = core_.preferences().holdOffTime();
    minutesToPostpone->setText(QString::number(minutes));
    core_.clock().setMinutesToPostpone(minutes);
}

void ControlPanel::minutesBetweenBreaksChanged()
{
    core_.clock().setMinutesBetweenBreaks(kit::intValue(minutesBetweenBreaks->text()));
}

void ControlPanel::minutesToPostponeChanged()
{
    core_.clock().setMinutesToPostpone(kit::intValue(minutesToPostpone->text()));
}

// Between 2 and 120 minutes between breaks, 1 to 30 to postpone, and always
// fewer to postpone than between breaks.
void ControlPanel::moreMinutesBetweenBreaks()
{
    Preferences &p = core_.preferences();
    if (p.timeBetweenBreaks() < 120) {
        p.setTimeBetweenBreaks(p.timeBetweenBreaks() + 1);
        minutesBetweenBreaks->setText(QString::number(p.timeBetweenBreaks()));
        minutesBetweenBreaks->refresh();
    }
}

void ControlPanel::fewerMinutesBetweenBreaks()
{
    Preferences &p = core_.preferences();
    if (p.timeBetweenBreaks() > 2 && std::int64_t(p.holdOffTime()) + 1 < p.timeBetweenBreaks()) {
        p.setTimeBetweenBreaks(p.timeBetweenBreaks() - 1);
        minutesBetweenBreaks->setText(QString::number(p.timeBetweenBreaks()));
        minutesBetweenBreaks->refresh();
    }
}

void ControlPanel::moreMinutesToPostpone()
{
    Preferences &p = core_.preferences();
    if (p.holdOffTime() < 30 && p.holdOffTime() < std::int64_t(p.timeBetweenBreaks()) - 1) {
        p.setHoldOffTime(p.holdOffTime() + 1);
        minutesToPostpone->setText(QString::number(p.holdOffTime()));
        minutesToPostpone->refresh();
    }
}

void ControlPanel::fewerMinutesToPostpone()
{
    Preferences &p = core_.preferences();
    if (p.holdOffTime() > 1) {
        p.setHoldOffTime(p.holdOffTime() - 1);
        minutesToPostpone->setText(QString::number(p.holdOffTime()));
        minutesToPostpone->refresh();
    }
}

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
    const bool on = core_.preferences().useBreak();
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
