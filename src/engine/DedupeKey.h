#pragma once

#include "base/Date.h"
#include "base/MacText.h"
#include "store/Enumerations.h"

#include <QStringList>

/// The keys under which alerts are stored: the type and the parts of the cause, joined by "|". An alert is stored
/// once per key, so a key's form says which changes count as one. Stored keys rely on these forms for ever.
namespace halvorin::DedupeKey {

/// One per grant. `type` is `permission` or `agent`, and `service` a raw value.
QString grant(AlertType type, const MacText& client, const QString& service, const MacText& target);
/// One per app.
QString keyboard(const MacText& bundleID);
/// One per app and minute in which a session starts.
QString remote(const MacText& bundleID, Date started);
/// One per session.
QString lockedSession(const MacText& bundleID, Sensor sensor, Date started);
/// One per activity and period of disuse. No sensor stands for network use.
QString sleeper(const MacText& bundleID, std::optional<Sensor> sensor, Date lastUse);
/// One per item and program.
QString launchItem(const QString& path, const QString& program);
/// What the keys of one item begin with, whatever its program.
QString launchItemPrefix(const QString& path);

/// The texts between the bars, empty ones included. The first is the type.
QStringList segments(const QString& key);

struct Grant {
    QString client;
    QString service;
    QString target;

    bool operator==(const Grant&) const = default;
};

// A file name may itself hold a bar, so these two find the end of a path by what follows it.

/// What `grant` was given; nothing for a key of another form.
std::optional<Grant> grantOf(const QString& key);
/// The path that `launchItem` was given; nothing for a key of another form.
std::optional<QString> launchItemPathOf(const QString& key);

} // namespace halvorin::DedupeKey
