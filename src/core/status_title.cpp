/*
 * Stores the state and rebuilds the title as sign plus state, then notifies.
 */
#include "status_title.h"

namespace vellary {

void StatusTitle::setState(const QString &state)
{
    state_ = state;
    text_ = sign_ + state_;
    observers_.notify();
}

} // namespace vellary
