#include "qt_network.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace kit::qt {

namespace {

// No error, or one that only reports the HTTP status of a whole answer: the
// 2xx codes of content errors and the 4xx codes of server errors.
bool answeredByServer(QNetworkReply::NetworkError error)
{
    const int code = int(error);
    return code == 0 || (code >= 201 && code <= 299) || (code >= 401 && code <= 499);
}

} // namespace

QtHTTPSocket::QtHTTPSocket(int timeLimitMs)
{
    deadline_.setSingleShot(true);
    deadline_.setInterval(timeLimitMs);
    QObject::connect(&deadline_, &QTimer::timeout, &manager_, [this] { giveUp(int(QNetworkReply::TimeoutError)); });
}

QtHTTPSocket::~QtHTTPSocket() { abandon(); }

void QtHTTPSocket::startGet(const QString &url)
{
    QNetworkRequest request{QUrl(url)};
    // One request to the address asked for: a redirect is an answer like any
    // other, read from its body, and never followed to another host.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    reply_ = manager_.get(request);
    deadline_.start();
    // Qt keeps no more of the answer than one byte past the most that is
    // read, and an answer that passes it is given up on there, so that an
    // endless answer never fills the memory.
    reply_->setReadBufferSize(MaxAnswerBytes + 1);
    QObject::connect(reply_, &QNetworkReply::readyRead, &manager_, [this] {
        if (reply_ && reply_->bytesAvailable() > MaxAnswerBytes)
            giveUp(AnswerTooLongError);
    });
    QObject::connect(reply_, &QNetworkReply::finished, &manager_, [this] { finished(); });
}

void QtHTTPSocket::abandon()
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

void QtHTTPSocket::giveUp(int code)
{
    abandon();
    // Not from inside the reply's own signal: the error's message box runs an
    // event loop of its own.
    QMetaObject::invokeMethod(
        &manager_, [this, code] { deliverError(code); }, Qt::QueuedConnection);
}

void QtHTTPSocket::finished()
{
    deadline_.stop();
    QNetworkReply *reply = reply_;
    if (!reply)
        return;
    reply_ = nullptr;
    reply->deleteLater();
    // A server that answered gives a page whatever its status (an error page
    // is read like any other body). A request that got no whole answer (no
    // connection, a connection broken) is an error.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && answeredByServer(reply->error()))
        deliverPage(status.toInt(), reply->readAll());
    else
        deliverError(int(reply->error()));
}

} // namespace kit::qt
