// The HTTP socket against a small server of the test's own on 127.0.0.1, and
// the new-version dialog as Qt shows it.

#include "built_modules.h"
#include "qt_network.h"
#include "qt_platform.h"
#include "text.h"
#include "update_window.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

namespace {

using kit::qt::QtHTTPSocket;

// A server on the loopback that the test drives. Once a request has come it
// sends the head and the body as they are, and ends the connection unless told
// to hold it open: silent (nothing at all), endless (the body without end, as
// fast as the client takes it) or dripping (one byte of body at a time).
class LoopbackServer
{
public:
    // Close ends the connection after the reply; the other three hold it open as the class comment
    // describes.
    enum class Then { Close, Silent, Endless, Drip };

    // Listening on port 0 lets the system pick a free port, which url() reads back. Each client is
    // served on every readyRead, and on disconnect it is counted and freed with deleteLater.
    explicit LoopbackServer(QByteArray reply, Then then = Then::Close) : reply_(std::move(reply)), then_(then)
    {
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            // The loop drains every pending connection, because one newConnection signal can stand
            // for several.
            while (QTcpSocket *client = server_.nextPendingConnection()) {
                QObject::connect(client, &QTcpSocket::readyRead, client, [this, client] { serve(client); });
                QObject::connect(client, &QTcpSocket::disconnected, client, [this, client] {
                    ++disconnects;
                    client->deleteLater();
                });
            }
        });
    }
    QString url(const char *path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(QLatin1String(path));
    }
    // Everything clients have sent so far, collected over every readyRead of every connection.
    QByteArray request;
    int disconnects = 0;
    // Bytes of body sent after the reply.
    qint64 sent = 0;
    // What an endless or dripping server sends at most, so that a client that
    // reads on without a limit cannot take the whole machine's memory.
    static constexpr qint64 SafetyBytes = 256 * 1024 * 1024;
    // Read when the reply is served, so a change has to be made before the request arrives.
    int dripMs = 100;

private:
    // Nothing is sent until the blank line that ends the request head has arrived. Silent never
    // answers, and served_ makes sure the reply goes out only once, even if more bytes arrive.
    void serve(QTcpSocket *client)
    {
        request += client->readAll();
        if (!request.contains("\r\n\r\n") || then_ == Then::Silent || served_)
            return;
        served_ = true;
        client->write(reply_);
        switch (then_) {
        case Then::Close:
            // disconnectFromHost first writes out whatever is still queued, then closes, so the
            // whole reply reaches the client.
            client->disconnectFromHost();
            break;
        case Then::Silent:
            break;
        // At most four 64 KiB chunks (256 KiB) are queued at a time, and each bytesWritten tops
        // the queue up again, so the pace is set by how fast the client reads. Sending stops at
        // SafetyBytes, which is 4096 chunks.
        case Then::Endless: {
            const QByteArray chunk(64 * 1024, '.');
            auto more = [this, client, chunk] {
                while (client->bytesToWrite() < 4 * chunk.size() && sent < SafetyBytes) {
                    client->write(chunk);
                    sent += chunk.size();
                }
            };
            QObject::connect(client, &QTcpSocket::bytesWritten, client, more);
            more();
            break;
        }
        case Then::Drip: {
            // The timer is a child of the client, so it goes away with the client; each tick adds
            // one byte until SafetyBytes.
            auto *timer = new QTimer(client);
            QObject::connect(timer, &QTimer::timeout, client, [this, client] {
                if (sent < SafetyBytes && client->write(".", 1) == 1)
                    ++sent;
            });
            timer->start(dripMs);
            break;
        }
        }
    }
    QTcpServer server_;
    QByteArray reply_;
    Then then_;
    // One reply per server, whatever the number of reads.
    bool served_ = false;
};

