// The update check: "Check Now", the check-for-updates dialog, the update
// window with its request, the reading of the feed, the version test, the
// new-version dialog and its answers, errors and cancelling.

#include "check_for_updates_dialog.h"
#include "test_app.h"
#include "update_window.h"

#include <QUrl>
#include <functional>
#include <limits>

namespace {

using headless::FakeHTTPSocket;
using headless::TestApp;
using vellary::App;
using vellary::UpdateWindow;
using Answer = kit::MessageDialog::Answer;

// The box text the platform records when the feed names the running version and the check was
// started by the user; tests compare it against t.platform.messages, which keeps every box shown
// since launch.
const QString CurrentMessage = QStringLiteral("You are using the current version. No update is available.");

// Builds a feed body with CurrentVersion, Description and Free elements inside Update. The values
// are pasted in verbatim with no escaping, so a test can put blanks, line breaks or markup into
// any of them.
QByteArray feed(const QByteArray &version, const QByteArray &description, const QByteArray &free)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Update>\n  <CurrentVersion>" + version +
           "</CurrentVersion>\n  <Description>" + description + "</Description>\n  <Free>" + free +
           "</Free>\n</Update>\n";
}

// The running version as a feed names it.
QByteArray runningVersion() { return App::shortVersion().toUtf8(); }

// Each test gets a fresh TestApp. seen keeps the last update window that came up modal, and stays
// usable after the check ends. dialogOpenDuringCheck starts true, so a test that expects false
// also fails when the modal hook never ran.
struct UpdateCheck : ::testing::Test
{
    TestApp t;
    UpdateWindow *seen = nullptr;
    bool dialogOpenDuringCheck = true;

    // Every test starts from the same launch, so sockets, messages, dialogs and beeps begin empty.
    void SetUp() override { t.launchWith("0\n"); }

    // "Check Now", then "Check for Updates". While the update window is up
    // the script runs with the window and the socket it asked through.
    void check(const std::function<void(UpdateWindow &, FakeHTTPSocket &)> &script)
    {
        // Opening the dialog comes first, because the update window is started only by its Check
        // for Updates button.
        t.panel().userPickMenu(QStringLiteral("checkForUpdates"));
        ASSERT_TRUE(t.app.hasCheckForUpdatesDialog());
        // The update window runs modally, so the script can only see it from inside this hook. The
        // newest socket is the one the window asked through. An ASSERT in the hook returns from
        // the lambda only, but gtest still records the failure.
        t.platform.onModal = [&](kit::Window &w) {
            seen = dynamic_cast<UpdateWindow *>(&w);
            ASSERT_NE(seen, nullptr) << "the update window is the modal one";
            dialogOpenDuringCheck = t.app.hasCheckForUpdatesDialog();
            ASSERT_FALSE(t.platform.sockets.empty());
            script(*seen, *t.platform.sockets.back());
        };
        // Returns once the modal run of the update window has ended, so everything after it sees
        // the finished check.
        t.app.checkForUpdatesDialog().checkForUpdatesButton->userClick();
        // Clearing the hook keeps later modal windows from running a script that refers to this
        // call's arguments.
        t.platform.onModal = nullptr;
    }
    // For tests that only look at what is left once the window is gone: the page is answered as
    // soon as the request is made.
    void answer(const QByteArray &body)
    {
        check([&](UpdateWindow &, FakeHTTPSocket &s) { s.answerPage(body); });
    }
    bool updateWindowOpen() const { return t.app.hasUpdateWindow(); }
};

// ---------------------------------------------------------------- the request

