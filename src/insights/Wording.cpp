/*
 * Turns records into the phrases, verdicts and page parts that several builders share. The
 * functions keep no state, and those that depend on the time take `now` from the caller.
 * `commonPage` brings a verdict, an open alert and the events together.
 */
#include "insights/Wording.h"

#include <algorithm>

namespace halvorin::Wording {

QString dotted(QStringList parts)
{
    // A null string equals an empty one, so both go and no stray dot is left.
    parts.removeAll(QString());
    return parts.join(" · ");
}

QString remoteSessions(const QString& app, bool quiet)
{
    return "Sessions in " + app + (quiet ? " do not alert" : " alert again");
}

MacText targetName(const PermissionRecord& grant, const QHash<MacText, MacText>& targetNames)
{
    return targetNames.value(grant.target, grant.target);
}

Seconds sessionLength(const SensorSession& session, Date now)
{
    return session.ended.value_or(now) - session.started;
}

bool isRecent(Date date, Date now)
{
    return now - date < std::chrono::weeks(1);
}

qint64 daysUnused(const AppRecord& app, Date now)
{
    // The fraction is cut off, so 47 hours count as 1 day.
    return qint64((now - app.lastForeground.value_or(now)) / 24h);
}

const AlertRecord* firstOpenAlert(const std::vector<AlertRecord>& alerts)
{
    const auto open = std::ranges::find_if(alerts, &AlertRecord::isNew);
    // Points into the caller's vector, so it is valid only while that vector lives unchanged.
    return open == alerts.end() ? nullptr : &*open;
}

Verdict Verdict::worthALook(const QString& note)
{
    return {"Worth a look", Tone::warn, note};
}

Verdict Verdict::nothingNew(const QString& note)
{
    return {"Nothing new", Tone::ok, note};
}

Verdict Verdict::notUsedLately(qint64 days)
{
    return {"Not used lately", Tone::plain,
        "Not opened for " + counted(days, "day") + ". Halvorin tells you if it wakes up in the background."};
}

AIAppState commonPage(
    const Verdict& verdict, const AlertRecord* openAlert, const std::vector<AppEvent>& events, Date now, const Fmt& fmt)
{
    // An alert without an id still flags the page, but leaves `alertID` empty.
    AIAppState page{
        .status = verdict.status,
        .tone = verdict.tone,
        .note = verdict.note,
        .flagged = openAlert != nullptr,
        .alertID = openAlert ? openAlert->id : std::nullopt,
    };
    page.changes.reserve(events.size());
    for (const AppEvent& event : events)
        page.changes.push_back({fmt.dayLabel(event.at, now), ShownName::text(event.text), event.warn,
            QString::number(event.id.value_or(0))});
    return page;
}

} // namespace halvorin::Wording
