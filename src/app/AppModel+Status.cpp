/*
 * Puts into words how each source of information is doing. makeSources() builds one row for each
 * source from the engine's state, using the helpers above it, and refresh() publishes the rows.
 * technicalDetails() writes rows made the same way as plain text, which sendFeedback() places in a
 * mail for the user to edit. Where a row's working value is optional, no value means that the
 * answer is still awaited, which is not the same as false.
 */
#include "app/AppModel.h"
#include "app/History.h"
#include "engine/Engine.h"

namespace halvorin {

namespace {

constexpr auto checking = "Checking…";
constexpr auto notReadable = "Not readable on this macOS version";

// The formatter's "now" would read badly after "read", so it becomes "Working · read just now";
// any other text is used as it comes.
QString lastReadText(std::optional<Date> lastRead, Date now, const Fmt& fmt)
{
    if (!lastRead)
        return "Not read yet";
    const QString ago = fmt.ago(*lastRead, now);
    return "Working · read " + (ago == u"now" ? "just now" : ago);
}

QString describe(TCCError error)
{
    // There is no default, so compilers can warn when a new error has no text. An unsupported
    // schema leaves the switch for the general text below.
    switch (error) {
    case TCCError::unreadable:
        return "macOS refuses access: needs Full Disk Access, or a restart after switching it on";
    case TCCError::missing: return "The permissions list was not found";
    case TCCError::failed: return "Could not be read just now (locked or damaged)";
    case TCCError::unsupportedSchema: break;
    }
    return notReadable;
}

SourceStatus permissionsRow(std::optional<TCCError> problem, const Engine& engine, Date now, const Fmt& fmt)
{
    return {"App permissions",
        problem ? describe(*problem) : lastReadText(engine.lastRead(Source::permissions), now, fmt), !problem};
}

SourceStatus sensorsRow(const Engine& engine, Date now, const Fmt& fmt)
{
    // Starts out as checking and stays so while the engine has no answer; the branches below
    // replace the text only for a clear true or false.
    SourceStatus row = {"Camera, microphone and screen", checking, engine.sensorsWorking()};
    if (row.working == true) {
        const auto lastRead = engine.lastRead(Source::sensors);
        row.detail = lastRead ? lastReadText(lastRead, now, fmt) : "Working";
    } else if (row.working == false) {
        const auto lastLine = engine.lastSensorLine();
        // Tells a stream that has stopped from one that never gave a line: only the first has a
        // time to show.
        row.detail = lastLine ? "Stopped arriving " + fmt.ago(*lastLine, now) : notReadable;
    }
    return row;
}

SourceStatus notificationsRow(std::optional<bool> allowed)
{
    // The optional is passed on as the working value too, so an unknown permission is not shown as
    // switched off.
    return {"Notifications",
        !allowed       ? checking
            : *allowed ? "Allowed"
                       : "Off: alerts only show in the menu bar",
        allowed};
}

QByteArray queryItem(const char* name, const QString& value)
{
    // The parentheses matter: '=' must first join the byte array, because adding a char to a const
    // char* would move the pointer. Encoding the value keeps its own separators out of the query,
    // so "a&b" becomes "a%26b".
    return name + ('=' + QUrl::toPercentEncoding(value));
}

QString historyProblem(std::optional<WriteFailure> failure)
{
    // A failure without a known reason is treated like "other" and gets the general text at the
    // end.
    switch (failure.value_or(WriteFailure::other)) {
    case WriteFailure::readOnly: return "Cannot be saved: the file can only be read";
    case WriteFailure::notPermitted: return "Cannot be saved: Halvorin may not write in its folder";
    case WriteFailure::noSpace: return "Cannot be saved: check free disk space";
    case WriteFailure::diskError: return "Cannot be saved: the disk reports an error";
    case WriteFailure::readError: return "Cannot be read: the disk reports an error";
    case WriteFailure::inUse: return "Cannot be saved yet: another program holds the file";
    case WriteFailure::notOwnFile: return "Cannot be saved: not Halvorin's own file";
    case WriteFailure::newerVersion: return "Cannot be saved: written by a newer version";
    case WriteFailure::moved: return "Cannot be saved: the file was moved away, or its disk was removed";
    case WriteFailure::other: break;
    }
    return "Cannot be saved: the system reports an unknown error";
}

} // namespace

// Needs an engine, which makeSources() checks before it calls this. An error from the engine comes
// first; a reading that has merely stalled is reported as failed, so the row does not go on saying
// that it works.
std::optional<TCCError> AppModel::permissionsProblem() const
{
    if (const auto error = m_engine->permissionsError())
        return error;
    return m_stalls.hasStalled(Source::permissions, *m_engine) ? std::optional(TCCError::failed) : std::nullopt;
}

bool AppModel::cannotSave() const
{
    // Whatever store fails, what is seen meanwhile is one that the user would not hear of, so it is never quiet.
    return m_engine && m_engine->failsToSave();
}

std::vector<SourceStatus> AppModel::makeSources(Date now, const Fmt& fmt) const
{
    // Without an engine no other row could be filled, so this one stands alone.
    if (!m_engine)
        return {{"History", "Could not be opened or replaced, so nothing is being watched", false}};

    // A source that was never read says so and counts as not working; one that was read but has
    // stalled shows when that was; only one that was read and has not stalled counts as working.
    // The stall is tested only after a first reading, so a source that is just starting is not
    // called stalled.
    const auto polledRow = [&](const QString& label, Source source) -> SourceStatus {
        const auto lastRead = m_engine->lastRead(source);
        if (lastRead && m_stalls.hasStalled(source, *m_engine))
            return {label, "Last read " + fmt.relative(*lastRead, now), false};
        return {label, lastReadText(lastRead, now, fmt), lastRead.has_value()};
    };
    std::vector<SourceStatus> rows = {
        permissionsRow(permissionsProblem(), *m_engine, now, fmt),
        sensorsRow(*m_engine, now, fmt),
        polledRow("Items that start at login", Source::startup),
        polledRow("Apps reading keystrokes", Source::keyboard),
        notificationsRow(notificationsKnown() ? std::optional(notificationsAllowed()) : std::nullopt),
    };
    // History has a row here only when saving fails; as long as it works, the list does not
    // mention it.
    if (cannotSave())
        rows.push_back({"History", historyProblem(m_engine->storageFailure()), false});
    rows.push_back({"Network addresses", "Not available in this version"});
    return rows;
}

QString AppModel::versionString() const
{
    // A missing entry becomes "?", so the text keeps its form, as in "? (?)".
    const auto text = [&](const char* key) { return m_platform.mainBundle.infoText(key).value_or("?"); };
    return text("CFBundleShortVersionString") + " (" + text("CFBundleVersion") + ")";
}

QString AppModel::watchingSinceText() const
{
    // Empty when the first run is not known, so no date is made up for it.
    const auto firstRun = m_history->knownFirstRunDate(now());
    return firstRun ? "Watching since " + fmt().weekdayAndDate(*firstRun) : QString();
}

QString AppModel::technicalDetails() const
{
    // Makes its own rows instead of taking the published ones, so the details match the moment at
    // which they are asked for.
    QStringList lines = {"Halvorin " + versionString(), "macOS " + ShownName::plain(m_platform.workspace.osVersion())};
    for (const SourceStatus& row : makeSources(now(), fmt()))
        lines.append(row.label + ": " + row.detail);
    return lines.join('\n');
}

QString AppModel::feedbackAddress() const
{
    return m_platform.mainBundle.infoText("HalvorinFeedbackAddress").value_or(QString());
}

void AppModel::sendFeedback()
{
    const QString subject = "Halvorin " + versionString() + " feedback";
    const QString body =
        "\n\n---\nTechnical details. They help to understand problems; delete anything you prefer not to share.\n"
        + technicalDetails();
    // The parts are already percent-encoded, which is why the URL is read with fromEncoded(). The
    // "@" is exempt so that the address keeps its usual form, while line breaks and "&" in the
    // body are encoded and cannot end it early.
    m_desktop.opener.open(QUrl::fromEncoded("mailto:" + QUrl::toPercentEncoding(feedbackAddress(), "@") + '?'
        + queryItem("subject", subject) + '&' + queryItem("body", body)));
}

} // namespace halvorin