// Builds a full answer with an exact Content-Length. Each header in moreHeaders must end in CRLF,
// because it is placed just before Content-Length.
QByteArray httpReply(const char *statusLine, const QByteArray &body, const QByteArray &moreHeaders = {})
{
    return QByteArray(statusLine) + "\r\nContent-Type: text/xml\r\n" + moreHeaders +
           "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// The head of an answer whose body ends when the connection does.
const QByteArray OpenEndedHead = "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nConnection: close\r\n\r\n";

// What the socket's events brought.
struct Events
{
    int pages = 0, errors = 0;
    int status = 0, code = 0;
    QString url;
    QByteArray body;
    // Replaces both of the socket's handlers; they capture this, so the Events must outlive the
    // socket's requests.
    void watch(kit::HTTPSocket &socket)
    {
        socket.onPageReceived = [this](const QString &u, int s, const QByteArray &b) {
            ++pages;
            url = u;
            status = s;
            body = b;
        };
        socket.onError = [this](int c) {
            ++errors;
            code = c;
        };
    }
    bool any() const { return pages + errors > 0; }
};

TEST(QtHTTPSocket, DeliversTheWholeBodyWhateverTheStatus)
{
    // The feed holds an escaped entity, line breaks and a non-ASCII letter, and the body must
    // still come back byte for byte.
    const QByteArray feed = "<?xml version=\"1.0\"?>\n<Update><CurrentVersion>3.1.4</CurrentVersion>\n"
                            "<Description>Faster &amp; smaller.\nCafé</Description><Free>Yes</Free></Update>\n";
    const struct
    {
        const char *statusLine;
        int status;
    } cases[] = {{"HTTP/1.1 200 OK", 200}, {"HTTP/1.1 404 Not Found", 404}, {"HTTP/1.1 500 Oops", 500}};
    for (const auto &c : cases) {
        LoopbackServer server(httpReply(c.statusLine, feed));
        QtHTTPSocket socket(builtModules());
        Events events;
        events.watch(socket);
        const QString url = server.url("/Updates/vellary.xml");
        socket.get(url);
        // get() only starts the request; the answer's event comes later from the event loop.
        EXPECT_FALSE(events.any()) << "get() returns before the answer";
        ASSERT_TRUE(QTest::qWaitFor([&] { return events.any(); }, 10000)) << c.statusLine;
        EXPECT_EQ(events.pages, 1) << c.statusLine;
        EXPECT_EQ(events.errors, 0);
        EXPECT_EQ(events.status, c.status);
        EXPECT_EQ(events.body, feed);
        EXPECT_EQ(events.url, url);
        EXPECT_TRUE(server.request.startsWith("GET /Updates/vellary.xml HTTP/1.1\r\n")) << server.request.constData();
        // The short wait gives a second, late event a chance to show up before the count is
        // checked again.
        QTest::qWait(20);
        EXPECT_EQ(events.pages + events.errors, 1) << "exactly one event";
    }
}

TEST(QtHTTPSocket, RefusedConnectionIsAnError)
{
    // The server is only there to reserve a free port; once it is closed at the end of the block,
    // nothing listens there and the connection is refused.
    quint16 port = 0;
    {
        QTcpServer closed;
        ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
        port = closed.serverPort();
    }
    QtHTTPSocket socket(builtModules());
    Events events;
    events.watch(socket);
    socket.get(QStringLiteral("http://127.0.0.1:%1/Updates/vellary.xml").arg(port));
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.any(); }, 10000));
    EXPECT_EQ(events.errors, 1);
    EXPECT_EQ(events.pages, 0);
    EXPECT_EQ(events.code, int(QNetworkReply::ConnectionRefusedError));
}

// ---------------------------------------------------------------- bounds

// A line of /proc/self/status in kB ("VmRSS", "VmHWM").
qint64 memoryKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // Parses a line like "VmRSS:   12345 kB" to 12345: the text after the colon is trimmed and its
    // first word taken; -1 if the file cannot be read or has no such field.
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').first().toLongLong();
    return -1;
}

// How much the process's peak memory grew, and how long it took, while a
// request ran to its one event.
struct Bounds
{
    qint64 growthKb = 0, elapsedMs = 0;
};

// The default wait of 35 s is longer than the socket's 30 s limit, so a timeout still arrives as
// an event before the wait gives up.
Bounds runToTheEnd(kit::HTTPSocket &socket, Events &events, const QString &url, int waitMs = 35000)
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5"); // the peak starts again from the memory in use now
    clear.close();
    const qint64 before = memoryKb("VmRSS");
    QElapsedTimer clock;
    clock.start();
    socket.get(url);
    EXPECT_TRUE(QTest::qWaitFor([&] { return events.any(); }, waitMs)) << "no answer";
    // Growth is the peak minus the use before; for example, 80000 kB before and a peak of 85000 kB
    // give 5000.
    return {memoryKb("VmHWM") - before, clock.elapsed()};
}

QByteArray feedWith(const QByteArray &version, const QByteArray &description)
{
    return "<Update><CurrentVersion>" + version + "</CurrentVersion><Description>" + description +
           "</Description><Free>Yes</Free></Update>";
}

