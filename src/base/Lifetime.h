#pragma once

#include <memory>
#include <utility>

namespace halvorin {

/// A member that lets its owner hand out callbacks which do nothing once the owner is gone.
/// The callbacks may travel through any thread, but run on the thread that destroys the owner.
class Lifetime {
public:
    Lifetime() = default;
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    template <typename Callback>
    auto guard(Callback callback) const
    {
        return [alive = std::weak_ptr(m_token), callback = std::move(callback)](auto&&... arguments) {
            if (!alive.expired())
                callback(std::forward<decltype(arguments)>(arguments)...);
        };
    }

private:
    std::shared_ptr<const bool> m_token = std::make_shared<const bool>();
};

} // namespace halvorin
