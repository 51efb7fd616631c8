#pragma once

#include "platform/Files.h"
#include "store/Attribution.h"
#include "store/Records.h"

#include <map>

namespace halvorin {

/// What the engine saw while the history could not take it, kept in a small file beside the history until the history
/// has it, so that a quit or a crash in the meantime loses nothing in silence.
///
/// Main thread only. When not even the whole can be written, an empty file still tells the next start until when what
/// was seen went unsaved.
class Journal {
public:
    struct Alert {
        AlertDraft draft;
        Date at;

        bool operator==(const Alert&) const = default;
    };

    /// The start or the end of one app's use of a sensor.
    struct Session {
        Attribution attribution;
        Date at;
        bool isStart = true;
        bool locked = false;

        bool operator==(const Session&) const = default;
    };

    struct Contents {
        /// Nothing when the journal was empty: its details could not be written.
        std::optional<Date> from;
        Date to;
        bool endedOnPurpose = false;
        std::vector<Alert> alerts;
        std::vector<Session> sessions;

        bool operator==(const Contents&) const = default;
    };

    Journal(Files& files, QString path);
    /// Beside the history, in the data folder.
    static QString pathIn(const QString& folder) { return folder + "/halvorin-unsaved.json"; }

    /// What an earlier run left, if anything.
    std::optional<Contents> read() const;
    /// Removes the file, and forgets what waits.
    void clear();

    /// Kept by key until `forgetAlert`, and written at the next `save`.
    void keepAlert(const AlertDraft& draft, Date at);
    void forgetAlert(const MacText& dedupeKey);
    /// A number by which to keep and forget one session's step.
    int nextNumber() { return m_nextNumber++; }
    void keepSession(int number, const Session& session);
    void forgetSession(int number);
    /// Writes what waits, if anything; `endedOnPurpose` at a quit. False when it could not be written whole.
    bool save(Date now, bool endedOnPurpose = false);
    bool isEmpty() const { return m_alerts.empty() && m_sessions.empty(); }

    static QByteArray encoded(const Contents& contents);
    static std::optional<Contents> decoded(const QByteArray& bytes);

private:
    void remove();

    Files& m_files;
    QString m_path;
    std::optional<Date> m_from;
    std::map<MacText, Alert> m_alerts;
    std::map<int, Session> m_sessions;
    int m_nextNumber = 0;
    bool m_isWritten = false;
};

} // namespace halvorin
