/*
 * Changes the state of the pretend Mac by rewriting one JSON file and having the system service
 * reload it. Every setter ends in `editSystem`, which reads the file, applies the edit, writes it
 * back and reloads. Processes are entries of an array, replaced by number, while signatures and
 * dates of last use are members of objects, keyed by path. Each call is a full cycle of its own,
 * so changes that must appear together belong in one `editSystem` call.
 */
#include "support/TestMac.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace halvorin::testing {

namespace {

// Without a name of its own, a process at "/usr/bin/log" is called "log".
QJsonObject processEntry(const TestProcess& process)
{
    return {
        {"pid", process.pid},
        {"parent", process.parent},
        {"name", process.name.isEmpty() ? process.path.section('/', -1) : process.name},
        {"path", process.path},
        {"arguments", QJsonArray::fromStringList(process.arguments)},
    };
}

} // namespace

void TestMac::editSystem(const std::function<void(QJsonObject&)>& edit)
{
    // A file that is missing or does not parse yields an empty object, so the first edit needs no
    // preparation.
    QJsonObject system = QJsonDocument::fromJson(bytes(SystemFile::path)).object();
    edit(system);
    write(SystemFile::path, QJsonDocument(system).toJson());
    // Must follow the write, or the service would read the old state.
    services.system.reload();
}

void TestMac::setSystem(const QString& member, const QJsonValue& value)
{
    editSystem([&](QJsonObject& system) { system.insert(member, value); });
}

void TestMac::setSystemEntry(const QString& member, const QString& key, const QJsonValue& value)
{
    editSystem([&](QJsonObject& system) {
        // This is a copy, empty when the member is missing, so it has to be inserted again after
        // the change.
        QJsonObject entries = system.value(member).toObject();
        entries.insert(key, value);
        system.insert(member, entries);
    });
}

void TestMac::replaceProcess(ProcessID pid, const std::optional<QJsonObject>& entry)
{
    editSystem([&](QJsonObject& system) {
        QJsonArray processes;
        // Keeps the others in order and puts the new entry last: replacing 20 among 10, 20 and 30
        // gives 10, 30, 20. Without an entry the process is just removed, and an unknown number
        // changes nothing.
        for (const QJsonValue process : system.value("processes").toArray()) {
            if (process["pid"] != pid)
                processes.append(process);
        }
        if (entry)
            processes.append(*entry);
        system.insert("processes", processes);
    });
}

void TestMac::startProcess(const TestProcess& process)
{
    replaceProcess(process.pid, processEntry(process));
}

void TestMac::startApp(ProcessID pid, const TestApp& app, bool regular)
{
    QJsonObject entry = processEntry({.pid = pid, .path = app.executable()});
    // This member is what sets an application apart from a process started with `startProcess`.
    entry.insert("app", QJsonObject{{"bundleID", app.bundleID}, {"name", app.name}, {"regular", regular}});
    replaceProcess(pid, entry);
}

void TestMac::endProcess(ProcessID pid)
{
    replaceProcess(pid, std::nullopt);
}

void TestMac::setEventTaps(const std::vector<EventTapList::Tap>& taps)
{
    QJsonArray list;
    for (const auto& tap : taps)
        list.append(QJsonObject{{"pid", tap.pid}, {"enabled", tap.enabled}, {"mask", qint64(tap.mask)}});
    setSystem("eventTaps", list);
}

void TestMac::setSignature(const QString& path, const CodeSignatures::Signature& signature)
{
    QJsonObject entry = {{"apple", signature.apple}};
    // A missing name is left out, which keeps it distinct from an empty one.
    if (signature.commonName)
        entry.insert("commonName", *signature.commonName);
    setSystemEntry("signatures", path, entry);
}

void TestMac::setLastUsed(const QString& path, Date date)
{
    setSystemEntry("lastUsed", path, date.isoText());
}

} // namespace halvorin::testing
