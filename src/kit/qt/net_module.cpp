// The module vellary-net: the update check's HTTP transfer on
// QNetworkAccessManager, loaded at the first request (qt_modules.h).

#include "qt_network.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace kit::qt {

namespace {

// Whether the server gave a whole answer: no error, or only the one that Qt
// derives from an HTTP error status (the 2xx codes of content errors, the 4xx
// codes of server errors). The same codes on an answer whose status is no
// error tell of a fault of their own.
bool answeredByServer(QNetworkReply::NetworkError error, int status)
{
    const int code = int(error);
    return code == 0 || (status >= 400 && ((code >= 201 && code <= 299) || (code >= 401 && code <= 499)));
}

// Whether the body comes as it is. It is asked for uncompressed; a body that
// the server packs all the same would otherwise be read as the feed.
bool plainBody(const QNetworkReply &reply)
{
    const QByteArray encoding = reply.rawHeader("Content-Encoding").trimmed();
    return encoding.isEmpty() || encoding.compare("identity", Qt::CaseInsensitive) == 0;
}

class NetTransfer : public HttpTransfer
{
public:
    explicit NetTransfer(int timeLimitMs)
    {
        deadline_.setSingleShot(true);
        deadline_.setInterval(timeLimitMs);
        QObject::connect(&deadline_, &QTimer::timeout, &manager_, [this] { giveUp(int(QNetworkReply::TimeoutError)); });
    }
    ~NetTransfer() override { abandon(); }

    void get(const QString &url) override
    {
        QNetworkRequest request{QUrl(url)};
        // One request to the address asked for: a redirect is an answer like
        // any other, read from its body, and never followed to another host.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        // The body as it is, never compressed: Qt would otherwise ask for it
        // packed and unpack it on the way, and a failed unpacking would pass
        // for an answer. So the cap below counts the bytes that the server
        // sends.
        request.setRawHeader("Accept-Encoding", "identity");
        reply_ = manager_.get(request);
        deadline_.start();
        // Qt keeps no more of the answer than one byte past the most that is
        // read, and an answer that passes it is given up on there, so that an
        // endless answer never fills the memory.
        reply_->setReadBufferSize(HTTPSocket::MaxAnswerBytes + 1);
        QObject::connect(reply_, &QNetworkReply::readyRead, &manager_, [this] {
            if (reply_ && reply_->bytesAvailable() > HTTPSocket::MaxAnswerBytes)
                giveUp(HTTPSocket::AnswerTooLongError);
        });
        QObject::connect(reply_, &QNetworkReply::finished, &manager_, [this] { finished(); });
    }

    void abandon() override
    {
        deadline_.stop();
        if (!reply_)
            return;
        QNetworkReply *reply = reply_;
        reply_ = nullptr;
        reply->disconnect(&manager_);
        reply->abort();
        reply->deleteLater();
    }

private:
    // Ends the request under way and reports the code from the event loop.
    void giveUp(int code)
    {
        abandon();
        // Not from inside the reply's own signal: the error's message box
        // runs an event loop of its own.
        QMetaObject::invokeMethod(
            &manager_, [this, code] { onError(code); }, Qt::QueuedConnection);
    }

    void finished()
    {
        deadline_.stop();
        QNetworkReply *reply = reply_;
        if (!reply)
            return;
        reply_ = nullptr;
        reply->deleteLater();
        // A server that answered gives a page whatever its status (an error
        // page is read like any other body). A request that got no whole
        // answer (no connection, a connection broken) is an error, and so is
        // a body packed in a way that was not asked for.
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid() || !answeredByServer(reply->error(), status.toInt()))
            onError(int(reply->error()));
        else if (!plainBody(*reply))
            onError(int(QNetworkReply::UnknownContentError));
        else
            onPage(status.toInt(), reply->readAll());
    }

    QTimer deadline_;
    // The replies are its children: they go with the transfer, and a reply
    // that ends after that reaches nobody.
    QNetworkAccessManager manager_;
    QPointer<QNetworkReply> reply_;
};

HttpTransfer *newTransfer(int timeLimitMs) { return new NetTransfer(timeLimitMs); }

constexpr NetModule entries = {ModuleInterfaceVersion, &newTransfer};

} // namespace

} // namespace kit::qt

extern "C" Q_DECL_EXPORT const kit::qt::NetModule *vellary_net_module() { return &kit::qt::entries; }
