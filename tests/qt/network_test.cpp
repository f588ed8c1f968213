// The HTTP socket against a small server of the test's own on 127.0.0.1, and
// the new-version dialog as Qt shows it.

#include "qt_network.h"
#include "qt_platform.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

namespace {

using kit::qt::QtHTTPSocket;

// Answers each request on the loopback with a fixed reply, or holds the
// connection open without a word. It lives only as long as the test.
class LoopbackServer
{
public:
    explicit LoopbackServer(QByteArray reply) : reply_(std::move(reply))
    {
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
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
    QByteArray request;
    int disconnects = 0;

private:
    void serve(QTcpSocket *client)
    {
        request += client->readAll();
        if (!request.contains("\r\n\r\n") || reply_.isEmpty())
            return;
        client->write(reply_);
        client->disconnectFromHost();
    }
    QTcpServer server_;
    QByteArray reply_;
};

QByteArray httpReply(const char *statusLine, const QByteArray &body)
{
    return QByteArray(statusLine) + "\r\nContent-Type: text/xml\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

// What the socket's events brought.
struct Events
{
    int pages = 0, errors = 0;
    int status = 0, code = 0;
    QString url;
    QByteArray body;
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
    const QByteArray feed = "<?xml version=\"1.0\"?>\n<Update><CurrentVersion>3.1.4</CurrentVersion>\n"
                            "<Description>Faster &amp; smaller.\nCafé</Description><Free>Yes</Free></Update>\n";
    const struct
    {
        const char *statusLine;
        int status;
    } cases[] = {{"HTTP/1.1 200 OK", 200}, {"HTTP/1.1 404 Not Found", 404}, {"HTTP/1.1 500 Oops", 500}};
    for (const auto &c : cases) {
        LoopbackServer server(httpReply(c.statusLine, feed));
        QtHTTPSocket socket;
        Events events;
        events.watch(socket);
        const QString url = server.url("/Updates/vellary.xml");
        socket.get(url);
        EXPECT_FALSE(events.any()) << "get() returns before the answer";
        ASSERT_TRUE(QTest::qWaitFor([&] { return events.any(); }, 10000)) << c.statusLine;
        EXPECT_EQ(events.pages, 1) << c.statusLine;
        EXPECT_EQ(events.errors, 0);
        EXPECT_EQ(events.status, c.status);
        EXPECT_EQ(events.body, feed);
        EXPECT_EQ(events.url, url);
        EXPECT_TRUE(server.request.startsWith("GET /Updates/vellary.xml HTTP/1.1\r\n")) << server.request.constData();
        QTest::qWait(20);
        EXPECT_EQ(events.pages + events.errors, 1) << "exactly one event";
    }
}

TEST(QtHTTPSocket, RefusedConnectionIsAnError)
{
    quint16 port = 0;
    {
        QTcpServer closed;
        ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
        port = closed.serverPort();
    }
    QtHTTPSocket socket;
    Events events;
    events.watch(socket);
    socket.get(QStringLiteral("http://127.0.0.1:%1/Updates/vellary.xml").arg(port));
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.any(); }, 10000));
    EXPECT_EQ(events.errors, 1);
    EXPECT_EQ(events.pages, 0);
    EXPECT_EQ(events.code, int(QNetworkReply::ConnectionRefusedError));
}

TEST(QtHTTPSocket, SilentServerEndsInAnErrorAfterTheTimeLimit)
{
    LoopbackServer silent{QByteArray()};
    QtHTTPSocket socket(150);
    Events events;
    events.watch(socket);
    socket.get(silent.url("/Updates/vellary.xml"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.any(); }, 10000));
    EXPECT_EQ(events.errors, 1);
    EXPECT_EQ(events.code, int(QNetworkReply::OperationCanceledError));
}

TEST(QtHTTPSocket, ClosedOrDestroyedSocketReportsNothing)
{
    for (const bool destroy : {false, true}) {
        LoopbackServer silent{QByteArray()};
        auto socket = std::make_unique<QtHTTPSocket>();
        Events events;
        events.watch(*socket);
        socket->get(silent.url("/Updates/vellary.xml"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !silent.request.isEmpty(); }, 10000)) << "the request went out";
        if (destroy)
            socket.reset();
        else
            socket->close();
        ASSERT_TRUE(QTest::qWaitFor([&] { return silent.disconnects > 0; }, 10000)) << "the connection is dropped";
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
    QTimer::singleShot(20, [&seen, caption, key] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.informative = box->informativeText();
        if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
            seen.informativeFormat = label->textFormat();
        seen.icon = box->icon();
        for (QAbstractButton *b : box->buttons())
            seen.captions.append(b->text());
        seen.captions.sort();
        seen.defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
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
    EXPECT_EQ(seen.captions, QStringList{QStringLiteral("OK")});
}

} // namespace
