#pragma once
// The status item's title: a sign followed by the clock's state, "Running"
// or "Stopped". The status item observes it.

#include "observers.h"

#include <QString>

namespace vellary {

class StatusTitle
{
public:
    // The sign before the state, set at launch; it shows from the next state
    // on.
    const QString &sign() const { return sign_; }
    void setSign(const QString &sign) { sign_ = sign; }
    // The state, "Running" or "Stopped": the title is made afresh and the
    // observers are told.
    const QString &state() const { return state_; }
    void setState(const QString &state);
    // The whole title.
    const QString &text() const { return text_; }

    Observers<> &observers() { return observers_; }

private:
    QString sign_, state_, text_;
    Observers<> observers_;
};

} // namespace vellary
