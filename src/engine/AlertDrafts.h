#pragma once

#include "engine/Fmt.h"
#include "readers/LaunchItems.h"
#include "readers/TCCReader.h"
#include "store/Records.h"

/// The wording of the alerts. A function that returns no draft finds the change not worth an alert.
namespace halvorin::AlertDrafts {

/// `isAgent` says that the app is an AI app or hosts agents, and `agents` names those that run inside it.
std::optional<AlertDraft> permissionGranted(
    const TCCGrant& grant, const MacText& appName, const MacText& targetName, bool isAgent, const QStringList& agents);

AlertDraft keyboardListener(const MacText& bundleID, const MacText& appName);
AlertDraft remoteSession(const MacText& bundleID, const MacText& appName, Date started, const Fmt& fmt);
/// For the camera or the microphone in a locked session. The ongoing and the ended wording share one key.
std::optional<AlertDraft> sensorWhileLocked(const SensorSession& session, Date now, bool ongoing);
/// For an app last used 30 days ago or more. No sensor stands for network use.
std::optional<AlertDraft> sleeper(const MacText& bundleID, const MacText& appName, std::optional<Sensor> sensor,
    std::optional<Date> lastUse, Date now);

AlertDraft launchItemAdded(const LaunchItems::Item& item);
AlertDraft launchItemChanged(const LaunchItems::Item& item);

/// "a moment", "45 seconds", "5 minutes", "2 hours"
QString durationText(Seconds length);

} // namespace halvorin::AlertDrafts
