#pragma once

#include "platform/Files.h"
#include "store/Attribution.h"
#include "store/Records.h"

#include <map>

namespace halvorin {

/// What the engine saw while the history could not take it, kept in a small file beside the history until the history
/// has it, so that a quit or a crash in the meantime loses nothing in silence.
///
/// Main thread only. The file is replaced whole at each save, and removed only once every entry that it held is stored.
/// Storing an entry twice does no harm: an alert is stored once by its key, a session's start once by its app, sensor
/// and date, and an end closes the session that began at the date that it names.
///
/// The file never grows beyond `largestFile`: the oldest entries that would not fit are left out of it, and it names
/// the time that they span instead. When not even that can be written, an empty file still tells the next start until
/// when what was seen went unsaved.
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
        /// For an end, when the session that it ends began; nothing in a journal of an earlier version.
        std::optional<Date> started;

        bool operator==(const Session&) const = default;
    };

    /// A time whose entries the journal does not hold.
    struct Span {
        Date from;
        Date to;

        bool operator==(const Span&) const = default;
    };

    struct Contents {
        /// Nothing when the journal was empty, or could not be read: only its last date is known.
        std::optional<Date> from;
        Date to;
        bool endedOnPurpose = false;
        std::vector<Alert> alerts;
        std::vector<Session> sessions;
        /// Entries that were left out to keep the file small.
        std::optional<Span> leftOut;
        /// Why the entries could not be read, when the file was there but not readable.
        QString unreadable;

        bool operator==(const Contents&) const = default;
    };

    static constexpr int version = 2;
    static constexpr qint64 largestFile = 16 << 20;

    Journal(Files& files, QString path, qint64 sizeLimit = largestFile);
    /// Beside the history, in the data folder.
    static QString pathIn(const QString& folder) { return folder + "/halvorin-unsaved.json"; }

    /// What an earlier run left, if anything. A date after `now`, which a clock set back leaves, is taken as `now`.
    /// Anything at the path that is not Halvorin's own file, a second name of another file above all, is set aside
    /// unread.
    std::optional<Contents> read(Date now) const;
    /// Takes over the file that `read` found, which stays until all that it holds is stored again: the caller keeps
    /// each of its entries anew before it stores any.
    void resume(const Contents& contents);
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

    /// Leaves out the oldest entries when the whole would be larger than `sizeLimit`.
    static QByteArray encoded(const Contents& contents, qint64 sizeLimit = largestFile);
    /// Reads what this version and the one before it wrote.
    static std::optional<Contents> decoded(const QByteArray& bytes);

private:
    void remove();
    void removeWhenDone();

    Files& m_files;
    QString m_path;
    qint64 m_sizeLimit;
    std::optional<Date> m_from;
    std::optional<Span> m_leftOut;
    std::map<MacText, Alert> m_alerts;
    std::map<int, Session> m_sessions;
    int m_nextNumber = 0;
    bool m_isWritten = false;
};

} // namespace halvorin
