#pragma once
// An HTTP client socket, as the update check uses it: one GET whose answer
// comes later through the event loop.

#include <QByteArray>
#include <QString>
#include <functional>

namespace kit {

class HTTPSocket
{
public:
    virtual ~HTTPSocket() = default;
    HTTPSocket() = default;
    HTTPSocket(const HTTPSocket &) = delete;
    HTTPSocket &operator=(const HTTPSocket &) = delete;

    // The most an answer's body may hold. A feed is under 1 kB; a longer
    // answer is no feed and is not read on.
    static constexpr qsizetype MaxAnswerBytes = qsizetype(64) * 1024;
    // The code of an answer longer than MaxAnswerBytes. The platform's own
    // codes are below it.
    static constexpr int AnswerTooLongError = 1000;

    // Starts a GET of the address and returns at once. Later exactly one of
    // the two events runs, from the event loop: onPageReceived with the whole
    // body (whatever the HTTP status), or onError with a code when no whole
    // answer came (the host unknown, the connection refused or broken, the
    // time limit passed, the answer longer than MaxAnswerBytes). A socket asks
    // once: a second get() is ignored.
    void get(const QString &url);
    // Abandons the request under way; no event runs afterwards. Destroying the
    // socket does the same.
    void close();

    bool isBusy() const { return state_ == State::Asking; }

    std::function<void(const QString &url, int status, const QByteArray &body)> onPageReceived;
    std::function<void(int code)> onError;

protected:
    // The platform's side: send the request, and drop it.
    virtual void startGet(const QString &url) = 0;
    virtual void abandon() = 0;
    // The platform hands in the answer; it reaches the handler only while the
    // request is still wanted, and only once. A body longer than
    // MaxAnswerBytes arrives as AnswerTooLongError.
    void deliverPage(int status, const QByteArray &body);
    void deliverError(int code);

private:
    enum class State { Idle, Asking, Done };
    State state_ = State::Idle;
    QString url_;
};

} // namespace kit
