#pragma once

#include "base/Date.h"
#include "base/MacText.h"
#include "store/Enumerations.h"

#include <QStringList>

/// The keys under which alerts are stored: the type and the parts of the cause, joined by "|". An alert is stored
/// once per key, so a key's form says which changes count as one. Stored keys rely on these forms for ever. A key
/// holds the Mac's texts, so it is one too.
namespace halvorin::DedupeKey {

/// One per grant. `type` is `permission` or `agent`, and `service` a raw value.
MacText grant(AlertType type, const MacText& client, const QString& service, const MacText& target);
/// One per app.
MacText keyboard(const MacText& bundleID);
/// One per app and minute in which a session starts.
MacText remote(const MacText& bundleID, Date started);
/// One per session.
MacText lockedSession(const MacText& bundleID, Sensor sensor, Date started);
/// One per activity and period of disuse. No sensor stands for network use.
MacText sleeper(const MacText& bundleID, std::optional<Sensor> sensor, Date lastUse);
/// One per item and program.
MacText launchItem(const MacText& path, const MacText& program);
/// What the keys of one item begin with, whatever its program.
MacText launchItemPrefix(const MacText& path);

/// The texts between the bars, empty ones included. The first is the type.
QList<MacText> segments(const MacText& key);

struct Grant {
    MacText client;
    QString service;
    MacText target;

    bool operator==(const Grant&) const = default;
};

// A file name may itself hold a bar, so these two find the end of a path by what follows it.

/// What `grant` was given; nothing for a key of another form.
std::optional<Grant> grantOf(const MacText& key);
/// The path that `launchItem` was given; nothing for a key of another form.
std::optional<MacText> launchItemPathOf(const MacText& key);

} // namespace halvorin::DedupeKey
