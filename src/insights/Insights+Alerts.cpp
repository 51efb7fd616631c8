/*
 * Gathers what is shown beside an alert: what became of its cause and what the user can do about
 * it. alertContext takes the status from outcomeOf and the steps from advice, and copies the other
 * facts from its input. The outcome goes by the first source that has an answer: the alert's own
 * resolution, then its sensor session, then whether the cause is still there.
 */
#include "insights/Insights.h"
#include "insights/Wording.h"

namespace halvorin::Insights {

namespace {

/// What has become of an alert's cause.
struct Outcome {
    // Absent when nothing is known about the cause; the alert then counts as unresolved.
    std::optional<QString> status;
    bool isResolved = false;
};

// Only an end time makes a session over. Until then the alert stays unresolved and its length is
// worked out with `now`.
Outcome outcomeOf(const SensorSession& session, Date now, const Fmt& fmt)
{
    const QString length = Fmt::duration(Wording::sessionLength(session, now));
    if (!session.ended)
        return {Wording::dotted({"Still going", length}), false};
    return {"Ended " + fmt.time(*session.ended) + ", lasted " + length, true};
}

Outcome outcomeOf(const ContextInput& input, const Fmt& fmt)
{
    const AlertType type = input.alert.alertType();
    const bool isLoginItem = type == AlertType::startup;
    // Tested first, so a resolved alert never reads "Still has this access", whatever the other
    // inputs say.
    if (const auto resolvedAt = input.alert.resolvedAt) {
        const QString removal = isLoginItem ? "The item was removed" : "Access was removed";
        return {Wording::dotted({removal, fmt.weekdayAndTime(*resolvedAt)}), true};
    }
    // A session counts only for these two types. Without one, they fall through to the test below.
    if (input.session && (type == AlertType::remote || type == AlertType::mic))
        return outcomeOf(*input.session, input.now, fmt);
    // An absent answer is treated like false: neither proves a removal, so the result is an empty
    // outcome and not a resolved one.
    if (input.causeStillThere.value_or(false))
        return {isLoginItem ? "The item is still there" : "Still has this access", false};
    return {};
}

} // namespace

AlertContext alertContext(const ContextInput& input, const Fmt& fmt)
{
    const Outcome outcome = outcomeOf(input, fmt);
    AlertContext context{
        .path = input.path,
        .signer = input.signer,
        .isRunning = input.isRunning,
        .status = outcome.status,
        .isResolved = outcome.isResolved,
        .steps = advice(input.alert),
    };
    if (input.installed)
        context.installed = "Installed " + fmt.date(*input.installed);
    if (input.alert.alertType() == AlertType::remote)
        context.remoteQuiet = input.remoteQuiet;
    return context;
}

QString advice(const AlertRecord& alert)
{
    const QString app = ShownName::isolated(alert.appName);
    switch (alert.alertType()) {
    case AlertType::permission: return "In System Settings, find " + app + " in the list and switch it off.";
    case AlertType::agent:
        return "In System Settings, find " + app + " in the list and switch off what it should not control.";
    case AlertType::keyboard:
        return "In System Settings, find " + app
            + " under Input Monitoring and switch it off. If it is not listed there, look under Accessibility.";
    case AlertType::remote:
        return "To end the session, quit " + app + ". If someone on the phone asked you to start it, hang up.";
    case AlertType::mic:
        return "If " + app
            + " should not use the microphone or camera while your Mac is locked, switch its access off in System "
              "Settings.";
    case AlertType::network:
        return "If you do not recognise the address, quit " + app + " and check whether you still need it.";
    case AlertType::startup:
        return "To stop it, switch it off under Login Items & Extensions in System Settings, or move its file to the "
               "Trash.";
    case AlertType::sleeper:
        return "If you no longer use " + app + ", quit it, then drag it from Applications to the Trash.";
    }
    // Each case returns and there is no default, so a new AlertType needs its own text above.
    // Coming here with an unhandled value is undefined behaviour in release builds.
    Q_UNREACHABLE();
}

} // namespace halvorin::Insights