TEST_F(UpdateCheck, OpeningAsksTheFeedOnceShowsBusyAndClosesTheDialog)
{
    // Everything checked here is read while the request is still open, before any answer arrives.
    check([&](UpdateWindow &w, FakeHTTPSocket &s) {
        // Exactly one address is asked for, and it is the feed address.
        EXPECT_EQ(s.requested, QStringList{App::updateFeedURL()});
        EXPECT_EQ(w.progressBar->maximum(), 0) << "busy, no amount";
        EXPECT_TRUE(w.progressBar->visible());
        EXPECT_EQ(w.statusLabel->text(), QStringLiteral("Checking for update..."));
        EXPECT_TRUE(w.isShown());
        EXPECT_EQ(w.title(), QStringLiteral("Update"));
        s.answerPage(feed(runningVersion(), "", "Yes"));
    });
    EXPECT_FALSE(dialogOpenDuringCheck) << "the dialog closes as the update window opens";
    EXPECT_FALSE(t.app.hasCheckForUpdatesDialog()) << "and the check does not make it again";
    // socketsMade counts every socket made since launch, so 1 shows the check made no extra
    // request.
    EXPECT_EQ(t.platform.socketsMade, 1);
    ASSERT_EQ(t.platform.modalWindows.size(), 1u);
}

// The address is parsed with QUrl. A port of -1 is QUrl's value for an address that names no port.
TEST_F(UpdateCheck, FeedIsAPlainHttpAddressOnTheHomePageHost)
{
    const QUrl feedUrl(App::updateFeedURL()), home(App::homePage());
    EXPECT_EQ(feedUrl.scheme(), QStringLiteral("http"));
    EXPECT_EQ(feedUrl.host(), home.host());
    EXPECT_EQ(feedUrl.port(), -1) << "the HTTP default port";
    EXPECT_EQ(feedUrl.path(), QStringLiteral("/Updates/vellary.xml"));
    EXPECT_FALSE(feedUrl.hasQuery());
    EXPECT_EQ(home.path(), QStringLiteral("/"));
    EXPECT_EQ(QUrl(App::downloadPage()).host(), home.host());
}

// The first check leaves its window closed with the label changed. The second must start from
// "Checking for update..." again, with a new socket that holds a single request.
TEST_F(UpdateCheck, EachCheckIsAFreshWindowWithItsOwnRequest)
{
    answer(feed(runningVersion(), "", "Yes"));
    check([&](UpdateWindow &w, FakeHTTPSocket &s) {
        EXPECT_EQ(w.statusLabel->text(), QStringLiteral("Checking for update..."));
        EXPECT_TRUE(w.progressBar->visible());
        EXPECT_FALSE(w.isClosed());
        EXPECT_EQ(s.requested.size(), 1);
        s.answerPage(feed(runningVersion(), "", "Yes"));
    });
    EXPECT_EQ(t.platform.socketsMade, 2);
    // Messages are never cleared in this test, so both checks' boxes are listed in order.
    EXPECT_EQ(t.platform.messages, QStringList({CurrentMessage, CurrentMessage}));
}

// ---------------------------------------------------------------- the version test

struct VersionCase
{
    // The version text as the feed gives it.
    const char *feedVersion;
    // The running version's three numbers to compare against.
    int major, minor, bug;
    // The expected answer of isCurrentVersion.
    bool current;
};

