#pragma once
// The HTTP client socket on QNetworkAccessManager.

#include "network.h"

#include <QNetworkAccessManager>
#include <QPointer>

class QNetworkReply;

namespace kit::qt {

class QtHTTPSocket : public HTTPSocket
{
public:
    // A request that has seen no data for this long ends in an error; Qt has
    // no limit of its own, and a silent server would keep the check waiting.
    static constexpr int TransferTimeoutMs = 30000;

    explicit QtHTTPSocket(int transferTimeoutMs = TransferTimeoutMs);
    ~QtHTTPSocket() override;

protected:
    void startGet(const QString &url) override;
    void abandon() override;

private:
    void finished();
    // Ends the request under way and reports the code from the event loop.
    void giveUp(int code);

    int timeoutMs_;
    // The replies are its children: they go with the socket, and a reply that
    // ends after that reaches nobody.
    QNetworkAccessManager manager_;
    QPointer<QNetworkReply> reply_;
};

} // namespace kit::qt
