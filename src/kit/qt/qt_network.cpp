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

QtHTTPSocket::QtHTTPSocket(int transferTimeoutMs) : timeoutMs_(transferTimeoutMs) {}

QtHTTPSocket::~QtHTTPSocket() { abandon(); }

void QtHTTPSocket::startGet(const QString &url)
{
    QNetworkRequest request{QUrl(url)};
    request.setTransferTimeout(timeoutMs_);
    // One request to the address asked for: a redirect is an answer like any
    // other, read from its body, and never followed to another host.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    reply_ = manager_.get(request);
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
    QNetworkReply *reply = reply_;
    if (!reply)
        return;
    reply_ = nullptr;
    reply->deleteLater();
    // A server that answered gives a page whatever its status (an error page
    // is read like any other body). A request that got no whole answer (no
    // connection, a connection broken or silent for too long) is an error.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && answeredByServer(reply->error()))
        deliverPage(status.toInt(), reply->readAll());
    else
        deliverError(int(reply->error()));
}

} // namespace kit::qt