TEST(UpdateVersionTest, PiecesCompareAsNumbersAndTheFirstThreeCount)
{
    // Traced from the cases: "3" against 3.1.0 reads as 3.0.0 and fails. "" against 0.0.0 reads as
    // all zeros and passes. "3,1,0" takes only the leading 3 of its single piece and reads as
    // 3.0.0.
    const VersionCase cases[] = {
        {"3.1.0", 3, 1, 0, true},     {"3.1", 3, 1, 0, true}, // a missing piece counts 0
        {"3.1.0.9", 3, 1, 0, true},                           // a fourth piece is ignored
        {"03.01.000", 3, 1, 0, true},                         // leading zeros
        {"3.1.0beta", 3, 1, 0, true},                         // the leading number of a piece
        {"3.0.9", 3, 1, 0, false},                            // older is "new" too
        {"3.1.1", 3, 1, 0, false},    {"3.2.0", 3, 1, 0, false},  {"4.1.0", 3, 1, 0, false},
        {"3", 3, 1, 0, false},        {"v3.1.0", 3, 1, 0, false}, // a leading letter counts 0
        {"v0.1.0", 0, 1, 0, true},                                // ... which matches a major version of 0
        {"", 3, 1, 0, false},         {"", 0, 0, 0, true},        {"3.1.0", 3, 10, 0, false},
        {"3.10.0", 3, 1, 0, false},   {"3,1,0", 3, 1, 0, false}, // only "." separates
    };
    // 60000 empty pieces check that the number of pieces past the third does not change the
    // result.
    const QString dots(60000, QLatin1Char('.'));
    EXPECT_TRUE(UpdateWindow::isCurrentVersion(QStringLiteral("3.1.0") + dots, 3, 1, 0)) << "pieces past the third";
    EXPECT_TRUE(UpdateWindow::isCurrentVersion(dots, 0, 0, 0));
    // The third piece is empty, so it counts 0 and does not match a bug number of 1.
    EXPECT_FALSE(UpdateWindow::isCurrentVersion(QStringLiteral("3.1.") + dots, 3, 1, 1));
    // Sixty thousand nines overflow a 32-bit int. The expected true means the piece is held at the
    // largest int32 value instead of wrapping.
    EXPECT_TRUE(UpdateWindow::isCurrentVersion(QStringLiteral("3.1.") + QString(60000, QLatin1Char('9')), 3, 1,
                                               std::numeric_limits<std::int32_t>::max()))
        << "a piece too big for a number counts the largest one";
    // The message names the failing case, since all cases share one test.
    for (const auto &c : cases)
        EXPECT_EQ(UpdateWindow::isCurrentVersion(QString::fromUtf8(c.feedVersion), c.major, c.minor, c.bug), c.current)
            << c.feedVersion << " against " << c.major << '.' << c.minor << '.' << c.bug;
}

// ---------------------------------------------------------------- reading the feed

TEST(UpdateFeedReading, ValueLiesBetweenTheFirstStartTagAndTheNextEndTag)
{
    struct Case
    {
        // The text searched, the element name, and the value expected.
        const char *content, *name, *value;
    } const cases[] = {
        {"<A>x</A>", "A", "x"},
        {"<A></A>", "A", ""},
        {"<A>x", "A", ""},                                    // no end tag
        {"", "A", ""},                                        // nothing at all
        {"<A>one</A><A>two</A>", "A", "one"},                 // the first counts
        {"<A><A>x</A></A>", "A", "<A>x"},                     // no nesting
        {"<!-- <A>old</A> --><A>new</A>", "A", "old"},        // not even in a comment
        {"<a>x</a><A>y</A>", "A", "y"},                       // tags are spelled exactly
        {"<B>b</B><A> x &amp;\ny </A>", "A", " x &amp;\ny "}, // verbatim
        {"<A >x</A><A>y</A>", "A", "y"},                      // no blanks inside a tag
        {"</A><A>x</A>", "A", "x"},                           // an end tag before the start is passed over
        {"0123456789</A>", "A", "23456789"},                  // no start tag: the value starts where the tag would end
    };
    // elementText and the tag helpers are static, so no window or socket is needed.
    for (const auto &c : cases)
        EXPECT_EQ(UpdateWindow::elementText(QString::fromUtf8(c.content), QString::fromUtf8(c.name)),
                  QString::fromUtf8(c.value))
            << c.content;
    // Tags are built from the name as given, with no blanks and no change of case.
    EXPECT_EQ(UpdateWindow::startTag(QStringLiteral("Free")), QStringLiteral("<Free>"));
    EXPECT_EQ(UpdateWindow::endTag(QStringLiteral("Free")), QStringLiteral("</Free>"));
}

// ---------------------------------------------------------------- current version

TEST_F(UpdateCheck, CurrentVersionSaysSoAndCloses)
{
    QString labelWhenTold;
    // The box is shown while the window still exists, so this hook reads the label at that moment.
    // The order of label and box is checked through it.
    t.platform.onMessage = [&](const QString &) { labelWhenTold = seen->statusLabel->text(); };
    // The extra ".7" is a fourth piece and is ignored, so the feed reads as current. Description
    // and Free do not matter on this path.
    answer(feed(runningVersion() + ".7", "whatever", "No"));
    EXPECT_EQ(labelWhenTold, QStringLiteral("This version is current.")) << "the label changes before the box";
    EXPECT_EQ(t.platform.messages, QStringList{CurrentMessage});
    // seen still points at the closed window, because a closed window is kept until the next check
    // replaces it.
    EXPECT_FALSE(seen->progressBar->visible());
    EXPECT_FALSE(updateWindowOpen());
    EXPECT_TRUE(t.platform.dialogs.empty());
    EXPECT_TRUE(t.platform.shownURLs.isEmpty());
    EXPECT_TRUE(t.platform.beeps.empty());
}

