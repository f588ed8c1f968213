#pragma once
// The HTTP client socket of the update check. The transfer itself runs on
// QNetworkAccessManager in the module vellary-net (qt_modules.h), loaded at
// the first request.

#include "network.h"
#include "qt_modules.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace kit::qt {

// One GET as the module carries it out. Later, from the event loop, exactly
// one of the two callbacks runs, unless the transfer is abandoned first: the
// whole answer of a server, or the code of the error.
class HttpTransfer
{
public:
    virtual ~HttpTransfer() = default;
    virtual void get(const QString &url) = 0;
    virtual void abandon() = 0;

    std::function<void(int status, const QByteArray &body)> onPage;
    std::function<void(int code)> onError;
};

class QtHTTPSocket : public HTTPSocket
{
public:
    // A request ends in QNetworkReply::TimeoutError this long after it
    // started, whatever has come by then: Qt has no limit of its own, and a
    // silent server, or one that sends a byte now and then, would keep the
    // check waiting.
    static constexpr int TimeLimitMs = 30000;
    // The code of a request that cannot be sent because the module is
    // missing: QNetworkReply::UnknownNetworkError.
    static constexpr int NoModuleError = 99;

    explicit QtHTTPSocket(ModuleFolder modules, int timeLimitMs = TimeLimitMs);
    ~QtHTTPSocket() override;

    int timeLimitMs() const { return timeLimitMs_; }

protected:
    void startGet(const QString &url) override;
    void abandon() override;

private:
    ModuleFolder modules_;
    int timeLimitMs_;
    std::unique_ptr<HttpTransfer> transfer_;
    // Reports the missing module from the event loop; gone with the socket.
    QObject context_;
};

} // namespace kit::qt
