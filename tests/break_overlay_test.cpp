// The break overlay as the user meets it: which message the veil shows, and
// when, beside the alert sound, and the size of the message. How the veil is
// painted is the Qt view's (tests/qt/veil_test.cpp).

#include "prefs_text.h"
#include "test_app.h"

namespace {

using headless::TestApp;
namespace menu = headless::menu;

TEST(BreakOverlay, EachMessageTakesThePlaceOfTheLastOnTheVeil)
{
    // The clock has run since 9:00; the reminder comes at 9:45, and Stop
    // Clock and Start Clock put their notices over it.
    TestApp t;
    t.launchWith("0\n1/5/13  9:00 AM\t\t\t\n");
    EXPECT_EQ(t.platform.timeline.lines(),
              (QStringList{QStringLiteral("0:00 shown ''"), QStringLiteral("0:00 hidden")}))
        << "made, shown and hidden again at once at launch (the desktop's veil never comes on screen then)";
    t.platform.timeline.clear();
    t.platform.advanceMinutes(45);
    t.pick(menu::Stop);
    t.platform.advanceSeconds(30);
    t.pick(menu::Start);
    t.platform.advanceMinutes(2);
    EXPECT_EQ(t.platform.timeline.lines(), (QStringList{
                                               QStringLiteral("45:00 shown 'Time for a Break!'"),
                                               QStringLiteral("45:00 sound"),
                                               QStringLiteral("45:00 shown 'Stopping Time Clock'"),
                                               QStringLiteral("45:01 hidden"),
                                               QStringLiteral("45:30 shown 'Starting Time Clock'"),
                                               QStringLiteral("45:31 hidden"),
                                           }));
}

TEST(BreakOverlay, TheMessageIsTwentyPointsForEachWhole340PixelsOfTheScreensWidth)
{
    struct Case
    {
        int width;
        double pointSize;
    };
    for (const Case c : {Case{1440, 80}, Case{1680, 80}, Case{1920, 100}, Case{340, 20}, Case{339, 0}}) {
        SCOPED_TRACE(c.width);
        TestApp t;
        t.platform.screen = QSize(c.width, 900);
        t.launchWith("0\n");
        t.pick(menu::Start);
        EXPECT_EQ(t.platform.veil->message(), QStringLiteral("Starting Time Clock"));
        EXPECT_DOUBLE_EQ(t.platform.veil->pointSize(), c.pointSize);
    }
}

} // namespace
