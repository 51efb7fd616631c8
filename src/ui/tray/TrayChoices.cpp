/*
 * Holds the accepted alert until a timer or a dismissal clears it, and the one tile kind that is
 * expanded.
 */
#include "ui/tray/TrayChoices.h"

#include "platform/Scheduler.h"

namespace halvorin {

namespace {
constexpr Seconds timeToUndo = 4s;
}

TrayChoices::TrayChoices(Scheduler& scheduler)
    : m_scheduler(scheduler)
{
}

void TrayChoices::accept(const AlertRecord& alert)
{
    m_accepted.set(alert);
    m_expiry = m_scheduler.after(timeToUndo, [this] { m_accepted.set(std::nullopt); });
}

void TrayChoices::clearAccepted()
{
    m_expiry.cancel();
    m_accepted.set(std::nullopt);
}

bool TrayChoices::isOpen(const TrayState::Tile& tile) const
{
    return *m_expandedTile == tile.kind && !tile.names.isEmpty();
}

void TrayChoices::toggleTile(const TrayState::Tile& tile)
{
    // A chosen tile without names counts as closed, so toggling it stores the same kind again and
    // does not clear it.
    m_expandedTile.set(isOpen(tile) ? std::nullopt : std::optional(tile.kind));
}

} // namespace halvorin