TEST(QtHTTPSocket, AnswerIsReadUpToTheCapAndALongerOneEndsEarlyInAnError)
{
    constexpr qsizetype cap = kit::HTTPSocket::MaxAnswerBytes;
    // Pins the cap, so that atCap and overCap really are the exact limit and one byte more.
    ASSERT_EQ(cap, 64 * 1024);
    using Then = LoopbackServer::Then;
    // Anything over the cap is an error, whether the length comes from Content-Length or from the
    // connection closing, and on a 404 as well.
    const QByteArray atCap(cap, 'x'), overCap(cap + 1, 'x');
    const struct
    {
        const char *name;
        QByteArray reply;
        Then then;
        bool page;
    } cases[] = {
        {"exactly the cap", httpReply("HTTP/1.1 200 OK", atCap), Then::Close, true},
        {"exactly the cap, ended by closing", OpenEndedHead + atCap, Then::Close, true},
        {"a byte over", httpReply("HTTP/1.1 200 OK", overCap), Then::Close, false},
        {"a byte over, ended by closing", OpenEndedHead + overCap, Then::Close, false},
        {"a byte over, on an error page", httpReply("HTTP/1.1 404 Not Found", overCap), Then::Close, false},
        {"1 MB description", httpReply("HTTP/1.1 200 OK", feedWith("9.0.0", QByteArray(1 << 20, 'd'))), Then::Close,
         false},
        {"10 MB of dots in the version", httpReply("HTTP/1.1 200 OK", feedWith(QByteArray(10 << 20, '.'), "")),
         Then::Close, false},
        {"endless", OpenEndedHead + "<Update><Description>", Then::Endless, false},
    };
    for (const auto &c : cases) {
        LoopbackServer server(c.reply, c.then);
        QtHTTPSocket socket(builtModules());
        Events events;
        events.watch(socket);
        const Bounds used = runToTheEnd(socket, events, server.url("/Updates/vellary.xml"));
        if (c.page) {
            EXPECT_EQ(events.pages, 1) << c.name;
            EXPECT_EQ(events.body, atCap) << c.name;
        } else {
            EXPECT_EQ(events.errors, 1) << c.name;
            EXPECT_EQ(events.code, kit::HTTPSocket::AnswerTooLongError) << c.name;
        }
        // Loose bounds: the answer is given up on at the cap, long before the
        // time limit, and what the client keeps of it is small.
        EXPECT_LT(used.elapsedMs, 5000) << c.name;
        // 16 MiB is well below the 10 MB and endless cases, so a client that kept the whole answer
        // would fail here.
        EXPECT_LT(used.growthKb, 16 * 1024) << c.name << ": the peak memory grew by " << used.growthKb << " kB";
        if (c.then == Then::Endless) {
            // For the endless server, the client must hang up, and the server must not have
            // reached its safety limit.
            EXPECT_TRUE(QTest::qWaitFor([&] { return server.disconnects > 0; }, 5000)) << "the client hung up";
            EXPECT_LT(server.sent, LoopbackServer::SafetyBytes) << "the client stopped reading";
        }
    }
}

// The limit covers the whole request, not just quiet spells: a byte every 100 ms keeps the
// connection busy, yet the request still ends at the limit.
TEST(QtHTTPSocket, WholeRequestEndsAtTheTimeLimitWhateverTrickles)
{
    // A shorter limit proves what the 30 s one does, without the wait.
    constexpr int limitMs = 1000;
    using Then = LoopbackServer::Then;
    const struct
    {
        const char *name;
        QByteArray reply;
        Then then;
    } cases[] = {
        {"silent", {}, Then::Silent},
        {"a byte every 100 ms", OpenEndedHead, Then::Drip},
        {"a byte every 100 ms of a 2 kB body", httpReply("HTTP/1.1 200 OK", QByteArray(2048, '.')).chopped(2048),
         Then::Drip},
    };
    for (const auto &c : cases) {
        LoopbackServer server(c.reply, c.then);
        // The second argument is the time limit in ms.
        QtHTTPSocket socket(builtModules(), limitMs);
        Events events;
        events.watch(socket);
        const Bounds used = runToTheEnd(socket, events, server.url("/Updates/vellary.xml"));
        EXPECT_EQ(events.errors, 1) << c.name;
        EXPECT_EQ(events.code, int(QNetworkReply::TimeoutError)) << c.name;
        // The error arrives no sooner than 950 ms and before 3000 ms.
        EXPECT_GE(used.elapsedMs, limitMs - 50) << c.name;
        EXPECT_LT(used.elapsedMs, limitMs + 2000) << c.name;
        EXPECT_TRUE(QTest::qWaitFor([&] { return server.disconnects > 0; }, 5000)) << c.name << ": the client hung up";
    }
}

