#pragma once

#include "base/Signal.h"

#include <functional>
#include <map>
#include <utility>

namespace halvorin {

/// Learns which Observed values a piece of code reads, and reports when one of them changes.
class Observer {
public:
    /// `onChange` runs inside the assignment that caused it, so it should schedule work rather than do it.
    explicit Observer(std::function<void()> onChange);
    Observer(const Observer&) = delete;
    Observer& operator=(const Observer&) = delete;

    /// Runs `body` and from then on follows exactly the values that it read. Calls may nest; a read counts for the
    /// innermost one.
    template <typename Body>
    auto track(Body&& body)
    {
        m_followed.clear();
        const Scope scope(this);
        return std::forward<Body>(body)();
    }

    /// Runs `body` without letting its reads count for any observer.
    template <typename Body>
    static auto untracked(Body&& body)
    {
        const Scope scope(nullptr);
        return std::forward<Body>(body)();
    }

private:
    template <typename>
    friend class Observed;

    class Scope {
    public:
        explicit Scope(Observer* observer);
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        ~Scope();

    private:
        Observer* m_outer;
    };

    static void noteRead(const Signal<>& changed);

    std::function<void()> m_onChange;
    std::map<const Signal<>*, Subscription> m_followed;
};

/// A value that tells its readers when it changes. Assigning an equal value tells nobody.
template <typename T>
class Observed {
public:
    explicit Observed(T value = {})
        : m_value(std::move(value))
    {
    }

    const T& get() const
    {
        Observer::noteRead(m_changed);
        return m_value;
    }

    const T& operator*() const { return get(); }
    const T* operator->() const { return &get(); }

    void set(T value)
    {
        const bool differs = !(value == m_value);
        m_value = std::move(value);
        if (differs)
            m_changed.notify();
    }

    Subscription observe(std::function<void()> onChange) const { return m_changed.connect(std::move(onChange)); }

private:
    T m_value;
    Signal<> m_changed;
};

} // namespace halvorin
