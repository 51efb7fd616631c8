/*
 * Works out a whole Mac from a few sizes and writes it into a TestMac. Everything is derived from
 * a number: app(number) names an app, and the bundles, launch items, grants, processes and
 * signatures all call it, so they agree on identifiers and paths without a shared list. layOut
 * writes the files and the privacy databases, then describes processes, event taps and signatures
 * in the system's JSON. Process IDs follow from positions in the process table, which the event
 * taps rely on.
 */
#include "Workload.h"

#include "support/PrivacyDatabases.h"
#include "support/RawText.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QtEndian>

namespace halvorin::bench {

using testing::TestApp;
using testing::TestMac;

namespace {

// The order matters: Workload::remoteControlApp is an index into this table, and app() makes up
// names only for numbers past its end.
const TestApp knownApps[] = {
    {"com.anthropic.claudefordesktop", "Claude"},
    {"com.openai.chat", "ChatGPT"},
    {"com.todesktop.230313mzl4w4u92", "Cursor"},
    {"ai.perplexity.mac", "Perplexity"},
    {"com.electron.ollama", "Ollama"},
    {"com.rustdesk.RustDesk", "RustDesk"},
};

// The 13 first words and 11 second words share no factor, so a pair comes back only after 143
// apps.
constexpr std::array firstWords = {"Amber", "Birch", "Cobalt", "Dune", "Éclair", "Fjord", "Granite", "Harbour", "Iris",
    "Juniper", "Kestrel", "Lumen", "Meadow"};
constexpr std::array secondWords = {
    "Notes", "Studio", "Mail", "Player", "Sync", "Capture", "Meet", "Reader", "Draw", "Backup", "Translate"};

// The process at index n of the table has the ID firstPID + n.
constexpr ProcessID firstPID = 5'000'000;
// An app's number that also serves as an offset from firstPID. That works because processTable
// adds the favourites first and in order, so this and the listeners after it must stay below
// Workload::favourites.
constexpr int terminalApp = 6;
constexpr int keyboardListeners = 3;
constexpr int keyDownAndUp = 0xC00;

/// With these an Info.plist has the 2 KB of a small real one.
QVariantMap usualInfo()
{
    QVariantMap info = {{"CFBundleIconFile", "AppIcon"}};
    for (int key = 0; key < 20; ++key)
        info.insert("NSUsageDescription" + QString::number(key), "This app needs access to do what you ask of it.");
    return info;
}

// An entry of an ICNS file is a type of four characters, a big-endian length and the content. The
// length includes its own eight-byte header, so 100 bytes of content are marked as 108. The file
// itself is such an entry around the others.
QByteArray iconEntry(const char* type, const QByteArray& content)
{
    const quint32 length = qToBigEndian(quint32(content.size() + 8));
    return type + QByteArray(reinterpret_cast<const char*>(&length), sizeof length) + content;
}

QByteArray iconFile()
{
    // The size has to be 128 by 128, which is what the type "ic07" stands for. Doubling a
    // coordinate gives at most 254, so it fits a colour channel.
    QImage image(128, 128, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(2 * x, 2 * y, x * y % 256));
    }
    QBuffer png;
    image.save(&png, "PNG");
    return iconEntry("icns", iconEntry("ic07", png.data()));
}

void installApps(const Workload& workload, TestMac& mac)
{
    const QString icon = "/Library/AppIcon.icns";
    // One icon file serves all the apps, each of which gets a link to it.
    mac.write(icon, iconFile());
    const QVariantMap info = usualInfo();
    for (int number = 0; number < workload.apps; ++number) {
        TestApp app = workload.app(number);
        app.info = info;
        mac.link(mac.install(app) + "/Contents/Resources/AppIcon.icns", icon);
    }
}

// Item n starts the executable of app n, so a workload needs at least as many apps as launch items
// for each program to exist. The items take turns in the three folders.
void addLaunchItems(const Workload& workload, TestMac& mac)
{
    const QString folders[] = {"/Users/me/Library/LaunchAgents", "/Library/LaunchAgents", "/Library/LaunchDaemons"};
    for (int number = 0; number < workload.launchItems; ++number) {
        const TestApp app = workload.app(number);
        mac.addLaunchItem(app.bundleID + ".helper", {app.executable(), "--background"}, folders[number % 3]);
    }
}

void installAgents(TestMac& mac)
{
    const QByteArray servers = R"({"mcpServers": {"files": {}, "issues": {}, "search": {}}})";
    // The programs are empty files with the executable mode. processTable lists this one as
    // running.
    mac.write("/opt/homebrew/bin/claude", {}, 0755);
    mac.write("/Users/me/.claude.json", servers);
    mac.write("/opt/homebrew/bin/gemini", {}, 0755);
    mac.write("/Users/me/.gemini/settings.json", servers);
}

// Holds the favourites, then a shell with an agent, then fillers up to `processes`. The first 32
// are added whatever the size. With 600 processes, the interpreter takes the indexes 50, 100 and
// so on to 550.
QJsonArray processTable(const Workload& workload)
{
    QJsonArray table;
    const auto add = [&](const QString& path, ProcessID parent, QJsonObject entry = {}) {
        // Read before the entry is appended, so it is the entry's own index.
        const ProcessID pid = firstPID + ProcessID(table.size());
        entry.insert("pid", pid);
        entry.insert("parent", parent);
        entry.insert("name", path.section('/', -1).left(16));
        entry.insert("path", path);
        entry.insert("arguments", QJsonArray{path, "--serve"});
        table.append(entry);
        return pid;
    };
    for (int number = 0; number < Workload::favourites; ++number) {
        const TestApp app = workload.app(number);
        add(app.executable(), 1,
            {{"app", QJsonObject{{"bundleID", app.bundleID}, {"name", app.name}, {"regular", true}}}});
    }
    // The inner call runs first and returns the shell's ID, which becomes the agent's parent: app
    // 5,000,006, shell 5,000,030, agent 5,000,031.
    add("/opt/homebrew/bin/claude", add("/bin/zsh", firstPID + terminalApp));
    // The arguments of an interpreter are read too, since it may be running an agent.
    while (table.size() < workload.processes)
        add(table.size() % 50 == 0 ? "/opt/homebrew/bin/node" : "/usr/libexec/service" + QString::number(table.size()),
            1);
    return table;
}

void describeSystem(const Workload& workload, QJsonObject& system)
{
    QJsonArray taps;
    // The listeners are the favourites just after the terminal, numbers 7 to 9.
    for (int number = 1; number <= keyboardListeners; ++number)
        taps.append(QJsonObject{{"pid", firstPID + terminalApp + number}, {"enabled", true}, {"mask", keyDownAndUp}});
    QJsonObject signatures;
    for (int number = 0; number < workload.apps; ++number)
        signatures.insert(
            workload.app(number).path(), QJsonObject{{"commonName", "Developer ID Application: Acme (AB12)"}});
    system.insert("processes", processTable(workload));
    system.insert("eventTaps", taps);
    system.insert("signatures", signatures);
}

} // namespace