TEST_F(UpdateCheck, AutomaticCheckEndsQuietlyWhenCurrent)
{
    // The flag is set before the page is answered, so it is in place when the answer is handled.
    check([&](UpdateWindow &w, FakeHTTPSocket &s) {
        w.automaticCheck = true;
        s.answerPage(feed(runningVersion(), "", "Yes"));
    });
    EXPECT_TRUE(t.platform.messages.isEmpty());
    EXPECT_EQ(seen->statusLabel->text(), QStringLiteral("This version is current."));
    EXPECT_FALSE(updateWindowOpen());
}

// Both bodies hold no Update element, only the version elements, so just the first CurrentVersion
// decides the outcome.
TEST_F(UpdateCheck, FirstOfTwoVersionElementsCounts)
{
    answer("<CurrentVersion>" + runningVersion() + "</CurrentVersion><CurrentVersion>9.9.9</CurrentVersion>");
    EXPECT_EQ(t.platform.messages, QStringList{CurrentMessage});

    // The new-version dialog takes the next queued answer. Cancel ends it, and the check ends with
    // it.
    t.platform.dialogAnswers.push_back(Answer::Cancel);
    answer("<CurrentVersion>9.9.9</CurrentVersion><CurrentVersion>" + runningVersion() + "</CurrentVersion>");
    ASSERT_EQ(t.platform.dialogs.size(), 1u);
    EXPECT_TRUE(t.platform.dialogs[0].dialog.message.startsWith(QStringLiteral("Version 9.9.9 is now available. ")));
}

TEST_F(UpdateCheck, EmptyBodyClosesSilently)
{
    // An empty body ends the check with nothing shown. A body whose version reads as empty instead
    // gets the new-version dialog (see the cases below), so emptiness is tested on the body.
    answer("");
    EXPECT_FALSE(updateWindowOpen());
    EXPECT_TRUE(t.platform.messages.isEmpty());
    EXPECT_TRUE(t.platform.dialogs.empty());
    EXPECT_TRUE(t.platform.beeps.empty());
    EXPECT_FALSE(t.app.hasCheckForUpdatesDialog());
}

// ---------------------------------------------------------------- the new-version dialog

TEST_F(UpdateCheck, NewVersionMessageTellsVersionAndPrice)
{
    const QString running = App::shortVersion();
    // Free answers end with this tail. Paid answers end with the one below.
    const QString freeTail = QStringLiteral("This is a free upgrade. Would you like to automatically download this "
                                            "update (using your web browser)?");
    const QString paidTail = QStringLiteral("This is a paid upgrade. Would you like to automatically download the "
                                            "trial version (using your web browser)?");
    // The cases show "Yes" and "yes" read as free, while "Yes " with a trailing blank and "No"
    // read as paid, so the value is not trimmed.
    struct Case
    {
        QByteArray body;
        QString message;
    } const cases[] = {
        {feed("3.0.9", "", "Yes"), QStringLiteral("Version 3.0.9 is now available. (You are using version ") + running +
                                       QStringLiteral(".) ") + freeTail},
        {feed("3.1.4", "", "yes"), QStringLiteral("Version 3.1.4 is now available. (You are using version ") + running +
                                       QStringLiteral(".) ") + freeTail},
        {feed("3.1.4", "", "Yes "), QStringLiteral("Version 3.1.4 is now available. (You are using version ") +
                                        running + QStringLiteral(".) ") + paidTail},
        {feed("3.1.4", "", "No"), QStringLiteral("Version 3.1.4 is now available. (You are using version ") + running +
                                      QStringLiteral(".) ") + paidTail},
        {"<CurrentVersion>v" + runningVersion() + "</CurrentVersion><Free>Yes</Free>",
         QStringLiteral("Version v") + running + QStringLiteral(" is now available. (You are using version ") +
             running + QStringLiteral(".) ") + freeTail},
        // An empty version, and a page that holds no feed at all.
        {feed("", "", "Yes"), QStringLiteral("Version  is now available. (You are using version ") + running +
                                  QStringLiteral(".) ") + freeTail},
        {"<html><body>404 Not Found</body></html>",
         QStringLiteral("Version  is now available. (You are using version ") + running + QStringLiteral(".) ") +
             paidTail},
        // The shortest feed: one line, no XML around it.
        {"<CurrentVersion>3.1.4</CurrentVersion><Description>Faster start-up.</Description><Free>Yes</Free>",
         QStringLiteral("Version 3.1.4 is now available. (You are using version ") + running + QStringLiteral(".) ") +
             freeTail},
    };
    // Dialogs are cleared for each case, and one Cancel is queued so each check ends after its
    // single dialog. Messages are never cleared, so the final check covers every case.
    for (const auto &c : cases) {
        t.platform.dialogs.clear();
        t.platform.dialogAnswers.push_back(Answer::Cancel);
        answer(c.body);
        ASSERT_EQ(t.platform.dialogs.size(), 1u) << c.body.toStdString();
        EXPECT_EQ(t.platform.dialogs[0].dialog.message, c.message) << c.body.toStdString();
        EXPECT_FALSE(updateWindowOpen());
    }
    EXPECT_TRUE(t.platform.messages.isEmpty());
}