TEST(QtHTTPSocket, PlatformSocketsHaveTheThirtySecondLimit)
{
    EXPECT_EQ(QtHTTPSocket::TimeLimitMs, 30000);
    kit::qt::QtPlatform platform(builtModules());
    const auto socket = platform.newHTTPSocket();
    // The dynamic_cast checks the type, so the static_cast on the next line is on a QtHTTPSocket.
    ASSERT_NE(dynamic_cast<QtHTTPSocket *>(socket.get()), nullptr);
    EXPECT_EQ(static_cast<QtHTTPSocket &>(*socket).timeLimitMs(), QtHTTPSocket::TimeLimitMs);
}

// The transfer lives in the module vellary-net, loaded at the first request.
// Without it, or with a file there that is not that module, the check ends
// the way it ends without a network: in a communication error, from the
// event loop like every answer.
TEST(QtHTTPSocket, WithoutItsModuleARequestEndsInAnError)
{
    // Three folders with no usable net module: an empty one, one whose net module name links to
    // the print module, and one where that name holds plain text; a folder given as an empty
    // string is tried as well.
    QTemporaryDir empty, wrong, garbage;
    // Another of the view's modules, and a file that is no library at all.
    ASSERT_TRUE(QFile::link(QDir(QStringLiteral(VELLARY_MODULE_DIR)).filePath(QStringLiteral("vellary-print.so")),
                            wrong.filePath(QStringLiteral("vellary-net.so"))));
    QFile text(garbage.filePath(QStringLiteral("vellary-net.so")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a library\n");
    text.close();
    const QString folders[] = {empty.path(), wrong.path(), garbage.path(), QString()};
    for (const QString &folder : folders) {
        SCOPED_TRACE(folder.toStdString());
        const kit::qt::ModuleFolder modules(folder);
        QString error;
        EXPECT_EQ(modules.net(&error), nullptr);
        EXPECT_FALSE(error.isEmpty());
        // A socket on a folder that fails still accepts get(); the failure comes back as
        // NoModuleError, and nothing is sent to port 1.
        QtHTTPSocket socket(modules);
        Events events;
        events.watch(socket);
        socket.get(QStringLiteral("http://127.0.0.1:1/Updates/vellary.xml"));
        EXPECT_FALSE(events.any()) << "get() returns before the answer";
        ASSERT_TRUE(QTest::qWaitFor([&] { return events.any(); }, 5000));
        EXPECT_EQ(events.errors, 1);
        EXPECT_EQ(events.code, QtHTTPSocket::NoModuleError);
    }
    QString error;
    // After the failures, the folder of the built modules still gives its net module.
    EXPECT_NE(builtModules().net(&error), nullptr) << error.toStdString();
}

TEST(QtHTTPSocket, EncodedOrBrokenAnswerIsAnErrorNeverAPage)
{
    const QByteArray feed = "<CurrentVersion>3.1.4</CurrentVersion><Description>Faster.</Description><Free>Yes</Free>";
    // The feed packed as a server would with "deflate" (a zlib stream).
    const QByteArray deflated = qCompress(feed).mid(4);
    const QByteArray garbage = "\x1f\x8b\x08 not gzip at all";
    const struct
    {
        const char *name;
        QByteArray reply;
        int code; // 0: a page with the feed
    } cases[] = {
        {"bad gzip", httpReply("HTTP/1.1 200 OK", garbage, "Content-Encoding: gzip\r\n"),
         QNetworkReply::UnknownContentError},
        {"bad gzip on an error page", httpReply("HTTP/1.1 404 Not Found", garbage, "Content-Encoding: gzip\r\n"),
         QNetworkReply::UnknownContentError},
        {"good deflate, never asked for", httpReply("HTTP/1.1 200 OK", deflated, "Content-Encoding: deflate\r\n"),
         QNetworkReply::UnknownContentError},
        {"unknown encoding", httpReply("HTTP/1.1 200 OK", feed, "Content-Encoding: x-rot13\r\n"),
         QNetworkReply::UnknownContentError},
        {"identity", httpReply("HTTP/1.1 200 OK", feed, "Content-Encoding: identity\r\n"), 0},
        {"a body cut short", httpReply("HTTP/1.1 200 OK", feed + feed).chopped(feed.size()),
         QNetworkReply::RemoteHostClosedError},
    };
    for (const auto &c : cases) {
        LoopbackServer server(c.reply);
        QtHTTPSocket socket(builtModules());
        Events events;
        events.watch(socket);
        runToTheEnd(socket, events, server.url("/Updates/vellary.xml"));
        // The header is searched for in lowercase, so its capitalisation does not matter.
        EXPECT_TRUE(server.request.toLower().contains("\r\naccept-encoding: identity\r\n"))
            << "the answer is asked for as it is: " << server.request.constData();
        if (c.code == 0) {
            EXPECT_EQ(events.pages, 1) << c.name;
            EXPECT_EQ(events.body, feed) << c.name;
        } else {
            EXPECT_EQ(events.errors, 1) << c.name;
            EXPECT_EQ(events.code, c.code) << c.name;
        }
    }
}

TEST(QtHTTPSocket, ClosedOrDestroyedSocketReportsNothing)
{
    for (const bool destroy : {false, true}) {
        // A silent server keeps the request pending, so nothing can arrive except from close() or
        // destruction.
        LoopbackServer silent{{}, LoopbackServer::Then::Silent};
        auto socket = std::make_unique<QtHTTPSocket>(builtModules());
        Events events;
        events.watch(*socket);
        socket->get(silent.url("/Updates/vellary.xml"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !silent.request.isEmpty(); }, 10000)) << "the request went out";
        if (destroy)
            socket.reset();
        else
            socket->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return silent.disconnects > 0; }, 10000)) << "the connection is dropped";
        // A short wait for any late event after the drop.
        QTest::qWait(20);
        EXPECT_FALSE(events.any()) << (destroy ? "destroyed" : "closed");
    }
}

