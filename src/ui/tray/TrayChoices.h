#pragma once

#include "base/Observed.h"
#include "insights/TrayState.h"

namespace halvorin {

class Scheduler;

/// What the user chose in the tray. It lasts across redraws, and while the tray is closed. The answers are observed.
class TrayChoices {
public:
    explicit TrayChoices(Scheduler& scheduler);

    /// The alert just marked as fine, while that can still be undone.
    const std::optional<AlertRecord>& accepted() const { return *m_accepted; }
    /// For four seconds, whether or not the tray stays open.
    void accept(const AlertRecord& alert);
    void clearAccepted();

    /// The chosen tile is open only while there are apps behind it, and opens again when they return.
    bool isOpen(const TrayState::Tile& tile) const;
    /// Opening one closes the other.
    void toggleTile(const TrayState::Tile& tile);

private:
    Scheduler& m_scheduler;
    Observed<std::optional<AlertRecord>> m_accepted;
    Observed<std::optional<TrayState::Tile::Kind>> m_expandedTile;
    Subscription m_expiry;
};

} // namespace halvorin
