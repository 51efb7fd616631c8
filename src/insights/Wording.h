#pragma once

// What the builders of this folder share, and what the windows say alike.

#include "engine/Fmt.h"
#include "insights/AIAppState.h"

#include <QHash>

namespace halvorin::Wording {

/// The parts of a status line with middle dots between them. Empty parts are left out.
QString dotted(QStringList parts);

/// What becomes of the remote sessions in an app once its alerts are silenced, or alert again: "Sessions in Screen
/// Sharing do not alert". The name stands as it is given.
QString remoteSessions(const QString& app, bool quiet);

/// The name of the app that an Automation grant controls, or its identifier when no name is known.
MacText targetName(const PermissionRecord& grant, const QHash<MacText, MacText>& targetNames);

/// Up to `now` while the session lasts. Negative when the clock was set back in between.
Seconds sessionLength(const SensorSession& session, Date now);

/// Less than seven days before `now`, or after it.
bool isRecent(Date date, Date now);
/// Whole days since the app was last in the foreground; 0 when it never was.
qint64 daysUnused(const AppRecord& app, Date now);

/// The first alert that waits for review, or null.
const AlertRecord* firstOpenAlert(const std::vector<AlertRecord>& alerts);

/// What a page says of its app at a glance.
struct Verdict {
    QString status;
    Tone tone;
    QString note;

    static Verdict worthALook(const QString& note);
    static Verdict nothingNew(const QString& note = "Nothing changed this week.");
    static Verdict notUsedLately(qint64 days);
};

/// The part of a page that is made alike for every kind of app.
AIAppState commonPage(const Verdict& verdict, const AlertRecord* openAlert, const std::vector<AppEvent>& events,
    Date now, const Fmt& fmt);

} // namespace halvorin::Wording
