#include "engine/Journal.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace halvorin {

namespace {

constexpr qint64 largestJournal = 16 << 20;

std::optional<Date> dateOf(const QJsonValue& value)
{
    return Date::fromStoredText(value.toString());
}

} // namespace

Journal::Journal(Files& files, QString path)
    : m_files(files)
    , m_path(std::move(path))
{
}

QByteArray Journal::encoded(const Contents& contents)
{
    QJsonArray alerts;
    for (const auto& [draft, at] : contents.alerts) {
        QJsonObject alert{{"type", rawValue(draft.type)}, {"dedupeKey", draft.dedupeKey.toJson()},
            {"bundleID", draft.bundleID.toJson()}, {"appName", draft.appName.toJson()}, {"title", draft.title.toJson()},
            {"body", draft.body.toJson()}, {"detail", draft.detail.toJson()}, {"at", at.storedText()}};
        if (draft.settingsURL)
            alert.insert("settingsURL", *draft.settingsURL);
        alerts.append(alert);
    }
    QJsonArray sessions;
    for (const Session& session : contents.sessions) {
        sessions.append(QJsonObject{{"sensor", rawValue(session.attribution.sensor)},
            {"bundleID", session.attribution.bundleID.toJson()}, {"name", session.attribution.name.toJson()},
            {"at", session.at.storedText()}, {"start", session.isStart}, {"locked", session.locked}});
    }
    QJsonObject object{{"to", contents.to.storedText()}, {"endedOnPurpose", contents.endedOnPurpose},
        {"alerts", alerts}, {"sessions", sessions}};
    if (contents.from)
        object.insert("from", contents.from->storedText());
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<Journal::Contents> Journal::decoded(const QByteArray& bytes)
{
    const QJsonObject object = QJsonDocument::fromJson(bytes).object();
    const auto to = dateOf(object["to"]);
    if (!to)
        return std::nullopt;
    Contents contents{.from = dateOf(object["from"]), .to = *to, .endedOnPurpose = object["endedOnPurpose"].toBool()};
    for (const QJsonValue& value : object["alerts"].toArray()) {
        const QJsonObject alert = value.toObject();
        const auto type = fromRawValue<AlertType>(alert["type"].toString());
        const auto at = dateOf(alert["at"]);
        if (!type || !at)
            continue;
        const auto url = alert["settingsURL"];
        contents.alerts.push_back(
            {{*type, alert["dedupeKey"].toString(), alert["bundleID"].toString(), alert["appName"].toString(),
                 alert["title"].toString(), alert["body"].toString(), alert["detail"].toString(),
                 url.isString() ? std::optional(url.toString()) : std::nullopt},
                *at});
    }
    for (const QJsonValue& value : object["sessions"].toArray()) {
        const QJsonObject session = value.toObject();
        const auto sensor = fromRawValue<Sensor>(session["sensor"].toString());
        const auto at = dateOf(session["at"]);
        if (!sensor || !at)
            continue;
        contents.sessions.push_back({{*sensor, session["bundleID"].toString(), session["name"].toString()}, *at,
            session["start"].toBool(), session["locked"].toBool()});
    }
    return contents;
}

std::optional<Journal::Contents> Journal::read() const
{
    const auto info = m_files.entryInfo(m_path);
    if (!info || info->kind != FileInfo::Kind::regular)
        return std::nullopt;
    const auto bytes = m_files.read(m_path, largestJournal);
    if (!bytes)
        return std::nullopt;
    if (const auto contents = decoded(*bytes))
        return contents;
    // An empty journal, or one cut short: only its date is known.
    return Contents{.to = info->modified};
}

void Journal::remove()
{
    m_files.remove(m_path);
    m_isWritten = false;
    m_from.reset();
}

void Journal::clear()
{
    m_alerts.clear();
    m_sessions.clear();
    remove();
}

void Journal::keepAlert(const AlertDraft& draft, Date at)
{
    m_alerts.insert_or_assign(draft.dedupeKey, Alert{draft, at});
}

void Journal::forgetAlert(const MacText& dedupeKey)
{
    if (m_alerts.erase(dedupeKey) > 0 && isEmpty() && m_isWritten)
        remove();
}

void Journal::keepSession(int number, const Session& session)
{
    m_sessions.insert_or_assign(number, session);
}

void Journal::forgetSession(int number)
{
    if (m_sessions.erase(number) > 0 && isEmpty() && m_isWritten)
        remove();
}

bool Journal::save(Date now, bool endedOnPurpose)
{
    if (isEmpty())
        return true;
    if (!m_from)
        m_from = now;
    Contents contents{.from = m_from, .to = now, .endedOnPurpose = endedOnPurpose};
    for (const auto& [key, alert] : m_alerts)
        contents.alerts.push_back(alert);
    for (const auto& [number, session] : m_sessions)
        contents.sessions.push_back(session);
    m_isWritten = true;
    m_files.claim(m_path, FileInfo::Kind::regular);
    if (!m_files.writeAtomically(m_path, encoded(contents), 0600))
        return true;
    // Writes nothing but a name and a date, which a full disk or a limit on file sizes may still allow.
    m_files.writeAtomically(m_path, {}, 0600);
    return false;
}

} // namespace halvorin
