/*
 * Merges one reading of a command-line agent with what the database holds about it. The
 * constructor loads the stored hosts and servers, updates them in memory and collects events;
 * `save` then writes only what the change flags call for. Hosts and servers are kept as JSON texts
 * under keys made from the tool's ID.
 */
#include "engine/CLIRecord.h"

#include "engine/ServiceLabels.h"
#include "readers/CLIAgents.h"
#include "store/AppDatabase.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace halvorin {

namespace {

using Host = CLIState::Host;

constexpr Seconds hostLifetime = std::chrono::days(30);
// A running host's date is renewed only when it is older than this, which spares a write at each
// poll.
constexpr Seconds hostLastSeenPrecision = 1h;
/// The stored hosts count their dates from the start of 2001, in seconds.
constexpr double storedEpoch = 978'307'200;

QString encoded(const QJsonArray& array)
{
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

/// Nothing unless the text is an array all of whose elements decode.
template <typename List, typename Decode>
std::optional<List> decoded(const std::optional<QString>& text, Decode decode)
{
    // A missing text is parsed as an empty one, which is no array, so it ends as nothing too.
    const auto document = QJsonDocument::fromJson(text.value_or(QString()).toUtf8());
    if (!document.isArray())
        return std::nullopt;
    List list;
    for (const QJsonValue element : document.array()) {
        const auto value = decode(element);
        if (!value)
            return std::nullopt;
        list.push_back(*value);
    }
    return list;
}

std::optional<MacText> decodeText(const QJsonValue& value)
{
    return value.isString() ? std::optional(MacText::fromJson(value)) : std::nullopt;
}

std::optional<Host> decodeHost(const QJsonValue& value)
{
    // Looking up a key in a value that is not an object gives undefined, so such an element is
    // refused below.
    const auto bundleID = decodeText(value["bundleID"]);
    const auto name = decodeText(value["name"]);
    const QJsonValue lastSeen = value["lastSeen"];
    if (!bundleID || !name)
        return std::nullopt;
    if (lastSeen.isDouble())
        return Host{*bundleID, *name, Date::fromSeconds(lastSeen.toDouble() + storedEpoch)};
    // A host may lack a date, but a date of a wrong type spoils the element and with it the whole
    // list.
    return lastSeen.isUndefined() || lastSeen.isNull() ? std::optional(Host{*bundleID, *name}) : std::nullopt;
}

QString encodedHosts(const std::vector<Host>& hosts)
{
    QJsonArray array;
    for (const Host& host : hosts) {
        QJsonObject object{{"bundleID", host.bundleID.toJson()}, {"name", host.name.toJson()}};
        if (host.lastSeen)
            object["lastSeen"] = (*host.lastSeen - Date::fromSeconds(storedEpoch)).count();
        array.append(object);
    }
    return encoded(array);
}

} // namespace

// `m_state` must be initialized before `m_isNew`, because `appKey` reads the tool's ID from it.
// The order of the members in the class ensures this.
CLIRecord::CLIRecord(const Connection& db, const CLIReading& reading, Date now, bool forgetOldHosts)
    : m_state{reading.tool, reading.path, reading.isRunning, reading.runningIn}
    , m_now(now)
    , m_isNew(!AppDatabase::app(db, appKey()))
{
    updateHosts(db, forgetOldHosts);
    updateServers(db, reading.mcpServers);
}

void CLIRecord::updateHosts(const Connection& db, bool forgetOld)
{
    const auto stored =
        decoded<std::vector<Host>>(AppDatabase::metaValue(db, hostsKey()), decodeHost).value_or(std::vector<Host>());
    std::vector<Host>& known = m_state.knownHosts;
    known = stored;
    // A host without a date counts as seen now and stays. One that is dropped here but running is
    // added again below, with a new event.
    if (forgetOld)
        std::erase_if(known, [&](const Host& host) { return m_now - host.lastSeen.value_or(m_now) >= hostLifetime; });

    for (const Host& host : m_state.runningIn) {
        // Two running copies with the same bundle identifier yield one entry and one event, as the
        // second finds what the first added.
        const auto found = std::ranges::find(known, host.bundleID, &Host::bundleID);
        if (found == known.end()) {
            known.push_back({host.bundleID, host.name, m_now});
            m_events.push_back(startedIn(db, host));
        } else if (m_now - found->lastSeen.value_or(Date::distantPast()) > hostLastSeenPrecision) {
            found->lastSeen = m_now;
        }
    }
    // Comparing whole lists catches dropped hosts and renewed dates as well as new hosts.
    m_hostsChanged = known != stored;
}

CLIRecord::Event CLIRecord::startedIn(const Connection& db, const Host& host)
{
    const MacText text = "Started in " + host.name;
    const auto grants = AppDatabase::permissionsOfClient(db, host.bundleID);
    // The order matters: the first service found is the only one named, so full access to files
    // goes before accessibility. Either one marks the event as a warning.
    for (const TCCService service : {TCCService::allFiles, TCCService::accessibility}) {
        if (std::ranges::count(grants, rawValue(service), &PermissionRecord::service) > 0)
            return {text + ", which has " + MacText(serviceLabel(service)), true};
    }
    return {text};
}

void CLIRecord::updateServers(const Connection& db, const std::optional<std::vector<MacText>>& current)
{
    const auto stored = decoded<std::vector<MacText>>(AppDatabase::metaValue(db, serversKey()), decodeText);
    // When the configuration could not be judged, the stored servers stay in the state and nothing
    // counts as changed.
    m_state.mcpServers = current.value_or(stored.value_or(std::vector<MacText>()));
    // With nothing stored, even an empty list counts as a change, so that it is saved as the start
    // for later comparisons. That first list raises no events.
    m_serversChanged = current && current != stored;
    if (!m_serversChanged || !stored)
        return;

    // Tells of the names in one list that the other lacks. From A, B to B, C come "Connected tool"
    // for C and "Removed tool" for A; a mere change of order is saved but not told.
    const auto tell = [&](const char* change, const std::vector<MacText>& names, const std::vector<MacText>& except) {
        for (const MacText& name : names) {
            if (std::ranges::count(except, name) == 0)
                m_events.push_back({MacText(change) + CLIAgents::shownServerName(name)});
        }
    };
    tell("Connected tool ", *current, *stored);
    tell("Removed tool ", *stored, *current);
}

// The flags and events are not reset, so a second call would insert the same events again.
void CLIRecord::save(Connection& db) const
{
    if (m_isNew)
        AppDatabase::noteApp(db, appKey(), MacText(m_state.tool.name), m_state.path, false, m_now);
    for (const Event& event : m_events)
        AppDatabase::insertEvent(db, appKey(), m_now, event.text, event.warn);
    if (m_hostsChanged)
        AppDatabase::setMetaValue(db, hostsKey(), encodedHosts(m_state.knownHosts));
    if (m_serversChanged) {
        QJsonArray names;
        for (const MacText& name : m_state.mcpServers)
            names.append(name.toJson());
        AppDatabase::setMetaValue(db, serversKey(), encoded(names));
    }
}

} // namespace halvorin