TEST_F(UpdateCheck, NewVersionDialogShowsTheDescriptionAsWritten)
{
    // Entities, a CRLF and a tag are in the description. The expected explanation is the same
    // text, so nothing is decoded or stripped.
    const QByteArray description = "Faster start-up &amp; fewer crashes &#233;.\nSecond line\r\n<b>not bold</b>";
    QString labelDuringDialog;
    bool barDuringDialog = true;
    // The Cancel is queued inside the script, just before the answer that raises the dialog.
    check([&](UpdateWindow &w, FakeHTTPSocket &s) {
        t.platform.dialogAnswers.push_back(Answer::Cancel);
        s.answerPage(feed("9.0.0", description, "Yes"));
        // These are read after answerPage returns, when the queued Cancel has ended the dialog.
        // The label still reads "Checking for update..." while the bar is already hidden.
        labelDuringDialog = w.statusLabel->text();
        barDuringDialog = w.progressBar->visible();
    });
    ASSERT_EQ(t.platform.dialogs.size(), 1u);
    const kit::MessageDialog &d = t.platform.dialogs[0].dialog;
    EXPECT_EQ(d.title, QStringLiteral("New version available!"));
    EXPECT_EQ(d.explanation, QString::fromUtf8(description));
    EXPECT_EQ(d.icon, kit::MessageDialog::QuestionIcon);
    EXPECT_TRUE(d.actionButton.visible);
    EXPECT_EQ(d.actionButton.caption, QStringLiteral("OK"));
    EXPECT_TRUE(d.cancelButton.visible);
    EXPECT_EQ(d.cancelButton.caption, QStringLiteral("Cancel"));
    EXPECT_TRUE(d.alternateActionButton.visible);
    EXPECT_EQ(d.alternateActionButton.caption, QStringLiteral("Go to Website"));
    EXPECT_EQ(labelDuringDialog, QStringLiteral("Checking for update..."));
    EXPECT_FALSE(barDuringDialog);
}

