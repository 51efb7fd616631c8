/*
 * Holds alerts and session steps in memory and writes them as one compact JSON file, bounded in
 * size by leaving out the oldest entries. The keep methods change only the two maps; `save`
 * gathers the maps into `Contents` and `encoded` turns that into bytes, while `read` goes the
 * other way through `decoded`. `resume` carries the start date and the left-out span of what was
 * read into the next `save`. When a forget empties both maps, the file is removed too, provided
 * this object wrote or resumed it.
 */
#include "engine/Journal.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace halvorin {

namespace {

// A missing key, or a value that is no string, reaches the parser as an empty text.
std::optional<Date> dateOf(const QJsonValue& value)
{
    return Date::fromStoredText(value.toString());
}

QJsonObject encodedAlert(const Journal::Alert& alert)
{
    const auto& [draft, at] = alert;
    QJsonObject object{{"type", rawValue(draft.type)}, {"dedupeKey", draft.dedupeKey.toJson()},
        {"bundleID", draft.bundleID.toJson()}, {"appName", draft.appName.toJson()}, {"title", draft.title.toJson()},
        {"body", draft.body.toJson()}, {"detail", draft.detail.toJson()}, {"at", at.storedText()}};
    // The key is written only when there is a URL; `decoded` takes a missing or non-string value
    // as none.
    if (draft.settingsURL)
        object.insert("settingsURL", *draft.settingsURL);
    return object;
}

QJsonObject encodedSession(const Journal::Session& session)
{
    QJsonObject object{{"sensor", rawValue(session.attribution.sensor)},
        {"bundleID", session.attribution.bundleID.toJson()}, {"name", session.attribution.name.toJson()},
        {"at", session.at.storedText()}, {"start", session.isStart}, {"locked", session.locked}};
    if (session.started)
        object.insert("started", session.started->storedText());
    return object;
}

// Measures the same compact form that `encoded` writes, so the sizes can be summed: `{"a":1}` has
// 7 bytes and counts as 8.
qint64 encodedSize(const QJsonObject& object)
{
    // With the comma that follows it in its list.
    return QJsonDocument(object).toJson(QJsonDocument::Compact).size() + 1;
}

} // namespace

Journal::Journal(Files& files, QString path, qint64 sizeLimit)
    : m_files(files)
    , m_path(std::move(path))
    , m_sizeLimit(sizeLimit)
{
}

