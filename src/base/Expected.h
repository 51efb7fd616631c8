#pragma once

#include <concepts>
#include <system_error>
#include <utility>
#include <variant>

namespace halvorin {

/// A value, or the reason why there is none.
template <typename T, typename E = std::error_code>
class [[nodiscard]] Expected {
public:
    Expected(T value)
        : m_state(std::in_place_index<0>, std::move(value))
    {
    }

    Expected(E error)
        : m_state(std::in_place_index<1>, std::move(error))
    {
    }

    explicit operator bool() const { return m_state.index() == 0; }

    const T& operator*() const& { return std::get<0>(m_state); }
    T& operator*() & { return std::get<0>(m_state); }
    T operator*() && { return std::get<0>(std::move(m_state)); }
    const T* operator->() const { return &**this; }
    T* operator->() { return &**this; }

    const E& error() const { return std::get<1>(m_state); }
    T valueOr(T fallback) const { return *this ? **this : std::move(fallback); }

    bool operator==(const Expected&) const = default;

private:
    std::variant<T, E> m_state;
};

} // namespace halvorin
