/*
 * Keeps the socket's single request as a state that moves from Idle to Asking to Done, so a get
 * runs once and at most one handler fires.
 */
#include "network.h"

namespace kit {

void HTTPSocket::get(const QString &url)
{
    if (state_ != State::Idle)
        return;
    state_ = State::Asking;
    url_ = url;
    startGet(url);
}

void HTTPSocket::close()
{
    if (state_ != State::Asking) {
        state_ = State::Done;
        return;
    }
    state_ = State::Done;
    abandon();
}

void HTTPSocket::deliverPage(int status, const QByteArray &body)
{
    if (state_ != State::Asking)
        return;
    // The state is left at Asking here so that deliverError passes its own check and reports the
    // oversize answer.
    if (body.size() > MaxAnswerBytes) {
        deliverError(AnswerTooLongError);
        return;
    }
    state_ = State::Done;
    if (onPageReceived)
        onPageReceived(url_, status, body);
}

void HTTPSocket::deliverError(int code)
{
    if (state_ != State::Asking)
        return;
    state_ = State::Done;
    if (onError)
        onError(code);
}

} // namespace kit
