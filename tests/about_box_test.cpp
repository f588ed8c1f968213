// The about box: made by "About...", one at a time, its controls, the version
// it shows and the two addresses it opens.

#include "about_box.h"
#include "test_app.h"

#include <QUrl>

namespace {

using headless::TestApp;
using vellary::AboutBox;
using vellary::App;
using Kind = kit::Control::Kind;
using Align = kit::Align;
using kit::Font;

// Each test starts from an app launched in SetUp with a log text of "0\n", so that every test
// opens the about box from an already running control panel.
struct AboutBoxTest : ::testing::Test
{
    TestApp t;
    void SetUp() override { t.launchWith("0\n"); }
    // Opens the box the way a user does, through the control panel's "about" menu item, and
    // returns the box the app now holds. The check is EXPECT rather than ASSERT because gtest's
    // ASSERT macros can only be used in functions that return void.
    AboutBox &pickAbout()
    {
        t.panel().userPickMenu(QStringLiteral("about"));
        EXPECT_TRUE(t.app.hasAboutBox());
        return t.app.aboutBox();
    }
};

TEST_F(AboutBoxTest, ControlsInCreationOrderWithTheirPlacesAndStyles)
{
    AboutBox &box = pickAbout();
    EXPECT_EQ(box.title(), QStringLiteral("About..."));
    EXPECT_EQ(box.width(), 264);
    EXPECT_EQ(box.height(), 258);
    EXPECT_TRUE(box.frame().closeButton);
    EXPECT_FALSE(box.frame().minimizeButton);
    EXPECT_FALSE(box.frame().resizable);

    struct Expected
    {
        const char *name;
        Kind kind;
        int left, top, width, height;
        Font font;
        bool bold;
        Align align;
        int size;
    } const layout[] = {
        {"emailAuthorButton", Kind::PushButton, 72, 180, 120, 21, Font::Body, true, Align::Center, 0},
        {"visitWebSiteButton", Kind::PushButton, 72, 217, 120, 21, Font::Body, true, Align::Center, 0},
        {"credits", Kind::Label, 80, 86, 104, 87, Font::Body, false, Align::Center, 0},
        {"productName", Kind::Label, 14, 14, 230, 45, Font::Display, true, Align::Center, 30},
        {"versionTitle", Kind::Label, 72, 60, 50, 20, Font::Display, true, Align::Left, 12},
        {"versionLabel", Kind::Label, 129, 60, 63, 20, Font::Display, true, Align::Right, 12},
    };
    const std::vector<kit::Control *> controls = box.controls();
    // This is an ASSERT, not an EXPECT, so that the loop never reads past the end of either layout
    // or controls when the counts differ.
    ASSERT_EQ(controls.size(), std::size(layout));
    for (size_t i = 0; i < controls.size(); ++i) {
        const auto &d = layout[i];
        const kit::Control &c = *controls[i];
        SCOPED_TRACE(d.name);
        EXPECT_EQ(c.name(), QString::fromLatin1(d.name)) << "made in this order";
        EXPECT_EQ(c.kind(), d.kind);
        // Comparing whole rectangles gives a single failure message that shows all four numbers at
        // once.
        EXPECT_EQ(QRect(c.left(), c.top(), c.width(), c.height()), QRect(d.left, d.top, d.width, d.height));
        EXPECT_EQ(c.style().font, d.font);
        EXPECT_EQ(c.style().bold, d.bold);
        EXPECT_EQ(c.style().align, d.align);
        EXPECT_EQ(c.style().size, d.size);
        EXPECT_EQ(c.style().color, QStringLiteral("#000000"));
    }
    EXPECT_EQ(box.emailAuthorButton->caption(), QStringLiteral("Email Author"));
    EXPECT_EQ(box.visitWebSiteButton->caption(), QStringLiteral("Visit Web Site"));
    EXPECT_EQ(box.defaultButton(), nullptr);
    EXPECT_EQ(box.cancelButton(), nullptr);
    // A missing label yields a marker text instead of a null dereference, so the comparisons that
    // follow fail cleanly.
    auto labelText = [&box](const char *name) {
        const kit::Label *label = box.find<kit::Label>(QString::fromLatin1(name));
        return label ? label->text() : QStringLiteral("(no such label)");
    };
    EXPECT_EQ(labelText("productName"), QStringLiteral("Vellary"));
    EXPECT_EQ(labelText("versionTitle"), QStringLiteral("Version:"));
    const QStringList credits = labelText("credits").split(QLatin1Char('\r'));
    ASSERT_EQ(credits.size(), 5) << "five lines parted by carriage returns";
    EXPECT_EQ(credits[0], QStringLiteral("Developed by"));
    EXPECT_FALSE(credits[1].isEmpty());
    EXPECT_TRUE(credits[2].isEmpty());
    EXPECT_EQ(credits[3], QStringLiteral("Sr. Beta Tester"));
    EXPECT_FALSE(credits[4].isEmpty());
}

// A platform that notes the version label each time an about box shows.
struct ShowWatch : headless::Platform
{
    // The version label's text is recorded at the moment each showRequested signal fires. This
    // catches a box shown before its label was filled in, which a check made after launch would
    // miss.
    void attachWindow(kit::Window &window) override
    {
        headless::Platform::attachWindow(window);
        if (auto *box = dynamic_cast<AboutBox *>(&window))
            QObject::connect(box, &kit::Window::showRequested, box,
                             [this, box] { versionsAtShow.append(box->versionLabel->text()); });
    }
    QStringList versionsAtShow;
};

TEST(AboutBoxShowing, VersionIsInPlaceWhenTheBoxFirstShows)
{
    ShowWatch platform;
    vellary::App app(platform);
    app.launch();
    app.controlPanel().userPickMenu(QStringLiteral("about"));
    app.controlPanel().userPickMenu(QStringLiteral("about"));
    // Shown when made, by the command, and by the command again: never with
    // the placeholder text.
    EXPECT_EQ(platform.versionsAtShow, QStringList({App::longVersion(), App::longVersion(), App::longVersion()}));
}

// The box is reused while it is open. Once it is closed, picking About again makes a new window,
// and the count in platform.windows goes up by one. The "stale" text proves that the new box sets
// its version itself.
TEST_F(AboutBoxTest, OneBoxAtATimeAndANewOneAfterClosing)
{
    AboutBox &first = pickAbout();
    const size_t viewsBefore = t.platform.windows.size();
    AboutBox &again = pickAbout();
    EXPECT_EQ(&again, &first) << "picked again, the open box comes to the front";
    EXPECT_EQ(t.platform.windows.size(), viewsBefore) << "no second box is made";

    first.versionLabel->setText(QStringLiteral("stale"));
    first.userClose();
    EXPECT_FALSE(t.app.hasAboutBox());
    AboutBox &fresh = pickAbout();
    EXPECT_FALSE(fresh.isClosed());
    EXPECT_TRUE(fresh.isShown());
    EXPECT_EQ(fresh.versionLabel->text(), App::longVersion()) << "the version is set again";
    EXPECT_EQ(t.platform.windows.size(), viewsBefore + 1);
}

// The URLs are recorded in click order. The home page must share its host with the update feed,
// and no message box may appear.
TEST_F(AboutBoxTest, ButtonsOpenTheAuthorsMailAndTheMakersHomePage)
{
    AboutBox &box = pickAbout();
    box.emailAuthorButton->userClick();
    box.visitWebSiteButton->userClick();
    ASSERT_EQ(t.platform.shownURLs, QStringList({App::authorMail(), App::homePage()}));
    EXPECT_EQ(QUrl(App::authorMail()).scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(QUrl(App::homePage()).scheme(), QStringLiteral("http"));
    EXPECT_EQ(QUrl(App::homePage()).host(), QUrl(App::updateFeedURL()).host());
    EXPECT_FALSE(box.isClosed()) << "the box stays open";
    EXPECT_TRUE(t.platform.messages.isEmpty());
}

TEST_F(AboutBoxTest, AboutIsHandledByTheControlPanel)
{
    EXPECT_TRUE(t.panel().showAbout());
    EXPECT_TRUE(t.app.hasAboutBox());
    EXPECT_FALSE(t.app.hasCheckForUpdatesDialog()) << "About does not reach the update check";
}

} // namespace
