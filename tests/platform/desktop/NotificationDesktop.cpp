/*
 * Builds a small desktop for the tests from a virtual screen, a private message bus and the dunst
 * notification service. The constructor writes the configuration and helper scripts and starts the
 * screen and the bus, whose first output lines become the environment of the service and of its
 * control tool. Commands go through dunstctl, while the scripts report back through files in the
 * same folder.
 */
#include "NotificationDesktop.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <sys/prctl.h>

#include <csignal>
#include <stdexcept>

namespace halvorin::testing {

namespace {

// With no folder of services, the bus starts nothing by itself.
constexpr auto busConfiguration = R"(<busconfig>
  <type>session</type>
  <listen>unix:path=/replaced/on/the/command/line</listen>
  <policy context="default"><allow send_destination="*"/><allow receive_sender="*"/><allow own="*"/></policy>
</busconfig>)";

// FOLDER is replaced by the real path when the file is written. The format makes each message read
// "title: body", which is what dismissAll() returns.
constexpr auto serviceConfiguration = R"([global]
markup = full
format = "%s: %b"
show_indicators = no
dmenu = FOLDER/choose
[everything]
timeout = 0
script = FOLDER/record
)";

// The service passes the menu on standard input and takes the printed line as the choice. Moving
// the file at the end means that a menu that exists is complete.
constexpr auto menuProgram = R"sh(#!/bin/sh
cd "$(dirname "$0")"
cat >offered
grep -F -f choice offered
mv offered menu
)sh";

constexpr auto recordProgram = R"sh(#!/bin/sh
printf '%s\n' "$2" >>"$(dirname "$0")/titles"
)sh";

} // namespace

NotificationDesktop::Daemon::Daemon()
{
    setStandardErrorFile(nullDevice());
    // Set in the child before the program starts, this has the kernel kill the daemon if the test
    // process dies without cleaning up.
    setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

QString NotificationDesktop::Daemon::firstLine()
{
    // Output may arrive in pieces, so a read may bring less than a line. A timeout or an early end
    // of the program makes the wait fail.
    while (!canReadLine()) {
        if (!waitForReadyRead())
            throw std::runtime_error(program().toStdString() + " did not start");
    }
    return readLine().trimmed();
}

// Continues the process before asking it to end, because a stopped one acts on SIGTERM only
// afterwards. The check comes first since a process that is not running has the number 0, and
// kill() with 0 signals the test's own process group.
void NotificationDesktop::Daemon::stop()
{
    if (state() == NotRunning)
        return;
    ::kill(pid_t(processId()), SIGCONT);
    terminate();
    waitForFinished();
}

NotificationDesktop::NotificationDesktop(TestMac& mac)
    : m_mac(mac)
{
    const auto native = [&](const QString& name) { return mac.files.nativePath("/desktop/" + name); };
    mac.write("/desktop/bus.conf", busConfiguration);
    mac.write("/desktop/choose", menuProgram, 0755);
    mac.write("/desktop/record", recordProgram, 0755);
    mac.write("/desktop/dunstrc", QByteArray(serviceConfiguration).replace("FOLDER", native("").toUtf8()));

    // The server picks a free display and writes its number to descriptor 1, standard output, so
    // parallel runs do not collide.
    m_display.start("Xvfb", {"-displayfd", "1", "-nolisten", "tcp", "-noreset", "-screen", "0", "640x480x24"});
    m_bus.start("dbus-daemon",
        {"--config-file=" + native("bus.conf"), "--address=unix:path=" + native("bus"), "--print-address"});
    m_busAddress = m_bus.firstLine();
    m_environment.insert("DBUS_SESSION_BUS_ADDRESS", m_busAddress);
    m_environment.insert("DISPLAY", ':' + m_display.firstLine());
}

void NotificationDesktop::startService()
{
    m_service.setProcessEnvironment(m_environment);
    m_service.start("dunst", {"-config", m_mac.files.nativePath("/desktop/dunstrc")});
    // Compared as text, because a tool that reaches no service prints no count, and toInt() would
    // turn that into 0 as well.
    if (!m_mac.waitUntil([this] { return control({"count", "displayed"}).trimmed() == "0"; }))
        throw std::runtime_error("dunst did not start");
}

void NotificationDesktop::stopService()
{
    m_service.stop();
}

void NotificationDesktop::setFrozen(bool frozen)
{
    ::kill(pid_t(m_service.processId()), frozen ? SIGSTOP : SIGCONT);
}

QByteArray NotificationDesktop::control(const QStringList& arguments)
{
    QProcess tool;
    tool.setProcessEnvironment(m_environment);
    tool.start("dunstctl", arguments);
    tool.waitForFinished();
    return tool.readAllStandardOutput();
}

int NotificationDesktop::shownCount()
{
    return control({"count", "displayed"}).trimmed().toInt();
}

bool NotificationDesktop::hasReceived(const QString& title) const
{
    // Compares whole lines, so "alert-70" does not stand in for "alert-7".
    return m_mac.bytes("/desktop/titles").split('\n').contains(title.toUtf8());
}

void NotificationDesktop::clickBody()
{
    control({"action", "0"});
}

QString NotificationDesktop::pressButton(const QString& title)
{
    // An old menu would end the wait below at once, and the choice must be in place before the
    // menu opens.
    m_mac.files.remove("/desktop/menu");
    m_mac.write("/desktop/choice", title.toUtf8());
    control({"context"});
    return m_mac.waitUntil([this] { return m_mac.files.exists("/desktop/menu"); }) ? m_mac.bytes("/desktop/menu") : "";
}

QStringList NotificationDesktop::history()
{
    QStringList messages;
    for (const QJsonValue entry : QJsonDocument::fromJson(control({"history"}))["data"][0].toArray())
        messages.append(entry["message"]["data"].toString());
    return messages;
}

QStringList NotificationDesktop::dismissAll()
{
    // Closing moves the shown messages to the front of the history. With two entries before and
    // five after, the first three are those that were on screen.
    const qsizetype before = history().size();
    control({"close-all"});
    const QStringList newestFirst = history();
    return newestFirst.first(newestFirst.size() - before);
}

} // namespace halvorin::testing
