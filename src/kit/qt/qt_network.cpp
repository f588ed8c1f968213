/*
 * Runs the update check's GET through a transfer made by the network module that modules_ loads on
 * demand, and passes its page or error code to deliverPage or deliverError. Without the module,
 * the failure is logged and NoModuleError is queued instead.
 */
#include "qt_network.h"

#include <QDebug>

namespace kit::qt {

QtHTTPSocket::QtHTTPSocket(ModuleFolder modules, int timeLimitMs)
    : modules_(std::move(modules)), timeLimitMs_(timeLimitMs)
{}

QtHTTPSocket::~QtHTTPSocket() { abandon(); }

void QtHTTPSocket::startGet(const QString &url)
{
    QString error;
    const NetModule *net = modules_.net(&error);
    if (!net) {
        QMessageLogger(nullptr, 0, nullptr, "vellary").warning().noquote()
            << QStringLiteral("The update check cannot be sent: %1").arg(error);
        // Like every answer, the error comes from the event loop.
        QMetaObject::invokeMethod(
            &context_, [this] { deliverError(NoModuleError); }, Qt::QueuedConnection);
        return;
    }
    transfer_.reset(net->newTransfer(timeLimitMs_));
    // The callbacks capture this; the destructor abandons the transfer, so neither runs after the
    // socket is gone.
    transfer_->onPage = [this](int status, const QByteArray &body) { deliverPage(status, body); };
    transfer_->onError = [this](int code) { deliverError(code); };
    transfer_->get(url);
}

void QtHTTPSocket::abandon()
{
    if (transfer_)
        transfer_->abandon();
}

} // namespace kit::qt
