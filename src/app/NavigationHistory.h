#pragma once

#include <concepts>
#include <optional>
#include <utility>
#include <vector>

namespace halvorin {

/// The places behind and ahead of the user, as a browser keeps them.
template <std::equality_comparable Place>
struct NavigationHistory {
    static constexpr std::size_t limit = 100;

    /// In both, the next place to go to is the last.
    std::vector<Place> backStack;
    std::vector<Place> forwardStack;

    /// Records that the user is leaving `place` for somewhere new.
    void visit(Place place)
    {
        if (backStack.empty() || backStack.back() != place)
            backStack.push_back(std::move(place));
        forwardStack.clear();
        if (backStack.size() > limit)
            backStack.erase(backStack.begin());
    }

    /// Both give the place to show instead of `current`, if there is one.
    std::optional<Place> back(Place current) { return step(backStack, forwardStack, std::move(current)); }
    std::optional<Place> forward(Place current) { return step(forwardStack, backStack, std::move(current)); }

    bool operator==(const NavigationHistory&) const = default;

private:
    static std::optional<Place> step(std::vector<Place>& ahead, std::vector<Place>& behind, Place current)
    {
        if (ahead.empty())
            return std::nullopt;
        Place next = std::move(ahead.back());
        ahead.pop_back();
        behind.push_back(std::move(current));
        return next;
    }
};

} // namespace halvorin
