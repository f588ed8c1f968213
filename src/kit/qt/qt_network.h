#pragma once
// The HTTP client socket on QNetworkAccessManager.

#include "network.h"

#include <QNetworkAccessManager>
#include <QPointer>
#include <QTimer>

class QNetworkReply;

namespace kit::qt {

class QtHTTPSocket : public HTTPSocket
{
public:
    // A request ends in QNetworkReply::TimeoutError this long after it
    // started, whatever has come by then: Qt has no limit of its own, and a
    // silent server, or one that sends a byte now and then, would keep the
    // check waiting.
    static constexpr int TimeLimitMs = 30000;

    explicit QtHTTPSocket(int timeLimitMs = TimeLimitMs);
    ~QtHTTPSocket() override;

    int timeLimitMs() const { return deadline_.interval(); }

protected:
    void startGet(const QString &url) override;
    void abandon() override;

private:
    void finished();
    // Ends the request under way and reports the code from the event loop.
    void giveUp(int code);

    QTimer deadline_;
    // The replies are its children: they go with the socket, and a reply that
    // ends after that reaches nobody.
    QNetworkAccessManager manager_;
    QPointer<QNetworkReply> reply_;
};

} // namespace kit::qt