TEST_F(UpdateCheck, NewVersionDialogShowsABoundedVersionAndDescription)
{
    // The bounds traced by the cases are: a version of 32 characters, a description of 500
    // characters, and 10 lines.
    const QString x32(32, QLatin1Char('x')), x31(31, QLatin1Char('x')), x30(30, QLatin1Char('x'));
    const QString d500(500, QLatin1Char('d')), d499(499, QLatin1Char('d'));
    const QString grin = QString::fromUtf8("\xF0\x9F\x98\x80"); // one character, two UTF-16 units
    const QString ellipsis = QString::fromUtf8("\xE2\x80\xA6");
    // Joins n lines with the given break, with no break after the last line.
    auto lines = [](int n, const char *end) {
        QStringList l;
        for (int i = 1; i <= n; ++i)
            l.append(QStringLiteral("line %1").arg(i));
        return l.join(QString::fromLatin1(end));
    };
    // Version and description as sent, then as the dialog is expected to show them.
    const struct
    {
        QString version, description;
        QString shownVersion, shownDescription;
    } cases[] = {
        // Within the bounds: as written.
        {QStringLiteral("3.1.4"), QStringLiteral("Faster."), QStringLiteral("3.1.4"), QStringLiteral("Faster.")},
        {x32, d500, x32, d500},
        {x30 + grin + grin, lines(10, "\n"), x30 + grin + grin, lines(10, "\n")},
        {QStringLiteral("3.1.4\n"), lines(10, "\r\n") + QStringLiteral("\r\n"), QStringLiteral("3.1.4\n"),
         lines(10, "\r\n") + QStringLiteral("\r\n")},
        // Past them: cut, ending in an ellipsis.
        {x32 + QLatin1Char('x'), d500 + QLatin1Char('d'), x31 + ellipsis, d499 + ellipsis},
        {x30 + grin + grin + grin, QString(40000, QLatin1Char('d')), x30 + grin + ellipsis, d499 + ellipsis},
        {QStringLiteral("9.0.0\nand more"), lines(11, "\n"), QStringLiteral("9.0.0") + ellipsis,
         lines(10, "\n") + ellipsis},
        {QStringLiteral("9.0.0\r\n"), lines(11, "\r\n"), QStringLiteral("9.0.0\r\n"), lines(10, "\r\n") + ellipsis},
        {QStringLiteral("9.0.0\rx"), lines(11, "\r"), QStringLiteral("9.0.0") + ellipsis, lines(10, "\r") + ellipsis},
        {QString(30000, QLatin1Char('.')), QString(20000, QLatin1Char('\n')), QString(31, QLatin1Char('.')) + ellipsis,
         QString(9, QLatin1Char('\n')) + ellipsis},
    };
    // Each case gets a fresh dialog list and one queued Cancel so its check ends after one dialog.
    for (const auto &c : cases) {
        t.platform.dialogs.clear();
        t.platform.dialogAnswers.push_back(Answer::Cancel);
        const QByteArray body = feed(c.version.toUtf8(), c.description.toUtf8(), "Yes");
        // Keeps every case under the answer cap, so a long case tests the cutting and not the
        // too-long error.
        ASSERT_LE(body.size(), kit::HTTPSocket::MaxAnswerBytes) << "an answer that is read";
        answer(body);
        // Only a short prefix goes into failure messages, because some versions are tens of
        // thousands of characters.
        ASSERT_EQ(t.platform.dialogs.size(), 1u) << c.version.left(40).toStdString();
        const kit::MessageDialog &d = t.platform.dialogs[0].dialog;
        EXPECT_TRUE(
            d.message.startsWith(QStringLiteral("Version ") + c.shownVersion + QStringLiteral(" is now available. ")))
            << d.message.left(80).toStdString();
        EXPECT_EQ(d.explanation, c.shownDescription) << c.description.left(40).toStdString();
    }
}

TEST_F(UpdateCheck, AnswersToTheNewVersionDialog)
{
    // A dialog answer, the pages it should open, and whether the window is still up afterwards.
    struct Case
    {
        Answer answer;
        QStringList urls;
        bool stillOpen;
    } const cases[] = {
        {Answer::Cancel, {}, false},
        {Answer::Action, {App::downloadPage()}, false},
        {Answer::Alternate, {App::homePage()}, true},
        {Answer::None, {}, true},
    };
    // shownURLs is cleared for each answer. Messages and dialogs are kept, and are checked once
    // after the loop.
    for (const auto &c : cases) {
        t.platform.shownURLs.clear();
        bool openAfterDialog = false;
        // Both the answer and openAfterDialog are handled inside the script. Once the window has
        // closed, isClosed no longer tells what the dialog did.
        check([&](UpdateWindow &w, FakeHTTPSocket &s) {
            t.platform.dialogAnswers.push_back(c.answer);
            s.answerPage(feed("9.0.0", "Big", "No"));
            openAfterDialog = !w.isClosed();
            // The user ends the check with Cancel if it is still up.
            if (openAfterDialog)
                w.cancelCheckButton->userClick();
        });
        // Action opens the download page and Alternate opens the home page; the other answers open
        // nothing.
        EXPECT_EQ(t.platform.shownURLs, c.urls) << int(c.answer);
        EXPECT_EQ(openAfterDialog, c.stillOpen) << int(c.answer);
        EXPECT_FALSE(updateWindowOpen());
    }
    EXPECT_TRUE(t.platform.messages.isEmpty()) << "Cancel after Go to Website says nothing";
    // One dialog per case, since the list is never cleared in this test.
    EXPECT_EQ(t.platform.dialogs.size(), 4u);
}

