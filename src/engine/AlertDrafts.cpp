/*
 * Words a finding, such as a permission grant, a sensor session or a login item, as an alert draft
 * with its type, dedupe key and texts. The detail is a clause without a subject, in lower case, so
 * that the app's name can go before it; the body can be read by itself. Functions that return an
 * optional first test whether the finding deserves an alert, and the two for launch items differ
 * only in the wording they hand to `launchItem`. No state is kept between calls, and the current
 * time comes from the caller.
 */
#include "engine/AlertDrafts.h"

#include "engine/DedupeKey.h"
#include "engine/ServiceLabels.h"
#include "platform/LoginItemService.h"

#include <cmath>

namespace halvorin::AlertDrafts {

namespace {

constexpr auto sharingPane = "x-apple.systempreferences:com.apple.Sharing-Settings.extension";

/// Null for the services that any ordinary app asks for.
const char* permissionSentence(TCCService service)
{
    // There is no default label, so a compiler that warns of unhandled enumerators points here
    // when a service is added. Reaching the end would be undefined behaviour.
    switch (service) {
    case TCCService::allFiles: return "can now read your Mail, Messages and Safari history.";
    case TCCService::accessibility: return "can now control your Mac and see what is on screen.";
    case TCCService::screenCapture: return "can now record your screen.";
    case TCCService::listenEvent: return "can now read everything you type.";
    // An Apple events grant can still raise an alert for an agent, because `permissionGranted`
    // asks `controlGivenBy` first.
    case TCCService::postEvent:
    case TCCService::appleEvents:
    case TCCService::camera:
    case TCCService::microphone: return nullptr;
    }
    Q_UNREACHABLE();
}

// `object` ends the title "An AI agent got control of ..."; `sentence` follows the app's name in
// the body and opens the detail.
struct Control {
    MacText object;
    MacText sentence;
};

/// What the grant lets an agent control, if anything.
std::optional<Control> controlGivenBy(const TCCGrant& grant, const MacText& targetName)
{
    // This grant covers the whole Mac, so the target's name plays no part.
    if (grant.service == TCCService::accessibility)
        return Control{"your Mac", "can now click and type in any app."};
    if (grant.service != TCCService::appleEvents)
        return std::nullopt;
    // The Finder is told by its bundle identifier, not by its name, and gets its own sentence
    // because control of it reaches the user's files.
    if (grant.target.is(u"com.apple.finder"))
        return Control{targetName, "can now open, move and delete your files."};
    return Control{targetName, "can now control " + targetName + " for you."};
}

// The leading space lets the note be appended straight to a finished sentence. Without agents it
// is empty and adds nothing.
QString agentsNote(const QStringList& agents)
{
    if (agents.isEmpty())
        return {};
    return " " + listJoined(agents) + " " + plural(agents.size(), "runs", "run") + " inside it.";
}

// The phrase must read well both after "A sleeping app" in the title and at the start of the
// detail.
const char* sleeperVerb(std::optional<Sensor> sensor)
{
    if (!sensor)
        return "went online";
    switch (*sensor) {
    case Sensor::camera: return "turned on your camera";
    case Sensor::mic: return "turned on your microphone";
    case Sensor::screen: return "started recording your screen";
    }
    Q_UNREACHABLE();
}

// The `app` texts serve items whose owner is an app, the `unmatched` ones all others. An unmatched
// item has no body here, since `launchItem` builds that from the item's name.
struct LaunchWording {
    /// Follows the app's name.
    MacText appTitle;
    MacText appBody;
    MacText appDetail;
    MacText unmatchedTitle;
    MacText unmatchedDetail;
};

AlertDraft launchItem(const LaunchItems::Item& item, const LaunchWording& wording)
{
    // An item that no app owns goes by its label; the owner's name steps in when the label is
    // empty.
    AlertDraft draft{
        .type = AlertType::startup,
        .dedupeKey = DedupeKey::launchItem(item.path, item.program),
        .appName = item.ownerIsApp || item.label.isEmpty() ? item.owner : item.label,
        .settingsURL = loginItemsPane,
    };
    // The stored sentences keep the name as the Mac gave it; they are shown through the alert's shown texts.
    const MacText& name = draft.appName;
    MacText detail;
    if (item.ownerIsApp) {
        draft.title = name + wording.appTitle;
        draft.body = wording.appBody;
        detail = wording.appDetail;
    } else {
        // Starts with a space because it is appended to a finished sentence, in the body as well
        // as in the detail.
        const MacText noMatch = " Halvorin could not match it to an app.";
        draft.title = wording.unmatchedTitle;
        draft.body = "Its name is " + name + "." + noMatch;
        detail = wording.unmatchedDetail + noMatch;
    }
    detail = detail + " The file is " + item.path + ".";
    // An item without a known program gets no sentence about it, rather than one with a gap.
    if (!item.program.isEmpty())
        detail = detail + " It runs " + item.program + ".";
    draft.detail = detail;
    return draft;
}

} // namespace

// Control by an agent is tested before the plain permission, so an agent that gets accessibility
// raises one alert of type `agent` and none of type `permission`. The same grant to another app
// falls through to the permission wording.
std::optional<AlertDraft> permissionGranted(
    const TCCGrant& grant, const MacText& appName, const MacText& targetName, bool isAgent, const QStringList& agents)
{
    // Both kinds of alert share this shape. The type is part of what the key is made from, along
    // with the client, the service and the target.
    const auto draft = [&](AlertType type, const MacText& title, const MacText& subject, const MacText& sentence) {
        const MacText detail = sentence + MacText(agentsNote(agents));
        return AlertDraft{
            .type = type,
            .dedupeKey = DedupeKey::grant(type, grant.client, rawValue(grant.service), grant.target),
            .bundleID = grant.client,
            .appName = appName,
            .title = title,
            .body = subject + " " + detail,
            .detail = detail,
            .settingsURL = settingsURL(grant.service),
        };
    };
    // For accessibility this gives the title "An AI agent got control of your Mac". That title
    // does not name the app, so the body has to start with its name.
    if (const auto control = controlGivenBy(grant, targetName); control && isAgent)
        return draft(AlertType::agent, "An AI agent got control of " + control->object, appName, control->sentence);
    // Here the title already names the app, so the body can start with "It".
    if (const char* sentence = permissionSentence(grant.service))
        return draft(AlertType::permission, appName + " got " + MacText(serviceLabel(grant.service)), "It",
            MacText(QString(sentence)));
    return std::nullopt;
}

AlertDraft keyboardListener(const MacText& bundleID, const MacText& appName)
{
    const MacText detail = "started listening to everything you type.";
    return {
        .type = AlertType::keyboard,
        .dedupeKey = DedupeKey::keyboard(bundleID),
        .bundleID = bundleID,
        .appName = appName,
        .title = "A new app is reading your keystrokes",
        .body = appName + " " + detail,
        .detail = detail,
        .settingsURL = settingsURL(TCCService::listenEvent),
    };
}

// The start goes into the key beside the app, so that a later session of the same app can be told
// from this one.
AlertDraft remoteSession(const MacText& bundleID, const MacText& appName, Date started, const Fmt& fmt)
{
    return {
        .type = AlertType::remote,
        .dedupeKey = DedupeKey::remote(bundleID, started),
        .bundleID = bundleID,
        .appName = appName,
        .title = "Someone is controlling your Mac",
        .body = "A remote session started in " + appName + " at " + MacText(fmt.time(started)) + ".",
        .detail = MacText("started a remote session at " + fmt.time(started) + "."),
        .settingsURL = sharingPane,
    };
}

std::optional<AlertDraft> sensorWhileLocked(const SensorSession& session, Date now, bool ongoing)
{
    // The session stores its sensor as a raw value. One that matches no known sensor yields no
    // draft, and neither does screen recording.
    const auto sensor = fromRawValue<Sensor>(session.sensor);
    if (!session.locked || !sensor || sensor == Sensor::screen)
        return std::nullopt;

    // Past the guard above only the camera and the microphone are left, so "not the camera" means
    // the microphone.
    const bool isCamera = sensor == Sensor::camera;
    const TCCService service = isCamera ? TCCService::camera : TCCService::microphone;
    const QString verb = isCamera ? (ongoing ? "has been using the camera" : "used the camera")
                                  : (ongoing ? "has been listening" : "listened");
    // The length runs from the start to `now` in both wordings, so for an ended session `now` has
    // to be its end. With a start 5 minutes ago, an ongoing microphone session reads "has been
    // listening for 5 minutes".
    const QString use = verb + " for " + durationText(now - session.started);
    return AlertDraft{
        .type = AlertType::mic,
        .dedupeKey = DedupeKey::lockedSession(session.bundleID, *sensor, session.started),
        .bundleID = session.bundleID,
        .appName = session.appName,
        .title = MacText(serviceLabel(service) + " on while your Mac was locked"),
        .body = session.appName + " " + MacText(use) + ".",
        .detail = MacText(use + " while your Mac was locked."),
        .settingsURL = settingsURL(service),
    };
}

std::optional<AlertDraft> sleeper(const MacText& bundleID, const MacText& appName, std::optional<Sensor> sensor,
    std::optional<Date> lastUse, Date now)
{
    // Without a known last use there is no telling how long the app slept, so no alert is made.
    // Exactly 30 days is enough.
    if (!lastUse || now - *lastUse < std::chrono::days(30))
        return std::nullopt;

    const QString verb = sleeperVerb(sensor);
    // The cast cuts off the started day: 45 days and 20 hours count as 45 days.
    const QString disuse = "had not been opened in " + counted(qint64((now - *lastUse) / 24h), "day") + ".";
    return AlertDraft{
        .type = AlertType::sleeper,
        .dedupeKey = DedupeKey::sleeper(bundleID, sensor, *lastUse),
        .bundleID = bundleID,
        .appName = appName,
        .title = MacText("A sleeping app " + verb),
        .body = appName + " " + MacText(disuse),
        .detail = MacText(verb + ", and " + disuse),
    };
}

AlertDraft launchItemAdded(const LaunchItems::Item& item)
{
    return launchItem(item,
        {
            .appTitle = " will start at login",
            .appBody = "It added a background item that runs even when it is closed.",
            .appDetail = "added a background item that runs even when it is closed.",
            .unmatchedTitle = "A new background item will start at login",
            .unmatchedDetail = "is a new background item that starts at login.",
        });
}

// Takes the item as it is after the change; the texts say that it starts something else but not
// what it started before.
AlertDraft launchItemChanged(const LaunchItems::Item& item)
{
    return launchItem(item,
        {
            .appTitle = " changed what it starts at login",
            .appBody = "Its background item now runs something else.",
            .appDetail = "changed its background item, which now runs something else.",
            .unmatchedTitle = "A background item changed what it starts",
            .unmatchedDetail = "is a background item that now starts something else at login.",
        });
}

QString durationText(Seconds length)
{
    // Rounded to the nearest second before any limit is tested: 1.4 becomes 1 and reads "a
    // moment", while 59.6 becomes 60 and reads "1 minute". A negative length also reads "a
    // moment".
    const qint64 seconds = std::llround(length.count());
    if (seconds < 2)
        return "a moment";
    if (seconds < 60)
        return counted(seconds, "second");
    // Adding half a unit before the division rounds to the nearest: 89 seconds give 119 / 60 = 1
    // minute, 90 give 120 / 60 = 2.
    const qint64 minutes = (seconds + 30) / 60;
    // The limit is tested on rounded minutes, so "60 minutes" cannot appear: 3570 seconds round to
    // 60 minutes and read "1 hour". Hours come from the rounded minutes, so 90 minutes read "2
    // hours".
    return minutes < 60 ? counted(minutes, "minute") : counted((minutes + 30) / 60, "hour");
}

} // namespace halvorin::AlertDrafts
