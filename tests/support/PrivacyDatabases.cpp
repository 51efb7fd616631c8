/*
 * Creates two SQLite databases from one schema and edits the rows of their `access` table.
 * Granting and revoking both write a row through `decide` and differ only in its `auth_value`,
 * while `forget` deletes the row. Each of them picks the database by service and opens a
 * connection for that one statement, so none is held between calls.
 */
#include "support/PrivacyDatabases.h"

#include "support/Require.h"

#include <QFile>

namespace halvorin::testing {

namespace {

/// Shared with the Python that lays out Mac folders.
QByteArray schema()
{
    QFile file(HALVORIN_TCC_SCHEMA);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("Cannot read " HALVORIN_TCC_SCHEMA);
    return file.readAll();
}

QString pathFor(TCCService service)
{
    using enum TCCService;
    // These three are kept per user; any other service goes to the system's database.
    const bool isPerUser = service == appleEvents || service == camera || service == microphone;
    return isPerUser ? PrivacyDatabases::userPath : PrivacyDatabases::systemPath;
}

QString storedTarget(const QString& target)
{
    // Writing and deleting both map the target here, so that `forget` without a target finds the
    // row that `grant` wrote without one.
    return target.isEmpty() ? "UNUSED" : target;
}

} // namespace

PrivacyDatabases::PrivacyDatabases(TestMac& mac)
    : m_mac(mac)
{
    for (const QString path : {systemPath, userPath}) {
        // Dropping the last path component leaves the folder, which must exist before SQLite can
        // create a file in it.
        require(mac.files.createFolder(path.section('/', 0, -2), 0755), path);
        open(path)->executeScript(schema().constData());
    }
}

std::unique_ptr<Connection> PrivacyDatabases::open(const QString& path) const
{
    auto connection = std::make_unique<Connection>(m_mac.files.nativePath(path), Connection::Access::readWrite, 10s);
    // SQLite keeps this setting per connection, not in the file, so it is set at each opening.
    connection->executeScript("PRAGMA synchronous = OFF");
    return connection;
}

void PrivacyDatabases::grant(const QString& client, TCCService service, const QString& target)
{
    decide(client, service, target, 2);
}

void PrivacyDatabases::revoke(const QString& client, TCCService service, const QString& target)
{
    decide(client, service, target, 0);
}

void PrivacyDatabases::decide(const QString& client, TCCService service, const QString& target, int authValue)
{
    constexpr auto sql = "INSERT OR REPLACE INTO access (service, client, client_type, auth_value, auth_reason, "
                         "auth_version, indirect_object_identifier, last_modified) VALUES (?, ?, ?, ?, 2, 1, ?, ?)";
    // Whole seconds of the test's own clock: 1500 milliseconds are stored as 1.
    const qint64 now = m_mac.time.now().millisecondsSince1970() / 1000;
    // The comparison supplies `client_type`: 1 for a path such as "/usr/bin/log", 0 for a bundle
    // identifier.
    open(pathFor(service))->execute(sql, service, client, client.startsWith('/'), authValue, storedTarget(target), now);
}

void PrivacyDatabases::forget(const QString& client, TCCService service, const QString& target)
{
    constexpr auto sql = "DELETE FROM access WHERE service = ? AND client = ? AND indirect_object_identifier = ?";
    open(pathFor(service))->execute(sql, service, client, storedTarget(target));
}

} // namespace halvorin::testing
