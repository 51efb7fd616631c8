#pragma once

#include "store/Connection.h"
#include "support/TestMac.h"

namespace halvorin::testing {

/// The system's and the user's privacy database, with the `access` table as a Mac has it.
class PrivacyDatabases {
public:
    static constexpr auto systemPath = "/Library/Application Support/com.apple.TCC/TCC.db";
    static constexpr auto userPath = "/Users/me/Library/Application Support/com.apple.TCC/TCC.db";

    /// Creates those of the two that are missing.
    explicit PrivacyDatabases(TestMac& mac);

    /// Each writes to the database where a Mac keeps that service, dated now. A client that starts with "/" is a path;
    /// `target` is the app that Apple events go to.
    void grant(const QString& client, TCCService service, const QString& target = {});
    /// Keeps the row, switched off.
    void revoke(const QString& client, TCCService service, const QString& target = {});
    /// Deletes the row.
    void forget(const QString& client, TCCService service, const QString& target = {});

    /// For odd rows, other schemas and locks. Durability is off, for speed.
    std::unique_ptr<Connection> open(const QString& path) const;

private:
    void decide(const QString& client, TCCService service, const QString& target, int authValue);

    TestMac& m_mac;
};

} // namespace halvorin::testing