// ---------------------------------------------------------------- the message dialog

struct SeenDialog
{
    QString title, text, informative;
    Qt::TextFormat informativeFormat = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList captions;
    QString defaultButton;
};

// Once the next dialog is up: records it and presses the button of a caption,
// or a key.
void answerNextDialog(SeenDialog &seen, const QString &caption, std::optional<Qt::Key> key = {})
{
    // The single shot fires inside the modal dialog's own event loop. seen is captured by
    // reference, so it must outlive the blocking showMessageDialog call that follows.
    QTimer::singleShot(20, [&seen, caption, key] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.informative = box->informativeText();
        // Found by the object name Qt gives the message box's informative label; if no label has
        // that name, the format stays AutoText and the plain-text check fails.
        if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
            seen.informativeFormat = label->textFormat();
        seen.icon = box->icon();
        for (QAbstractButton *b : box->buttons())
            seen.captions.append(b->text());
        // Sorted, so the comparison does not depend on how the platform lays out its buttons.
        seen.captions.sort();
        seen.defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        // A key press instead of a click: Return picks the default button, Escape cancels.
        if (key) {
            QTest::keyClick(box, *key);
            return;
        }
        for (QAbstractButton *b : box->buttons())
            if (b->text() == caption)
                b->click();
    });
}

TEST(QtMessageDialog, ShowsItsTextsPlainAndTellsTheButtonPressed)
{
    kit::MessageDialog dialog;
    dialog.title = QStringLiteral("New version available!");
    dialog.message = QStringLiteral("Version 3.1.4 is now available. ");
    // Markup and an entity in the explanation, which must be shown as plain text.
    dialog.explanation = QStringLiteral("<b>Faster</b> &amp; <a href=\"http://elsewhere.example/\">smaller</a>");
    dialog.icon = kit::MessageDialog::QuestionIcon;
    dialog.cancelButton.visible = true;
    dialog.alternateActionButton = {QStringLiteral("Go to Website"), true};

    using Answer = kit::MessageDialog::Answer;
    const struct
    {
        const char *caption;
        std::optional<Qt::Key> key;
        Answer answer;
    } cases[] = {
        {"OK", {}, Answer::Action},
        {"Cancel", {}, Answer::Cancel},
        {"Go to Website", {}, Answer::Alternate},
        {"", Qt::Key_Return, Answer::Action},
        {"", Qt::Key_Escape, Answer::Cancel},
    };
    kit::qt::QtPlatform platform;
    for (const auto &c : cases) {
        SeenDialog seen;
        answerNextDialog(seen, QString::fromLatin1(c.caption), c.key);
        // Blocks until the button or key from answerNextDialog closes the dialog; for example,
        // Return presses the default OK and gives Action.
        EXPECT_EQ(platform.showMessageDialog(dialog), c.answer) << c.caption;
        EXPECT_EQ(seen.title, dialog.title);
        EXPECT_EQ(seen.text, dialog.message);
        EXPECT_EQ(seen.informative, dialog.explanation);
        EXPECT_EQ(seen.informativeFormat, Qt::PlainText) << "the feed's text is never markup";
        EXPECT_EQ(seen.icon, QMessageBox::Question);
        EXPECT_EQ(seen.captions,
                  QStringList({QStringLiteral("Cancel"), QStringLiteral("Go to Website"), QStringLiteral("OK")}));
        EXPECT_EQ(seen.defaultButton, QStringLiteral("OK"));
    }

    // Hidden buttons are not there.
    kit::MessageDialog plain;
    plain.message = QStringLiteral("Only OK");
    SeenDialog seen;
    answerNextDialog(seen, QStringLiteral("OK"));
    EXPECT_EQ(platform.showMessageDialog(plain), Answer::Action);
    // With cancel and alternate left hidden, OK is the only button.
    EXPECT_EQ(seen.captions, QStringList{QStringLiteral("OK")});
}

