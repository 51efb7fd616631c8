/*
 * Builds the page of one AI app from its records: `build` for apps of the catalogue, `buildCLI`
 * for command-line agents. Both settle on a verdict first, let `Wording::commonPage` start the
 * page from it, and then fill in names, capabilities and controls. `markAccessUnknown` adjusts a
 * finished page when the permissions could not be read, and `rowDetail` and `canText` condense a
 * page to a short text. No state is kept between calls; the current time comes with the input.
 */
#include "insights/AIAppBuilder.h"

#include "base/Unicode.h"
#include "engine/CLIState.h"
#include "insights/Wording.h"
#include "readers/CLIAgents.h"

#include <algorithm>
#include <iterator>

namespace halvorin::AIAppBuilder {

namespace {

using Capability = AIAppState::Capability;
using Level = AIAppState::Level;
using Wording::dotted;
using Wording::Verdict;

// The seventh day already counts as unused, since `build` compares with `>=`.
constexpr qint64 unusedAfterDays = 7;
constexpr auto unknownAccess = "Unknown";

// Any kind other than "agent" is shown as an assistant.
QString kindLabel(const QString& kind)
{
    return kind == u"agent" ? "Agent" : "Assistant";
}

/// "installed today", "updated Tue 3 Mar"; empty without a date.
QString dated(const QString& verb, std::optional<Date> date, Date now, const Fmt& fmt)
{
    if (!date)
        return {};
    // Goes by calendar day, not by 24 hours: at 00:10, a date of 23:50 the evening before is shown
    // by weekday and date.
    return verb + " " + (fmt.calendar.isSameDay(*date, now) ? "today" : fmt.weekdayAndDate(*date));
}

/// "2 changes"; empty when no line is a warning.
QString warningCount(const std::vector<AIAppState::Change>& changes)
{
    const auto count = std::ranges::count_if(changes, &AIAppState::Change::warn);
    return count > 0 ? counted(count, "change") : QString();
}

QString toolCount(const std::vector<MacText>& servers)
{
    return servers.empty() ? QString() : counted(qint64(servers.size()), "connected tool");
}

// Capabilities

bool isAutomation(const PermissionRecord& grant)
{
    // A service text that is not known converts to nothing, which compares unequal, so such a row
    // is no automation.
    return fromRawValue<TCCService>(grant.service) == TCCService::appleEvents;
}

/// Each name once, in code-point order.
std::vector<MacText> automationTargets(
    const std::vector<PermissionRecord>& permissions, const QHash<MacText, MacText>& targetNames)
{
    std::vector<MacText> names;
    for (const PermissionRecord& grant : permissions) {
        if (isAutomation(grant) && !grant.target.isEmpty())
            names.push_back(Wording::targetName(grant, targetNames));
    }
    const auto less = [](const MacText& a, const MacText& b) { return MacOrder::less(a, b); };
    const auto same = [](const MacText& a, const MacText& b) { return a.equivalent(b); };
    // `unique` drops only neighbours, so equivalent names must be sorted together first. Two
    // targets that share a name therefore appear as one.
    std::sort(names.begin(), names.end(), less);
    names.erase(std::unique(names.begin(), names.end(), same), names.end());
    return names;
}

bool holds(const std::vector<PermissionRecord>& permissions, TCCService service)
{
    // A row counts as a grant simply by being in the list; nothing else in it is looked at.
    return std::ranges::find(permissions, rawValue(service), &PermissionRecord::service) != permissions.end();
}

Capability cell(Capability::Kind kind, bool isGranted, const QString& value)
{
    return isGranted ? Capability{kind, value, Level::on} : Capability{kind, "No access", Level::off};
}

Capability filesCell(const std::vector<PermissionRecord>& permissions)
{
    // Full disk access outranks control of Finder, which gives only the milder `on` level below.
    if (holds(permissions, TCCService::allFiles))
        return {Capability::Kind::files, "All files", Level::warn};
    const bool controlsFinder = std::ranges::any_of(permissions,
        [](const PermissionRecord& grant) { return isAutomation(grant) && grant.target.is(u"com.apple.finder"); });
    return cell(Capability::Kind::files, controlsFinder, "Via Finder");
}

Capability otherAppsCell(const std::vector<PermissionRecord>& permissions, const QHash<MacText, MacText>& targetNames)
{
    constexpr auto kind = Capability::Kind::otherApps;
    // Accessibility covers any app, so single automation targets are not listed beside it.
    if (holds(permissions, TCCService::accessibility))
        return {kind, "Any app", Level::warn};
    const QStringList targets = ShownName::plain(automationTargets(permissions, targetNames));
    if (targets.isEmpty())
        return {kind, "No control", Level::off};
    // Names the first target and counts the others: Calendar, Mail and Notes give "Calendar +2".
    // The first is by code-point order, not by the locale order of `controls`.
    const QString others = targets.size() > 1 ? " +" + QString::number(targets.size() - 1) : QString();
    return {kind, targets.front() + others, Level::on};
}

// Apps of the catalogue

const AlertRecord* recentFineAlert(const std::vector<AlertRecord>& alerts, Date now)
{
    // Takes the first match, so the order of `alerts` decides which one is shown. The result
    // points into that list and must not outlive it.
    const auto fine = std::ranges::find_if(alerts, [now](const AlertRecord& alert) {
        return alert.alertState() == AlertState::fine && Wording::isRecent(alert.created, now);
    });
    return fine == alerts.end() ? nullptr : &*fine;
}

// Command-line agents

Verdict agentVerdict(const CLIInput& input, const AlertRecord* openAlert)
{
    // The cases run from most to least pressing. An open alert wins over all else, and known hosts
    // win over `isRunning`, so an agent with a known host gets the same text whether or not it
    // runs now.
    if (openAlert)
        return Verdict::worthALook(openAlert->shownDetail().plainText());
    if (!input.knownHosts.empty()) {
        const QString hosts = listJoined(ShownName::plain(input.knownHosts));
        // A single host is named again, several become "they": "what Terminal can", but "what they
        // can".
        const QString subject = input.knownHosts.size() == 1 ? hosts : "they";
        return Verdict::nothingNew("Runs inside " + hosts + ", so it can do what " + subject + " can.");
    }
    if (input.isRunning) {
        return {"Running", Tone::plain,
            "Running now, but Halvorin cannot tell which app started it (this happens with tmux and SSH). "
            "It gets that app's access."};
    }
    return {"Not seen yet", Tone::plain, "Not seen running yet. It gets the access of the terminal you start it in."};
}

QString whereabouts(const CLIInput& input)
{
    // An agent can be running with no terminal known for it, so the two are told apart here. One
    // terminal is named, and two give "2 terminals".
    if (input.runningIn.empty())
        return input.isRunning ? "running" : "command line";
    return input.runningIn.size() == 1 ? "in " + ShownName::plain(input.runningIn.front())
                                       : counted(qint64(input.runningIn.size()), "terminal");
}

std::vector<Capability> agentCapabilities(const CLIInput& input)
{
    std::vector<Capability> cells = capabilities(input.permissions, input.targetNames);
    // With no known host every cell becomes "Via terminal", whatever the permissions gave.
    // Otherwise only a files cell without access changes, so "All files" and "Via Finder" remain.
    for (Capability& cell : cells) {
        if (input.knownHosts.empty())
            cell = {cell.kind, "Via terminal", Level::off};
        else if (cell.kind == Capability::Kind::files && cell.level == Level::off)
            cell = {cell.kind, "Your home folder", Level::on};
    }
    return cells;
}

} // namespace

AIAppState build(const Input& input, const Fmt& fmt)
{
    // An app without a record still gets a page, under its catalogue name.
    const AppRecord app = input.app.value_or(AppRecord{.name = MacText(input.catalogApp.name)});
    const AlertRecord* open = Wording::firstOpenAlert(input.alerts);
    const AlertRecord* fine = recentFineAlert(input.alerts, input.now);
    const qint64 daysUnused = Wording::daysUnused(app, input.now);
    const bool isUnused = daysUnused >= unusedAfterDays;

    // An open alert comes first, then a recent one marked as fine, then disuse. So an app unused
    // for 9 days with an open alert is still shown as worth a look.
    const Verdict verdict = [&]() -> Verdict {
        if (open) {
            const QString changed = "Changed " + fmt.relative(open->created, input.now) + ".";
            return Verdict::worthALook(
                ShownName::withName(app.name, " " + ShownName::text(open->detail)).plainText() + " " + changed);
        }
        if (fine) {
            return {"Marked as fine", Tone::plain,
                ShownName::withName(app.name, " " + ShownName::text(fine->detail)).plainText()
                    + " You marked this as fine."};
        }
        return isUnused ? Verdict::notUsedLately(daysUnused) : Verdict::nothingNew();
    }();

    const QString kind = kindLabel(input.catalogApp.kind);
    AIAppState page = Wording::commonPage(verdict, open, input.events, input.now, fmt);
    page.bundleID = input.catalogApp.bundleID;
    page.name = app.name;
    page.path = app.path;
    // `warningCount` reads `page.changes`, so this must follow `commonPage`. An app marked as fine
    // shows its kind rather than "Unused 9 days", in keeping with its verdict.
    if (open)
        page.sub = dotted({kind, warningCount(page.changes)});
    else
        page.sub = isUnused && !fine ? "Unused " + counted(daysUnused, "day") : kind;
    // Depends on disuse alone, so an app with an open or fine alert can still say when it was last
    // used.
    page.meta = dotted({"AI " + kind.toLower(),
        isUnused ? dated("last used", app.lastForeground, input.now, fmt)
                 : dated("installed", input.installed, input.now, fmt)});
    page.capabilities = capabilities(input.permissions, input.targetNames);
    page.hosts = input.hosts;
    page.controls = controls(input.permissions, input.targetNames);
    return page;
}

AIAppState buildCLI(const CLIInput& input, const Fmt& fmt)
{
    const AlertRecord* open = Wording::firstOpenAlert(input.alerts);
    Verdict verdict = agentVerdict(input, open);
    // The sentence has to be added before `commonPage` takes the verdict.
    if (!input.mcpServers.empty())
        verdict.note += " It has " + toolCount(input.mcpServers) + ".";

    const QString kind = kindLabel(input.tool.kind);
    AIAppState page = Wording::commonPage(verdict, open, input.events, input.now, fmt);
    // An agent is identified by a key made from its tool id, in the field where a catalogue app
    // has its bundle id.
    page.bundleID = cliAppKey(input.tool.id);
    page.name = MacText(input.tool.name);
    page.sub = dotted({kind, whereabouts(input)});
    page.meta = dotted({"Command-line " + kind.toLower(), dated("updated", input.installed, input.now, fmt)});
    page.capabilities = agentCapabilities(input);
    page.hosts = input.hosts;
    page.controls = controls(input.permissions, input.targetNames);
    std::ranges::transform(input.mcpServers, std::back_inserter(page.toolServers), CLIAgents::shownServerName);
    page.runsIn = input.knownHosts;
    return page;
}

// Changes only what an unread permission could falsify. Cells that show a grant stay, and the
// others keep the level `off`, so `canText` still passes over them.
void markAccessUnknown(AIAppState& page)
{
    page.accessUnknown = true;
    for (Capability& cell : page.capabilities) {
        if (cell.level == Level::off)
            cell.value = unknownAccess;
    }
    // Only a reassuring verdict is withdrawn, since it would rest on permissions nobody could
    // read. Any other tone keeps its status and note.
    if (page.tone == Tone::ok) {
        page.status = "Access unknown";
        page.tone = Tone::plain;
        page.note = "Halvorin cannot read the permissions right now, so it cannot tell what this app may do.";
    }
}

// A missing row reads as no access. If the permissions could not be read at all, the page needs
// `markAccessUnknown` afterwards.
std::vector<Capability> capabilities(
    const std::vector<PermissionRecord>& permissions, const QHash<MacText, MacText>& targetNames)
{
    return {
        filesCell(permissions),
        cell(Capability::Kind::screen, holds(permissions, TCCService::screenCapture), "Can record"),
        otherAppsCell(permissions, targetNames),
        cell(Capability::Kind::microphone, holds(permissions, TCCService::microphone), "Allowed"),
    };
}

std::vector<MacText> controls(
    const std::vector<PermissionRecord>& permissions, const QHash<MacText, MacText>& targetNames)
{
    std::vector<MacText> names = automationTargets(permissions, targetNames);
    // Sorts again for display. Being stable, it leaves names that the locale ranks as equal in
    // code-point order, so the result does not vary.
    std::stable_sort(
        names.begin(), names.end(), [](const MacText& a, const MacText& b) { return MacOrder::lessInLocale(a, b); });
    return names;
}

std::vector<qint64> hostPoints(const std::vector<AppDatabase::NetCount>& counts, Date start)
{
    // Twelve steps of two hours cover one day from `start`. With a start of 00:00, a count for
    // 05:00 goes to step 2, from 04:00 to 06:00; one for 24:00 would be step 12 and is ignored.
    std::vector<qint64> points(12);
    for (const auto& [hour, count] : counts) {
        if (const auto step = qint64((hour - start) / 2h); step >= 0 && step < std::ssize(points))
            points[size_t(step)] += count;
    }
    return points;
}

RowDetail rowDetail(const AIAppState& state)
{
    // Contacted hosts take precedence over all other details. Three hosts show the first and "and
    // 2 more", and only this case returns true as its second value.
    if (!state.hosts.empty()) {
        const size_t others = state.hosts.size() - 1;
        return {
            state.hosts.front().host + (others > 0 ? " and " + QString::number(others) + " more" : QString()), true};
    }
    const QString detail = dotted({
        state.runsIn.empty() ? QString() : "Runs in " + listJoined(ShownName::plain(state.runsIn)),
        toolCount(state.toolServers),
        warningCount(state.changes),
    });
    return {detail.isEmpty() ? "Nothing changed this week" : detail, false};
}

QString canText(const AIAppState& page)
{
    // Finds the cell of a kind if it gives any access, and null if it is missing or `off`.
    const auto granted = [&](Capability::Kind kind) -> const Capability* {
        const auto cell = std::ranges::find_if(page.capabilities,
            [kind](const Capability& each) { return each.kind == kind && each.level != Level::off; });
        return cell == page.capabilities.end() ? nullptr : &*cell;
    };

    // Names only the broadest access. Files are weighed twice: all files come first, while
    // narrower file access waits until after control of apps and screen recording. An agent with
    // just its home folder thus gets "files", but one that also records the screen gets "screen".
    const Capability* files = granted(Capability::Kind::files);
    if (files && files->level == Level::warn)
        return "all files";
    if (const Capability* otherApps = granted(Capability::Kind::otherApps))
        return "controls " + (otherApps->level == Level::warn ? "any app" : otherApps->value);
    if (granted(Capability::Kind::screen))
        return "screen";
    if (files)
        return "files";
    if (granted(Capability::Kind::microphone))
        return "microphone";
    // Reached only when no cell gives access, so a grant that is known is still named on a page
    // marked as unknown.
    return page.accessUnknown ? "access unknown" : "no special access";
}

} // namespace halvorin::AIAppBuilder
