#include "Stage.h"
#include "readers/AppNames.h"
#include "readers/LineBuffer.h"
#include "readers/SensorLogStream.h"

#include <unistd.h>

namespace halvorin::bench {

namespace {

/// A line of 250 KB from an app that runs under a name of many entries, each naming Notes on the camera: the line's
/// bytes to the apps that it says use a sensor, what the Mac knows of them read as the engine reads it.
void hostileLine(benchmark::State& state)
{
    Stage stage;
    QString name;
    while (name.size() < 250'000)
        name += "Notes (com.acme.notes), [cam] ";
    name += "Ghost";
    const testing::TestApp ghost{"com.acme.ghost", "Ghost", "/Applications", {{"CFBundleName", name}}};
    stage.mac.install(ghost);
    stage.mac.startApp(990, {ghost.bundleID, name});
    const QByteArray line = testing::LogTool::lineWithMessage(SessionTracker::messagePrefix.toString() + "[[cam] "
        + name + " (com.acme.ghost), [mic] Notes (com.acme.notes)]");
    const Platform platform = stage.platform();
    const AppNames names(platform.files, platform.workspace, platform.clock);
    measure(state, [&] {
        LineBuffer buffer;
        const auto listing = SensorLogStream::stateInLine(buffer.append(line).at(0), ::getuid());
        const auto active = SessionTracker::attributions(listing.value(), names.namesOnTheMac(listing.value()));
        if (active.size() != 2)
            state.SkipWithError("the line was misread");
    });
}
BENCHMARK(hostileLine)->Apply(timed);

/// Forty lines of 8,000 pieces, each from an app that runs under a name of that many entries, come back to back, and
/// then a remote session starts: from the first of those lines to the remote session's notification.
void alertBehindHostileLines(benchmark::State& state)
{
    Stage stage;
    QStringList fakes;
    for (int fake = 0; fake < 8000; ++fake)
        fakes.append(QString("A (com.fake.f%1)").arg(fake));
    const QString name = fakes.join(", [mic] ");
    stage.mac.startApp(990, {"com.acme.ghost", name});
    const QByteArray hostile = testing::LogTool::lineWithMessage(
        SessionTracker::messagePrefix.toString() + "[[mic] " + name + " (com.acme.ghost)]");
    const Attribution sharing{Sensor::screen, "com.apple.screensharing.agent", "Screen Sharing"};
    const QByteArray flood = hostile.repeated(40) + testing::LogTool::line({sharing});
    const std::vector<NotificationCenter::Notification>& posted = stage.mac.notifications.posted;
    const auto alerted = [&] {
        return std::ranges::count(
            posted, QString("Someone is controlling your Mac"), &NotificationCenter::Notification::title);
    };
    measure(
        state,
        [&] {
            const qsizetype before = alerted();
            stage.logTool.feedBytes(flood);
            if (!stage.mac.waitUntil([&] { return alerted() > before; }))
                state.SkipWithError("the remote session did not alert");
        },
        [&] {
            // A remote session alerts once for each minute in which one starts.
            stage.useSensors({});
            stage.mac.time.advance(2min);
        });
}
BENCHMARK(alertBehindHostileLines)->Apply(timed);

} // namespace

} // namespace halvorin::bench
