#pragma once

#include <system_error>

namespace halvorin {

/// The user's Trash. It takes no path, so that nothing but the application itself can ever be put there.
class Trash {
public:
    virtual ~Trash() = default;

    /// Moves the bundle around the running executable, or leaves it whole. Fails when there is no such bundle.
    virtual std::error_code moveMainBundle() = 0;
};

} // namespace halvorin