TEST(QtMessageDialog, NewVersionDialogAtItsBoundsKeepsItsButtonsOnTheScreen)
{
    using vellary::UpdateWindow;
    // The widest letter, in texts longer than the dialog shows, cut to what it
    // shows: one long word, and many lines of words.
    const QString longWord(100000, QLatin1Char('W'));
    QStringList lines;
    for (int i = 0; i < 1000; ++i)
        lines.append(QStringLiteral("WWWW WWW WWWWW WW WWWWWW"));
    // shownText cuts the text to the given character and line limits before it reaches the dialog.
    const QString version = kit::shownText(longWord, UpdateWindow::ShownVersionChars, UpdateWindow::ShownVersionLines);
    // One long word, the 1000 lines joined by line breaks, and the same lines joined by spaces
    // into one long paragraph.
    const QString descriptions[] = {
        kit::shownText(longWord, UpdateWindow::ShownDescriptionChars, UpdateWindow::ShownDescriptionLines),
        kit::shownText(lines.join(QLatin1Char('\n')), UpdateWindow::ShownDescriptionChars,
                       UpdateWindow::ShownDescriptionLines),
        kit::shownText(lines.join(QLatin1Char(' ')), UpdateWindow::ShownDescriptionChars,
                       UpdateWindow::ShownDescriptionLines),
    };
    kit::qt::QtPlatform platform;
    for (const QString &description : descriptions) {
        kit::MessageDialog dialog;
        dialog.title = QStringLiteral("New version available!");
        dialog.message = QStringLiteral("Version ") + version +
                         QStringLiteral(" is now available. (You are using version 2.2.0.) This is a paid upgrade. "
                                        "Would you like to automatically download the trial version (using your web "
                                        "browser)?");
        dialog.explanation = description;
        dialog.icon = kit::MessageDialog::QuestionIcon;
        dialog.cancelButton.visible = true;
        dialog.alternateActionButton = {QStringLiteral("Go to Website"), true};

        QRect screen, frame;
        QList<QRect> buttons;
        // Records the available screen area, the dialog's frame and each button's place on the
        // screen, then rejects the dialog so showMessageDialog returns.
        QTimer::singleShot(20, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            screen = box->screen()->availableGeometry();
            frame = box->frameGeometry();
            for (QAbstractButton *b : box->buttons())
                buttons.append(QRect(b->mapToGlobal(QPoint(0, 0)), b->size()));
            box->reject();
        });
        QElapsedTimer clock;
        clock.start();
        platform.showMessageDialog(dialog);
        EXPECT_LT(clock.elapsed(), 2000) << "the dialog is quick to lay out";
        ASSERT_FALSE(screen.isEmpty());
        // One long word is not broken: it runs out of the label, which takes
        // the screen's width, but the dialog keeps its height and buttons.
        EXPECT_TRUE(frame.top() >= screen.top() && frame.bottom() <= screen.bottom())
            << "screen " << screen.width() << "x" << screen.height() << ", dialog " << frame.width() << "x"
            << frame.height();
        // All three buttons must be present and lie wholly inside the screen's available area.
        ASSERT_EQ(buttons.size(), 3);
        for (const QRect &b : buttons)
            EXPECT_TRUE(screen.contains(b)) << "a button at " << b.x() << "," << b.y();
    }
}

} // namespace
