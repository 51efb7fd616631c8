#pragma once

#include "engine/CLIReading.h"
#include "store/Connection.h"

namespace halvorin {

/// What the history remembers of one command-line agent, brought up to date with a reading.
class CLIRecord {
public:
    /// Only reads. With `forgetOldHosts`, hosts that were not seen for 30 days are dropped.
    CLIRecord(const Connection& db, const CLIReading& reading, Date now, bool forgetOldHosts);

    const CLIState& state() const { return m_state; }
    /// False while nothing changes, but for one refresh of a running agent's hosts every hour.
    bool needsSaving() const { return m_isNew || m_hostsChanged || m_serversChanged; }
    /// Writes the changes, with the app events that tell of them.
    void save(Connection& db) const;

private:
    struct Event {
        MacText text;
        bool warn = false;
    };

    void updateHosts(const Connection& db, bool forgetOld);
    void updateServers(const Connection& db, const std::optional<std::vector<MacText>>& current);
    static Event startedIn(const Connection& db, const CLIState::Host& host);

    MacText appKey() const { return cliAppKey(m_state.tool.id); }
    QString hostsKey() const { return "cli_hosts_" + m_state.tool.id; }
    QString serversKey() const { return "cli_mcp_" + m_state.tool.id; }

    CLIState m_state;
    Date m_now;
    bool m_isNew;
    bool m_hostsChanged = false;
    bool m_serversChanged = false;
    std::vector<Event> m_events;
};

} // namespace halvorin
