#pragma once

#include "base/Expected.h"
#include "base/MacText.h"
#include "platform/Files.h"
#include "store/Enumerations.h"

#include <QHashFunctions>

#include <vector>

namespace halvorin {

/// The identity of a grant.
struct PermissionKey {
    MacText client;
    /// The raw value of a `TCCService`.
    QString service;
    MacText target;

    /// By client, then service, then target.
    static bool sortsBefore(const PermissionKey& a, const PermissionKey& b);

    bool operator==(const PermissionKey&) const = default;
};

inline size_t qHash(const PermissionKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.client, key.service, key.target);
}

/// One row of a privacy database, granted or not.
struct TCCGrant {
    /// A bundle identifier, or the path of an executable. Never empty.
    MacText client;
    bool clientIsPath = false;
    TCCService service = TCCService::allFiles;
    /// The app being controlled for an Automation grant, otherwise empty.
    MacText target;
    bool granted = false;
    std::optional<Date> modified;
    /// The client whole, where it is too long to be kept as the key: the app is found by this one.
    std::optional<MacText> wholeClient;

    PermissionKey key() const { return {client, rawValue(service), target}; }
    /// What the app is looked up by, to find its name and its location.
    const MacText& lookupID() const { return wholeClient ? *wholeClient : client; }

    bool operator==(const TCCGrant&) const = default;
};

/// Why a privacy database cannot be read.
enum class TCCError {
    /// The system refuses to open it, as it does without Full Disk Access.
    unreadable,
    missing,
    /// It is no database, is damaged, stays locked, or is larger than any that the system writes.
    failed,
    /// Its table is not one that we understand.
    unsupportedSchema,
};

using TCCReading = Expected<std::vector<TCCGrant>, TCCError>;

/// Reads the system's privacy decisions, on any thread. A locked database is awaited for two seconds.
namespace TCCReader {

/// The grants of the system's database followed by those of the user's, or the first of their errors: never the
/// grants of one alone.
TCCReading readAll(const Files& files);
/// The rows of the watched services, in the database's own order.
TCCReading read(const QString& path, const Files& files);

} // namespace TCCReader

} // namespace halvorin
