#pragma once

#include "app/History.h"
#include "insights/Insights.h"
#include "readers/TCCReader.h"

#include <span>

namespace halvorin {

class AppNames;

/// Who signed a file. Checking a signature is slow, so it is done once for each path and modification date.
class SignerCache {
public:
    explicit SignerCache(const CodeSignatures& signatures)
        : m_signatures(signatures)
    {
    }

    QString signer(const QString& path, Date modified);

private:
    struct Entry {
        Date modified;
        QString signer;
    };

    const CodeSignatures& m_signatures;
    QHash<QString, Entry> m_entries;
};

/// Gathers the facts beside the alerts of one report. There can be thousands of alerts, so it reads the history once,
/// and looks at each app's file once.
class AlertContexts {
public:
    /// `apps` and `activePermissions` are the history's; `alerts` are those that it will be asked about, of which it
    /// reads the sessions that may lie behind them. Without `names`, an app is only looked for where the history has
    /// it.
    AlertContexts(const History& history, const std::vector<AppRecord>& apps,
        const std::vector<PermissionRecord>& activePermissions, std::span<const AlertRecord* const> alerts,
        const Platform& platform, const AppNames* names, SignerCache& signers);

    AlertContext of(const AlertRecord& alert, Date now, const Fmt& fmt);

private:
    /// All empty when the app's file is not there.
    struct AppFile {
        std::optional<MacText> path;
        std::optional<QString> signer;
        std::optional<Date> installed;
    };

    /// One app's sessions of the kind that may lie behind one type of alert.
    struct Sessions {
        /// The latest first.
        std::vector<SensorSession> sessions;
        /// At each place, the latest end of that session and all that are older; distant future for one still open.
        std::vector<Date> endedBy;
    };

    const AppFile& fileOf(const MacText& bundleID);
    std::optional<bool> grantIsInForce(const MacText& dedupeKey) const;
    std::optional<SensorSession> sessionBehind(const AlertRecord& alert) const;

    const Files& m_files;
    const AppNames* m_names;
    SignerCache& m_signers;

    QHash<MacText, MacText> m_recordedPaths;
    QHash<MacText, AppFile> m_appFiles;
    QSet<PermissionKey> m_grants;
    QSet<MacText> m_running;
    QSet<MacText> m_quiet;
    /// By app key: the screen sessions behind remote alerts, and the locked ones behind microphone alerts.
    QHash<MacText, Sessions> m_screenSessions;
    QHash<MacText, Sessions> m_lockedSessions;
};

} // namespace halvorin
