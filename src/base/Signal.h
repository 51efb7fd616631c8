#pragma once

#include "base/Subscription.h"

#include <functional>
#include <memory>
#include <vector>

namespace halvorin {

/// An event with any number of listeners, on one thread. A listener may connect, disconnect or destroy the signal
/// while it is being called.
template <typename... Arguments>
class Signal {
public:
    using Listener = std::function<void(const Arguments&...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    Subscription connect(Listener listener) const
    {
        std::erase_if(m_listeners, [](const auto& entry) { return entry.expired(); });
        auto owned = std::make_shared<Listener>(std::move(listener));
        m_listeners.push_back(owned);
        return Subscription([owned = std::move(owned)] {});
    }

    void notify(const Arguments&... arguments)
    {
        const auto listeners = m_listeners;
        for (const auto& entry : listeners) {
            if (const auto listener = entry.lock())
                (*listener)(arguments...);
        }
    }

private:
    mutable std::vector<std::weak_ptr<Listener>> m_listeners;
};

} // namespace halvorin
