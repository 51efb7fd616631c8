#pragma once

#include "store/AppDatabase.h"

#include <memory>
#include <vector>

namespace halvorin {

/// What an older version recorded in the histories that it kept beside this one, while this one's was of a newer
/// version than it knew, taken over into this history: its alerts, sessions, grants, launch items, keystroke apps,
/// apps, events, coverage and silenced apps, each once. What it took in quietly as there already, this version has yet
/// to see and to alert on. Its files stay as that version left them, and each is read again only once it has changed;
/// one that cannot be read is passed over until the next start.
///
/// Nothing is taken over that this history would no longer hold: nothing dated before its last erase, and nothing
/// before the oldest week that it keeps, as an erase and pruning would have left the rows had they been here all
/// along. An alert keeps its key where they would have kept it, so that its subject does not alert again.
///
/// Main thread only. What this history must know before its first reading (what the older version alerted on and
/// what it knew) is taken over when the takeover begins; what happened (sessions and events), which may be long,
/// follows in short steps, each one write that also remembers how far it came, so that a quit or a kill at any
/// moment loses nothing and takes nothing over twice.
class OlderHistories {
public:
    /// What the history of an older version held that this one did not.
    struct Merged {
        /// The older history's name.
        QString file;
        qint64 alerts = 0;
        qint64 sessions = 0;
        /// Grants, launch items and keystroke apps.
        qint64 changes = 0;

        bool operator==(const Merged&) const = default;
    };

    /// Takes over what the older histories alerted on and knew, each in one write, and finds what else they hold.
    /// `oldestKept` is the start of the oldest week that the history keeps.
    OlderHistories(AppDatabase history, Files& files, Date oldestKept, const Calendar& calendar);
    OlderHistories(const OlderHistories&) = delete;
    OlderHistories& operator=(const OlderHistories&) = delete;
    ~OlderHistories();

    /// Takes over the next few hundred sessions or events in one write. False once nothing waits any more.
    bool step(Date oldestKept);
    /// The files whose takeover ended since the last call, those that held something new.
    std::vector<Merged> takeFinished();

private:
    struct Pending;

    AppDatabase m_history;
    std::vector<std::unique_ptr<Pending>> m_pending;
    std::vector<Merged> m_finished;
};

} // namespace halvorin