// ---------------------------------------------------------------- errors and cancelling

TEST_F(UpdateCheck, ErrorBeepsThenTellsTheCodeAndCloses)
{
    // The code in the message is printed as given, including zero and negative values.
    const struct
    {
        int code;
        const char *tail;
    } cases[] = {{1, "(Code: 1)"}, {203, "(Code: 203)"}, {-7, "(Code: -7)"}, {0, "(Code: 0)"}};
    // Messages and beeps are cleared for each code so each case checks exactly one of each.
    for (const auto &c : cases) {
        t.platform.messages.clear();
        t.platform.beeps.clear();
        check([&](UpdateWindow &, FakeHTTPSocket &s) { s.answerError(c.code); });
        EXPECT_EQ(t.platform.messages,
                  QStringList{QStringLiteral("There was a communication error with the website. Please try again "
                                             "later. ") +
                              QString::fromUtf8(c.tail)});
        EXPECT_EQ(t.platform.beeps, std::vector<int>{0}) << "one beep, before the message";
        EXPECT_FALSE(updateWindowOpen());
        EXPECT_TRUE(t.platform.dialogs.empty());
    }
}

TEST_F(UpdateCheck, AnswerLongerThanTheCapIsACommunicationError)
{
    // The padding puts blanks after the closing Update tag, so element values stay the same and
    // only the length changes.
    const qsizetype cap = kit::HTTPSocket::MaxAnswerBytes;
    // A feed naming the running version, padded with blanks to a length.
    auto padded = [](qsizetype size) {
        QByteArray body = feed(runningVersion(), "", "Yes");
        // size must be at least the feed's own length, which holds for every case here.
        return body + QByteArray(size - body.size(), ' ');
    };
    const struct
    {
        qsizetype size;
        bool read;
    } cases[] = {{cap, true}, {cap + 1, false}, {10 * cap, false}};
    for (const auto &c : cases) {
        t.platform.messages.clear();
        t.platform.beeps.clear();
        answer(padded(c.size));
        const QString expected =
            c.read ? CurrentMessage
                   : QStringLiteral("There was a communication error with the website. Please try again later. "
                                    "(Code: %1)")
                         .arg(kit::HTTPSocket::AnswerTooLongError);
        EXPECT_EQ(t.platform.messages, QStringList{expected}) << c.size;
        // A beep comes only with the error, not with the current-version box.
        EXPECT_EQ(t.platform.beeps.size(), c.read ? 0u : 1u) << c.size;
        EXPECT_FALSE(updateWindowOpen());
    }
}

TEST_F(UpdateCheck, CancelAbandonsTheRequestAndALateAnswerIsNotHandled)
{
    // Four ways to end a check: the cancel button, Return, Escape, and closing the window.
    const std::function<void(UpdateWindow &)> ways[] = {
        [](UpdateWindow &w) { w.cancelCheckButton->userClick(); },
        [](UpdateWindow &w) { w.userPressReturn(); },
        [](UpdateWindow &w) { w.userPressEscape(); },
        [](UpdateWindow &w) { w.userClose(); },
    };
    for (const auto &cancel : ways) {
        FakeHTTPSocket *socket = nullptr;
        check([&](UpdateWindow &w, FakeHTTPSocket &s) {
            // The socket is kept to prove the script ran for every way; its end state is checked
            // inside.
            socket = &s;
            cancel(w);
            EXPECT_TRUE(w.isClosed());
            EXPECT_TRUE(s.abandoned);
            // The answer that was under way still arrives.
            s.answerPage(feed("9.0.0", "", "Yes"));
            s.answerError(1);
        });
        ASSERT_NE(socket, nullptr);
        EXPECT_FALSE(updateWindowOpen());
    }
    EXPECT_TRUE(t.platform.messages.isEmpty());
    EXPECT_TRUE(t.platform.dialogs.empty());
    EXPECT_TRUE(t.platform.beeps.empty());
}

