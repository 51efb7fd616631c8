#pragma once

#include "base/Observed.h"
#include "ui/kit/core/View.h"

#include <any>

// The functions given to these views are kept and called later: they must capture by value (`[*this]` in a `body`),
// or refer only to what outlives the window. Each runs again, alone, when an Observed value that it read changes.

namespace halvorin {

/// A handle to a value that belongs to a view. Copy it into the actions that change the value.
template <typename T>
class State {
public:
    explicit State(T initial)
        : m_value(std::make_shared<Observed<T>>(std::move(initial)))
    {
    }

    const T& operator*() const { return m_value->get(); }
    const T* operator->() const { return &m_value->get(); }
    void set(T value) const { m_value->set(std::move(value)); }

private:
    std::shared_ptr<Observed<T>> m_value;
};

namespace kit {
View withStorage(std::function<View(std::any& storage, const ViewContext&)> build);
}

/// A view with a value of its own, which lasts as long as the view keeps its identity.
///
///     withState(false, [](State<bool> open) {
///         return Button(*open ? "Less" : "More", LinkButtonStyle{}, [open] { open.set(!*open); });
///     })
template <typename T, std::invocable<State<T>> Build>
View withState(T initial, Build build)
{
    return kit::withStorage(
        [initial = std::move(initial), build = std::move(build)](std::any& storage, const ViewContext&) -> View {
            if (!std::any_cast<State<T>>(&storage))
                storage = State<T>(initial);
            return build(std::any_cast<State<T>>(storage));
        });
}

/// A view that depends on its context: the theme, the title bar's height, whether it is enabled.
View Reader(std::function<View(const ViewContext&)> build);

/// Takes all the room it is offered, and puts what `build` makes for that size at its top leading corner.
View GeometryReader(std::function<View(QSizeF)> build);

/// Builds a view from a number that glides to `target` whenever that changes.
View animated(double target, Animation animation, std::function<View(double)> build);

} // namespace halvorin