// The number must not be negative, but may go past `apps`, as it does not look at what is
// installed. Number 13 gives "Amber Mail 13" with the ID com.example.maker13.Mail; the digits keep
// both unique.
TestApp Workload::app(int number) const
{
    if (number < std::ssize(knownApps))
        return knownApps[number];
    const QString first = firstWords[size_t(number) % firstWords.size()];
    const QString second = secondWords[size_t(number) % secondWords.size()];
    const QString digits = QString::number(number);
    return {"com.example.maker" + digits + '.' + second, first + ' ' + second + ' ' + digits};
}

TCCGrant Workload::grant(int number) const
{
    // Three to an app, each for another service.
    const int holders = std::min(apps, grants / 3);
    const auto& services = allCases<TCCService>;
    // Each pass over the holders moves on by one service. With 150 apps and 300 grants there are
    // 100 holders, and number 250 is the third grant of app 50, for service 52 modulo their count.
    // A remainder starts a fourth pass: 500 grants have 166 holders, so apps 0 and 1 get one more.
    // `grants` must be at least 3, or there is no holder to divide by.
    const int holder = number % holders;
    const TCCService service = services[size_t(holder + number / holders) % services.size()];
    return {
        .client = MacText(app(holder).bundleID),
        .service = service,
        .target = service == TCCService::appleEvents ? MacText(app(holder + 1).bundleID) : MacText(),
        .granted = true,
    };
}

void Workload::layOut(TestMac& mac) const
{
    installApps(*this, mac);
    addLaunchItems(*this, mac);
    installAgents(mac);
    testing::PrivacyDatabases privacy(mac);
    // recordHistory calls grant() with the same numbers later, so it has to depend on nothing but
    // the number and the sizes.
    for (int number = 0; number < grants; ++number) {
        const TCCGrant given = grant(number);
        privacy.grant(testing::raw(given.client), given.service, testing::raw(given.target));
    }
    mac.editSystem([this](QJsonObject& system) { describeSystem(*this, system); });
}

} // namespace halvorin::bench
