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

} // namespace

} // namespace halvorin::bench
