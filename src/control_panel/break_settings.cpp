// The break settings, the break reminder timers and the blink of the control
// panel.

#include "app.h"
#include "break_overlay.h"
#include "log.h"
#include "text.h"
#include "timestamp.h"
#include "window1.h"

namespace vellary {

namespace {

// Minutes made a timer period in ms, kept inside the Int32 range.
std::int32_t periodOf(const QString &minutesText)
{
    return kit::saturate(std::int64_t(kit::intValue(minutesText)) * 1000 * 60);
}

void showBreakReminder(App &app)
{
    Module1 &m = app.module1();
    m.TheText = QStringLiteral("Time for a Break!");
    m.w->Show();
    m.w->drawwindow();
    if (kit::Sound *laser = app.Laser())
        laser->play();
}

} // namespace

void Window1::TimeBB_Open() { TimeBB->setText(QString::number(app_.prefModule().timeBetweenBreaks())); }

void Window1::TimeBBUpDown_Open()
{
    TimeBB->setText(QString::number(app_.prefModule().timeBetweenBreaks()));
    Timer1->setPeriod(periodOf(TimeBB->text()));
}

void Window1::HoldOff_Open() { HoldOff->setText(QString::number(app_.prefModule().holdOffTime())); }

void Window1::HoldOffUpDown_Open()
{
    HoldOff->setText(QString::number(app_.prefModule().holdOffTime()));
    Timer2->setPeriod(periodOf(HoldOff->text()));
}

void Window1::TimeBB_TextChange() { Timer1->setPeriod(periodOf(TimeBB->text())); }

void Window1::HoldOff_TextChange() { Timer2->setPeriod(periodOf(HoldOff->text())); }

void Window1::TimeBBUpDown_Up()
{
    PrefModule &p = app_.prefModule();
    if (p.timeBetweenBreaks() < 120) {
        p.setTimeBetweenBreaks(p.timeBetweenBreaks() + 1);
        TimeBB->setText(QString::number(p.timeBetweenBreaks()));
        TimeBB->refresh();
    }
}

void Window1::TimeBBUpDown_Down()
{
    PrefModule &p = app_.prefModule();
    if (p.timeBetweenBreaks() > 2 && std::int64_t(p.holdOffTime()) + 1 < p.timeBetweenBreaks()) {
        p.setTimeBetweenBreaks(p.timeBetweenBreaks() - 1);
        TimeBB->setText(QString::number(p.timeBetweenBreaks()));
        TimeBB->refresh();
    }
}

void Window1::HoldOffUpDown_Up()
{
    PrefModule &p = app_.prefModule();
    if (p.holdOffTime() < 30 && p.holdOffTime() < std::int64_t(p.timeBetweenBreaks()) - 1) {
        p.setHoldOffTime(p.holdOffTime() + 1);
        HoldOff->setText(QString::number(p.holdOffTime()));
        HoldOff->refresh();
    }
}

void Window1::HoldOffUpDown_Down()
{
    PrefModule &p = app_.prefModule();
    if (p.holdOffTime() > 1) {
        p.setHoldOffTime(p.holdOffTime() - 1);
        HoldOff->setText(QString::number(p.holdOffTime()));
        HoldOff->refresh();
    }
}

void Window1::Timer1_Action()
{
    if (app_.prefModule().useBreak())
        showBreakReminder(app_);
}

void Window1::Timer2_Action() { showBreakReminder(app_); }

void Window1::Timer3_Action()
{
    app_.module1().w->Hide();
    app_.module1().TheText.clear();
}

void Window1::Pulse_Action()
{
    if (Timer4->mode() == kit::Timer::Mode::Repeating)
        Alert->setVisible(!Alert->visible());
}

void Window1::enableBreakSettings(bool on)
{
    StaticText1->setEnabled(on);
    StaticText2->setEnabled(on);
    TimeBB->setEnabled(on);
    HoldOff->setEnabled(on);
    TimeBBUpDown->setEnabled(on);
    HoldOffUpDown->setEnabled(on);
}

void Window1::MyBreak_Open()
{
    const bool on = app_.prefModule().useBreak();
    MyBreak->setValue(on);
    enableBreakSettings(on);
}

void Window1::MyBreak_Action()
{
    Module1 &m = app_.module1();
    if (MyBreak->value()) {
        app_.prefModule().setUseBreak(true);
        enableBreakSettings(true);
        if (kit::sameText(m.StatusString2, QStringLiteral("Running")))
            Timer1->setMode(kit::Timer::Mode::Once);
    } else {
        app_.prefModule().setUseBreak(false);
        enableBreakSettings(false);
        Timer1->setMode(kit::Timer::Mode::Off);
        if (m.w)
            m.w->Hide();
    }
}

} // namespace vellary
