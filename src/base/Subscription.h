#pragma once

#include <functional>
#include <utility>

namespace halvorin {

/// Keeps a timer, an observer or a request alive, and cancels it when it goes away.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;

    explicit Subscription(std::function<void()> cancel)
        : m_cancel(std::move(cancel))
    {
    }

    Subscription(Subscription&& other) noexcept
        : m_cancel(std::exchange(other.m_cancel, nullptr))
    {
    }

    Subscription& operator=(Subscription other) noexcept
    {
        std::swap(m_cancel, other.m_cancel);
        return *this;
    }

    ~Subscription() { cancel(); }

    /// Safe to call twice, and from inside the callback that it cancels.
    void cancel()
    {
        if (const auto action = std::exchange(m_cancel, nullptr))
            action();
    }

private:
    std::function<void()> m_cancel;
};

} // namespace halvorin
