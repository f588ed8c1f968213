#include "check_for_updates_dialog.h"

#include "version.h"
#include "window_place.h"

namespace vellary {

CheckForUpdatesDialog::CheckForUpdatesDialog(kit::Platform &platform, std::function<void()> checkForUpdates)
    : kit::Window(platform, QStringLiteral("Self Test"), 212, 102, {true, false, false, false}),
      checkForUpdates_(std::move(checkForUpdates))
{}

void CheckForUpdatesDialog::Layout() { placeNewWindow(*this); }

void CheckForUpdatesDialog::CreateControls()
{
    using A = kit::Align;
    const QString &system = kit::SystemFont;
    StaticText1 =
        &addLabel(QStringLiteral("StaticText1"), {46, 20, 62, 20}, QStringLiteral("Version:"), {system, true, A::Left});
    StaticText2 = &addLabel(QStringLiteral("StaticText2"), {108, 20, 67, 20}, QStringLiteral("2.2.0 Intel"),
                            {system, false, A::Right});
    StaticText2->onOpen = [this] { StaticText2_Open(); };
    PushButton1 = &addPushButton(QStringLiteral("PushButton1"), {28, 61, 157, 21}, QStringLiteral("Check for Updates"),
                                 {system, true, A::Center}, 0);
    PushButton1->setDefault(true);
    PushButton1->onAction = [this] { PushButton1_Action(); };
}

void CheckForUpdatesDialog::StaticText2_Open() { StaticText2->setText(QString::fromLatin1(version::Long)); }

void CheckForUpdatesDialog::PushButton1_Action() { checkForUpdates_(); }

} // namespace vellary