TEST_F(UpdateCheck, ClosedWindowGoesWithItsSocketOnTheNextCheck)
{
    // An empty answer ends the first check quietly and leaves its closed window in place.
    answer("");
    ASSERT_EQ(t.platform.sockets.size(), 1u) << "the closed window keeps its socket until it is replaced";
    // The count read while the second check runs is 1 again, so the old socket was removed before
    // this one was added.
    check([&](UpdateWindow &, FakeHTTPSocket &s) {
        EXPECT_EQ(t.platform.sockets.size(), 1u) << "the old window and its socket are gone";
        // An empty answer ends this check quietly too.
        s.answerPage("");
    });
}

// ---------------------------------------------------------------- the check-for-updates dialog

TEST_F(UpdateCheck, CheckNowShowsTheDialogOnceAndIsNotHandledAsDone)
{
    // The false return means the call is not handled as a finished check. The call only shows the
    // dialog.
    EXPECT_FALSE(t.app.checkForUpdateNow());
    vellary::CheckForUpdatesDialog *first = &t.app.checkForUpdatesDialog();
    EXPECT_TRUE(first->isShown());
    EXPECT_FALSE(t.app.checkForUpdateNow());
    EXPECT_EQ(&t.app.checkForUpdatesDialog(), first) << "no second dialog while one is open";

    // Closing the dialog removes it, so the next call has to make a new one.
    first->userClose();
    EXPECT_FALSE(t.app.hasCheckForUpdatesDialog());
    EXPECT_FALSE(t.app.checkForUpdateNow());
    EXPECT_TRUE(t.app.hasCheckForUpdatesDialog()) << "made afresh after it was closed";
    EXPECT_EQ(t.app.checkForUpdatesDialog().versionLabel->text(), App::longVersion());
    // Showing the dialog never opens the update window. Only its button starts a check.
    EXPECT_EQ(t.platform.modalWindows.size(), 0u) << "no check starts by itself";
}

TEST_F(UpdateCheck, DialogShowsTheVersionAndReturnPressesCheckForUpdates)
{
    t.panel().userPickMenu(QStringLiteral("checkForUpdates"));
    vellary::CheckForUpdatesDialog &dialog = t.app.checkForUpdatesDialog();
    EXPECT_EQ(dialog.title(), QStringLiteral("Self Test"));
    // The dialog has a fixed size in pixels.
    EXPECT_EQ(dialog.width(), 212);
    EXPECT_EQ(dialog.height(), 102);
    // The version title has no field of its own, so it is looked up by name.
    const kit::Label *versionTitle = dialog.find<kit::Label>(QStringLiteral("versionTitle"));
    ASSERT_NE(versionTitle, nullptr);
    EXPECT_EQ(versionTitle->text(), QStringLiteral("Version:"));
    EXPECT_EQ(dialog.versionLabel->text(), App::longVersion());
    // Being the default button is what makes Return start the check.
    EXPECT_EQ(dialog.defaultButton(), dialog.checkForUpdatesButton);
    EXPECT_EQ(dialog.checkForUpdatesButton->caption(), QStringLiteral("Check for Updates"));
    EXPECT_EQ(dialog.cancelButton(), nullptr);

    // The empty page ends the check at once, so the Return press below returns.
    t.platform.onModal = [&](kit::Window &w) {
        ASSERT_NE(dynamic_cast<UpdateWindow *>(&w), nullptr);
        t.platform.sockets.back()->answerPage("");
    };
    dialog.userPressReturn();
    EXPECT_EQ(t.platform.modalWindows.size(), 1u);
    // Starting the check closes the dialog, as in the first test.
    EXPECT_FALSE(t.app.hasCheckForUpdatesDialog());
}

} // namespace
