// The break settings, the break reminder timers and the blink of the control
// panel.

#include "text.h"
#include "control_panel.h"

namespace vellary {

namespace {

// Minutes made a timer period in ms, kept inside the Int32 range.
std::int32_t periodOf(const QString &minutesText)
{
    return kit::saturate(std::int64_t(kit::intValue(minutesText)) * 1000 * 60);
}

void showBreakReminder(Core &core)
{
    core.module1().overlay()->showText(QStringLiteral("Time for a Break!"));
    if (kit::Sound *laser = core.Laser())
        laser->play();
}

} // namespace

void ControlPanel::TimeBB_Open() { TimeBB->setText(QString::number(core_.prefModule().timeBetweenBreaks())); }

void ControlPanel::TimeBBUpDown_Open()
{
    TimeBB->setText(QString::number(core_.prefModule().timeBetweenBreaks()));
    Timer1->setPeriod(periodOf(TimeBB->text()));
}

void ControlPanel::HoldOff_Open() { HoldOff->setText(QString::number(core_.prefModule().holdOffTime())); }

void ControlPanel::HoldOffUpDown_Open()
{
    HoldOff->setText(QString::number(core_.prefModule().holdOffTime()));
    Timer2->setPeriod(periodOf(HoldOff->text()));
}

void ControlPanel::TimeBB_TextChange() { Timer1->setPeriod(periodOf(TimeBB->text())); }

void ControlPanel::HoldOff_TextChange() { Timer2->setPeriod(periodOf(HoldOff->text())); }

void ControlPanel::TimeBBUpDown_Up()
{
    PrefModule &p = core_.prefModule();
    if (p.timeBetweenBreaks() < 120) {
        p.setTimeBetweenBreaks(p.timeBetweenBreaks() + 1);
        TimeBB->setText(QString::number(p.timeBetweenBreaks()));
        TimeBB->refresh();
    }
}

void ControlPanel::TimeBBUpDown_Down()
{
    PrefModule &p = core_.prefModule();
    if (p.timeBetweenBreaks() > 2 && std::int64_t(p.holdOffTime()) + 1 < p.timeBetweenBreaks()) {
        p.setTimeBetweenBreaks(p.timeBetweenBreaks() - 1);
        TimeBB->setText(QString::number(p.timeBetweenBreaks()));
        TimeBB->refresh();
    }
}

void ControlPanel::HoldOffUpDown_Up()
{
    PrefModule &p = core_.prefModule();
    if (p.holdOffTime() < 30 && p.holdOffTime() < std::int64_t(p.timeBetweenBreaks()) - 1) {
        p.setHoldOffTime(p.holdOffTime() + 1);
        HoldOff->setText(QString::number(p.holdOffTime()));
        HoldOff->refresh();
    }
}

void ControlPanel::HoldOffUpDown_Down()
{
    PrefModule &p = core_.prefModule();
    if (p.holdOffTime() > 1) {
        p.setHoldOffTime(p.holdOffTime() - 1);
        HoldOff->setText(QString::number(p.holdOffTime()));
        HoldOff->refresh();
    }
}

void ControlPanel::Timer1_Action()
{
    if (core_.prefModule().useBreak())
        showBreakReminder(core_);
}

void ControlPanel::Timer2_Action() { showBreakReminder(core_); }

void ControlPanel::Timer3_Action() { core_.module1().overlay()->hideText(); }

void ControlPanel::Pulse_Action()
{
    if (core_.clock().running())
        Alert->setVisible(!Alert->visible());
}

void ControlPanel::enableBreakSettings(bool on)
{
    StaticText1->setEnabled(on);
    StaticText2->setEnabled(on);
    TimeBB->setEnabled(on);
    HoldOff->setEnabled(on);
    TimeBBUpDown->setEnabled(on);
    HoldOffUpDown->setEnabled(on);
}

void ControlPanel::MyBreak_Open()
{
    const bool on = core_.prefModule().useBreak();
    MyBreak->setValue(on);
    enableBreakSettings(on);
}

void ControlPanel::MyBreak_Action()
{
    Module1 &m = core_.module1();
    if (MyBreak->value()) {
        core_.prefModule().setUseBreak(true);
        enableBreakSettings(true);
        if (core_.clock().running())
            Timer1->setMode(kit::Timer::Mode::Once);
    } else {
        core_.prefModule().setUseBreak(false);
        enableBreakSettings(false);
        Timer1->setMode(kit::Timer::Mode::Off);
        if (BreakOverlay *overlay = m.overlay())
            overlay->Hide();
    }
}

} // namespace vellary
