#include "about_box.h"

#include "maker_site.h"
#include "platform.h"
#include "version.h"
#include "window_place.h"

namespace vellary {

using kit::SystemFont;

namespace {

const QString Arial = QStringLiteral("Arial");

} // namespace

AboutBox::AboutBox(kit::Platform &platform)
    : kit::Window(platform, QStringLiteral("About..."), 264, 258, {true, false, false, false})
{}

QString AboutBox::credits() { return QStringLiteral("Developed by\rDana Okafor\r\rSr. Beta Tester\rTomas Reyes"); }

void AboutBox::Layout() { placeNewWindow(*this); }

void AboutBox::CreateControls()
{
    using A = kit::Align;
    const kit::TextStyle button{SystemFont, true, A::Center};
    PushButton1 =
        &addPushButton(QStringLiteral("PushButton1"), {72, 180, 120, 21}, QStringLiteral("Email Author"), button, 0);
    PushButton1->onAction = [this] { PushButton1_Action(); };
    PushButton2 =
        &addPushButton(QStringLiteral("PushButton2"), {72, 217, 120, 21}, QStringLiteral("Visit Web Site"), button, 1);
    PushButton2->onAction = [this] { PushButton2_Action(); };
    StaticText2 =
        &addLabel(QStringLiteral("StaticText2"), {80, 86, 104, 87}, credits(), {SystemFont, false, A::Center});
    StaticText1 = &addLabel(QStringLiteral("StaticText1"), {14, 14, 230, 45}, QStringLiteral("Vellary"),
                            {Arial, true, A::Center, QStringLiteral("#000000"), 30});
    StaticText3 = &addLabel(QStringLiteral("StaticText3"), {72, 60, 50, 20}, QStringLiteral("Version:"),
                            {Arial, true, A::Left, QStringLiteral("#000000"), 12});
    StaticText4 = &addLabel(QStringLiteral("StaticText4"), {129, 60, 63, 20}, QStringLiteral("2.2.0 Intel"),
                            {Arial, true, A::Right, QStringLiteral("#000000"), 12});
    StaticText4->onOpen = [this] { StaticText4_Open(); };
}

void AboutBox::PushButton1_Action() { platform().showURL(MakerSite::AuthorMail()); }

void AboutBox::PushButton2_Action() { platform().showURL(MakerSite::HomePage()); }

void AboutBox::StaticText4_Open() { StaticText4->setText(QString::fromLatin1(version::Long)); }

} // namespace vellary