// Works on its own list of entries, so `contents` stays whole. Entries are dropped one at a time,
// oldest first, and the dates of the dropped ones are noted in `leftOut`.
QByteArray Journal::encoded(const Contents& contents, qint64 sizeLimit)
{
    struct Entry {
        Date at;
        QJsonObject object;
        bool isAlert;
        qint64 size;
        bool isKept = true;
    };
    std::vector<Entry> entries;
    for (const Alert& alert : contents.alerts) {
        const QJsonObject object = encodedAlert(alert);
        entries.push_back({alert.at, object, true, encodedSize(object)});
    }
    for (const Session& session : contents.sessions) {
        const QJsonObject object = encodedSession(session);
        entries.push_back({session.at, object, false, encodedSize(object)});
    }

    // What stands beside the entries, the dates of what is left out included, takes far less than this.
    constexpr qint64 frame = 512;
    // The frame is counted from the start. With a limit of 2000 and entries of 600, 500 and 700
    // bytes the sum is 2312; dropping the oldest, of 600, leaves 1712, which fits.
    qint64 size = frame;
    for (const Entry& entry : entries)
        size += entry.size;
    std::optional<Span> leftOut = contents.leftOut;
    if (size > sizeLimit) {
        // Sorting pointers leaves `entries` in its own order for the arrays below. The pointers
        // hold only because `entries` no longer grows from here on.
        std::vector<Entry*> oldestFirst;
        for (Entry& entry : entries)
            oldestFirst.push_back(&entry);
        // Stable, so of entries with the same date the alerts, which were added first, are also
        // dropped first.
        std::ranges::stable_sort(oldestFirst, {}, &Entry::at);
        // The second condition ends the loop when nothing is left to drop, as with a limit below
        // 512, which the frame alone exceeds.
        for (auto oldest = oldestFirst.begin(); size > sizeLimit && oldest != oldestFirst.end(); ++oldest) {
            (*oldest)->isKept = false;
            size -= (*oldest)->size;
            const Date at = (*oldest)->at;
            // Widens a span that came in with `contents` rather than replacing it: 3 to 5 March
            // and a dropped entry of 2 March give 2 to 5 March.
            leftOut = leftOut ? Span{std::min(leftOut->from, at), std::max(leftOut->to, at)} : Span{at, at};
        }
    }

    QJsonArray alerts;
    QJsonArray sessions;
    for (const Entry& entry : entries) {
        if (entry.isKept)
            (entry.isAlert ? alerts : sessions).append(entry.object);
    }
    QJsonObject object{{"version", version}, {"to", contents.to.storedText()},
        {"endedOnPurpose", contents.endedOnPurpose}, {"alerts", alerts}, {"sessions", sessions}};
    if (contents.from)
        object.insert("from", contents.from->storedText());
    if (leftOut)
        object.insert("leftOut", QJsonObject{{"from", leftOut->from.storedText()}, {"to", leftOut->to.storedText()}});
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Demands only the `to` date. Damage to a single entry costs that entry, not the whole journal.
std::optional<Journal::Contents> Journal::decoded(const QByteArray& bytes)
{
    // Bytes that do not parse give an empty object, so whether they count as a journal is decided
    // by `to` alone.
    const QJsonObject object = QJsonDocument::fromJson(bytes).object();
    const auto to = dateOf(object["to"]);
    if (!to)
        return std::nullopt;
    // The first version wrote none.
    if (const int written = object["version"].toInt(1); written > version)
        return Contents{.to = *to, .unreadable = QString("a newer version of Halvorin wrote it (%1)").arg(written)};
    Contents contents{.from = dateOf(object["from"]), .to = *to, .endedOnPurpose = object["endedOnPurpose"].toBool()};
    for (const QJsonValue& value : object["alerts"].toArray()) {
        const QJsonObject alert = value.toObject();
        const auto type = fromRawValue<AlertType>(alert["type"].toString());
        const auto at = dateOf(alert["at"]);
        // An alert of an unknown type or without a readable date is skipped, and the rest are
        // still read.
        if (!type || !at)
            continue;
        const auto url = alert["settingsURL"];
        contents.alerts.push_back({{*type, MacText::fromJson(alert["dedupeKey"]), MacText::fromJson(alert["bundleID"]),
                                       MacText::fromJson(alert["appName"]), MacText::fromJson(alert["title"]),
                                       MacText::fromJson(alert["body"]), MacText::fromJson(alert["detail"]),
                                       url.isString() ? std::optional(url.toString()) : std::nullopt},
            *at});
    }
    for (const QJsonValue& value : object["sessions"].toArray()) {
        const QJsonObject session = value.toObject();
        const auto sensor = fromRawValue<Sensor>(session["sensor"].toString());
        const auto at = dateOf(session["at"]);
        if (!sensor || !at)
            continue;
        contents.sessions.push_back(
            {{*sensor, MacText::fromJson(session["bundleID"]), MacText::fromJson(session["name"])}, *at,
                session["start"].toBool(), session["locked"].toBool(), dateOf(session["started"])});
    }
    const QJsonObject leftOut = object["leftOut"].toObject();
    // Both ends or none: a span with only one readable end is ignored.
    if (const auto from = dateOf(leftOut["from"]), to = dateOf(leftOut["to"]); from && to)
        contents.leftOut = Span{*from, *to};
    return contents;
}

// Gives nothing when no plain file stands at the path. A file that is too large, cannot be read or
// is cut short still gives `Contents`, with the file's own date as `to` and no entries, so the
// caller learns until when something went unsaved.
std::optional<Journal::Contents> Journal::read(Date now) const
{
    // A journal that a backup or a sync tool gave a second name is still what an earlier run saw, and is kept in a file
    // of one name; what else stands here with another name, or is no plain file, is not what an earlier run wrote.
    const auto isJournal = [](const QByteArray& bytes) { return decoded(bytes).has_value(); };
    // The predicate also accepts a journal of a newer version, since `decoded` returns `Contents`
    // for it.
    if (const auto found = m_files.claimKeeping(m_path, m_sizeLimit, isJournal); found && !found->copied)
        return std::nullopt;
    const auto info = m_files.entryInfo(m_path);
    if (!info || info->kind != FileInfo::Kind::regular)
        return std::nullopt;
    // A file date ahead of the clock, say 12:00 when it is 11:00, is taken as `now`.
    const Date modified = std::min(info->modified, now);
    // Checked by the file's size before reading, so that an oversized file is not loaded just to
    // be refused.
    if (info->size > m_sizeLimit)
        return Contents{.to = modified, .unreadable = QString("it is larger than %1 bytes").arg(m_sizeLimit)};
    const auto bytes = m_files.read(m_path, m_sizeLimit);
    if (!bytes)
        return Contents{.to = modified, .unreadable = QString::fromStdString(bytes.error().message())};
    auto contents = decoded(*bytes);
    // An empty journal says only until when nothing could be saved; one cut short says no more.
    if (!contents)
        return Contents{.to = modified, .unreadable = bytes->isEmpty() ? QString() : QString("it is cut short")};
    // The clock may have been set back since the journal was written. The same cap is applied to
    // each date, so dates that were in order stay in order.
    const auto held = [now](Date& date) { date = std::min(date, now); };
    held(contents->to);
    if (contents->from)
        held(*contents->from);
    for (Alert& alert : contents->alerts)
        held(alert.at);
    for (Session& session : contents->sessions) {
        held(session.at);
        if (session.started)
            held(*session.started);
    }
    if (contents->leftOut) {
        held(contents->leftOut->from);
        held(contents->leftOut->to);
    }
    return contents;
}

// Keeps the earlier start date, which `save` would otherwise set to its own `now`, and lets the
// last forget remove the file. The entries are not taken over: those still needed must be passed
// to `keepAlert` and `keepSession` again, as `save` writes only what the maps hold.
void Journal::resume(const Contents& contents)
{
    m_from = contents.from;
    m_leftOut = contents.leftOut;
    m_isWritten = true;
}

// Resets the dates along with the file, so that the next `save` begins a new period instead of
// extending the old one.
void Journal::remove()
{
    m_files.remove(m_path);
    m_isWritten = false;
    m_from.reset();
    m_leftOut.reset();
}

// Removes the file without asking `m_isWritten`, so one from an earlier run goes even if it was
// not resumed.
void Journal::clear()
{
    m_alerts.clear();
    m_sessions.clear();
    remove();
}

// A later alert with the same key replaces the earlier one and its date.
void Journal::keepAlert(const AlertDraft& draft, Date at)
{
    m_alerts.insert_or_assign(draft.dedupeKey, Alert{draft, at});
}

// `m_isWritten` protects the file of an earlier run: until this object has resumed or saved,
// emptying the maps leaves that file alone.
void Journal::removeWhenDone()
{
    if (isEmpty() && m_isWritten)
        remove();
}

// An unknown key changes nothing, so the file is not touched for it.
void Journal::forgetAlert(const MacText& dedupeKey)
{
    if (m_alerts.erase(dedupeKey) > 0)
        removeWhenDone();
}

// The map orders steps by number, so `save` lists sessions in the order in which `nextNumber` gave
// the numbers out.
void Journal::keepSession(int number, const Session& session)
{
    m_sessions.insert_or_assign(number, session);
}

void Journal::forgetSession(int number)
{
    if (m_sessions.erase(number) > 0)
        removeWhenDone();
}

bool Journal::save(Date now, bool endedOnPurpose)
{
    // Nothing to write counts as success, and a file that is already there is left as it is.
    if (isEmpty())
        return true;
    // Set at the first save and kept by later ones: saves at 10:00 and 10:05 write a journal from
    // 10:00 to 10:05.
    if (!m_from)
        m_from = now;
    // Entries that `encoded` leaves out for their size stay in the maps, and so are considered
    // again at the next `save`. For the same reason `m_leftOut` is not updated with them.
    Contents contents{.from = m_from, .to = now, .endedOnPurpose = endedOnPurpose, .leftOut = m_leftOut};
    for (const auto& [key, alert] : m_alerts)
        contents.alerts.push_back(alert);
    for (const auto& [number, session] : m_sessions)
        contents.sessions.push_back(session);
    // Set before the attempt, so that whatever a failed write leaves, the empty file included, is
    // removed once nothing waits.
    m_isWritten = true;
    m_files.claim(m_path, FileInfo::Kind::regular);
    if (!m_files.writeAtomically(m_path, encoded(contents, m_sizeLimit), 0600))
        return true;
    // Writes nothing but a name and a date, which a full disk or a limit on file sizes may still allow.
    m_files.writeAtomically(m_path, {}, 0600);
    // False even if the empty file was written, because the entries themselves are not on disk.
    return false;
}

} // namespace halvorin
