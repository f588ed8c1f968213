/*
 * Builds the about window, a fixed-size window placed like other new windows. It holds the product
 * name, a version label, the credits and two buttons. Controls are made in createControls, and
 * their handlers call the public methods: the buttons hand the mail address and the home page to
 * the platform, and the version label fills itself when it opens.
 */
#include "about_box.h"

#include "maker_site.h"
#include "platform.h"
#include "version.h"
#include "window_place.h"

namespace vellary {

AboutBox::AboutBox(kit::Platform &platform)
    : kit::Window(platform, QStringLiteral("About..."), 264, 258, {true, false, false, false})
{}

// Carriage returns separate the lines, and two in a row leave a blank line between the two
// credits.
QString AboutBox::credits() { return QStringLiteral("Developed by\rDana Okafor\r\rSr. Beta Tester\rTomas Reyes"); }

void AboutBox::layout() { placeNewWindow(*this); }

void AboutBox::createControls()
{
    using A = kit::Align;
    const kit::TextStyle button{kit::Font::Body, true, A::Center};
    // The buttons take tab indexes 0 and 1.
    emailAuthorButton = &addPushButton(QStringLiteral("emailAuthorButton"), {72, 180, 120, 21},
                                       QStringLiteral("Email Author"), button, 0);
    emailAuthorButton->onAction = [this] { emailAuthor(); };
    visitWebSiteButton = &addPushButton(QStringLiteral("visitWebSiteButton"), {72, 217, 120, 21},
                                        QStringLiteral("Visit Web Site"), button, 1);
    visitWebSiteButton->onAction = [this] { visitWebSite(); };
    addLabel(QStringLiteral("credits"), {80, 86, 104, 87}, credits(), {kit::Font::Body, false, A::Center});
    addLabel(QStringLiteral("productName"), {14, 14, 230, 45}, QStringLiteral("Vellary"),
             {kit::Font::Display, true, A::Center, QStringLiteral("#000000"), 30});
    addLabel(QStringLiteral("versionTitle"), {72, 60, 50, 20}, QStringLiteral("Version:"),
             {kit::Font::Display, true, A::Left, QStringLiteral("#000000"), 12});
    // A placeholder until the box opens and shows the running version.
    versionLabel = &addLabel(QStringLiteral("versionLabel"), {129, 60, 63, 20}, QStringLiteral("2.2.0 Intel"),
                             {kit::Font::Display, true, A::Right, QStringLiteral("#000000"), 12});
    // The placeholder text is replaced by the running version as the label opens.
    versionLabel->onOpen = [this] { showVersion(); };
}

// Both targets come from makerSite, and the platform opens them.
void AboutBox::emailAuthor() { platform().showURL(makerSite::authorMail()); }

void AboutBox::visitWebSite() { platform().showURL(makerSite::homePage()); }

// version::Long is a byte string, read as Latin-1.
void AboutBox::showVersion() { versionLabel->setText(QString::fromLatin1(version::Long)); }

} // namespace vellary
