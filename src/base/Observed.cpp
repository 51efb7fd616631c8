/*
 * Keeps the innermost tracking scope of each thread, so that a read connects its signal once to
 * that scope's observer.
 */
#include "base/Observed.h"

namespace halvorin {

namespace {
thread_local Observer* tracking = nullptr;
}

Observer::Observer(std::function<void()> onChange)
    : m_onChange(std::move(onChange))
{
}

Observer::Scope::Scope(Observer* observer)
    : m_outer(std::exchange(tracking, observer))
{
}

Observer::Scope::~Scope()
{
    // Restoring the outer observer is what lets scopes nest.
    tracking = m_outer;
}

void Observer::noteRead(const Signal<>& changed)
{
    if (tracking && !tracking->m_followed.contains(&changed))
        tracking->m_followed.emplace(&changed, changed.connect(tracking->m_onChange));
}

} // namespace halvorin
