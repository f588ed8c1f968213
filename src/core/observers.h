#pragma once
// A list of callbacks that a piece of core state calls when it changes. Each
// window adds its callback when it is made and removes it when it goes.

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace vellary {

template <class... Args>
class Observers
{
public:
    using Callback = std::function<void(Args...)>;

    // Returns the key that removes the callback again.
    int add(Callback callback)
    {
        callbacks_.push_back({++lastKey_, std::move(callback)});
        return lastKey_;
    }
    void remove(int key)
    {
        std::erase_if(callbacks_, [key](const Entry &e) { return e.key == key; });
    }
    // Calls every callback, in the order they were added.
    void notify(Args... args) const
    {
        for (const Entry &e : callbacks_)
            e.callback(args...);
    }

private:
    struct Entry
    {
        int key;
        Callback callback;
    };
    std::vector<Entry> callbacks_;
    int lastKey_ = 0;
};

} // namespace vellary
