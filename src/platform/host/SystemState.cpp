/*
 * Turns the JSON text into a SystemState in one pass. Plain members are read directly, tables
 * keyed by path go through byPath with a decoder for their values, and each process entry may also
 * add its arguments, an application and the frontmost application. Missing members take Qt's
 * defaults, such as false or an empty string.
 */
#include "platform/host/SystemState.h"

#include "platform/MacTextForPlatform.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace halvorin {

namespace {

/// The innermost bundle, since a helper application inside another is an application of its own.
std::optional<MacText> bundleOfExecutable(const QString& path)
{
    // "/Applications/A.app/Contents/Helpers/B.app/Contents/MacOS/B" gives
    // "/Applications/A.app/Contents/Helpers/B.app". The slash in the search means that a path
    // ending in ".app" is not taken as lying in that bundle.
    const qsizetype position = path.lastIndexOf(".app/");
    return position < 0 ? std::nullopt : std::optional(MacText(path.left(position) + ".app"));
}

void addProcess(SystemState& state, const QJsonObject& entry, const QJsonValue& frontmost)
{
    const ProcessTable::Process process = {entry["pid"].toInt(), entry["parent"].toInt(),
        MacText::fromJson(entry["name"]), MacText::fromJson(entry["path"])};
    state.processes.push_back(process);
    for (const QJsonValue argument : entry["arguments"].toArray())
        state.arguments[process.pid].append(argument.toString());

    // A process without this object is listed as a process but not as an application, and so
    // cannot be the frontmost one.
    const QJsonValue app = entry["app"];
    if (!app.isObject())
        return;
    state.applications.push_back({
        .pid = process.pid,
        .bundleID = MacText::fromJson(app["bundleID"]),
        .name = MacText::fromJson(app["name"]),
        .bundlePath = bundleOfExecutable(forPlatform(process.path)),
        .regular = app["regular"].toBool(),
        .active = frontmost == process.pid,
    });
    if (state.applications.back().active)
        state.frontmost = state.applications.back();
}

// Masks from 2^63 up become all 64 bits, and smaller ones go through toInteger: 1024 stays 1024.
quint64 eventMask(const QJsonValue& value)
{
    // A tap on every event has all 64 bits set, which Qt reads as a real number that has lost the low ones.
    return value.toDouble() >= 0x1p63 ? ~quint64(0) : quint64(value.toInteger());
}

std::optional<std::vector<EventTapList::Tap>> tapList(const QJsonValue& list)
{
    // No list means that the taps are unknown, which differs from an empty list, where there are
    // none.
    if (!list.isArray())
        return std::nullopt;
    std::vector<EventTapList::Tap> taps;
    for (const QJsonValue tap : list.toArray())
        taps.push_back({tap["pid"].toInt(), tap["enabled"].toBool(), eventMask(tap["mask"])});
    return taps;
}

std::optional<CodeSignatures::Signature> signature(const QJsonValue& entry)
{
    if (!entry.isObject())
        return std::nullopt;
    const QJsonValue name = entry["commonName"];
    // An entry without a name is still a signature; the name alone is left out.
    return {{entry["apple"].toBool(), name.isString() ? std::optional(name.toString()) : std::nullopt}};
}

std::optional<Date> date(const QJsonValue& entry)
{
    return Date::fromIsoText(entry.toString());
}

// Entries that cannot be decoded are dropped and so look the same as absent ones. Keys are cleaned
// as the paths in SystemFacts are, so "/Applications/A.app/" is found as "/Applications/A.app".
// Should two keys become equal, the later one replaces the earlier.
template <typename T>
QHash<QString, T> byPath(const QJsonObject& entries, std::optional<T> (*decode)(const QJsonValue&))
{
    QHash<QString, T> values;
    for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
        if (const auto value = decode(entry.value()))
            values.insert(QDir::cleanPath(entry.key()), *value);
    }
    return values;
}

} // namespace

std::optional<SystemState> SystemState::parse(const QByteArray& json)
{
    const QJsonDocument root = QJsonDocument::fromJson(json);
    if (!root.isObject())
        return std::nullopt;
    SystemState state = {
        .osVersion = root["osVersion"].toString(),
        .screenLocked = root["screenLocked"].toBool(),
        .asleep = root["asleep"].toBool(),
        .darkAppearance = root["darkAppearance"].toBool(),
        .increaseContrast = root["increaseContrast"].toBool(),
        .reduceMotion = root["reduceMotion"].toBool(),
        .eventTaps = tapList(root["eventTaps"]),
        .signatures = byPath(root["signatures"].toObject(), signature),
        .lastUsed = byPath(root["lastUsed"].toObject(), date),
    };
    const QJsonValue frontmost = root["frontmost"];
    for (const QJsonValue entry : root["processes"].toArray()) {
        // Without this test an entry that lacks a number would become process 0.
        if (entry["pid"].isDouble())
            addProcess(state, entry.toObject(), frontmost);
    }
    return state;
}

std::optional<RunningApplication> SystemState::application(ProcessID pid) const
{
    // If two entries share a number, the first is returned.
    const auto found = std::ranges::find(applications, pid, &RunningApplication::pid);
    return found == applications.end() ? std::nullopt : std::optional(*found);
}

} // namespace halvorin
