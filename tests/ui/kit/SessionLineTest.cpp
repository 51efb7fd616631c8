/*
 * Draws two session lines in one window, one that names its app and one that names its day, and
 * checks their names, size, tooltip and what a click on each reports.
 */
#include "ui/kit/controls/SessionLine.h"

#include "ui/kit/Kit.h"
#include "ui/support/User.h"

namespace halvorin::testing {
namespace {

TEST(SessionLine, NamesTheDayOrTheAppAndOpensTheAppByItsKey)
{
    // 200 wide letters cannot fit in 700 points, so this name shows that a line stays 20 points
    // high and that its tooltip still gives the name whole.
    const QString longName(200, 'W');
    const SessionRow locked{
        "1", MacText(longName), "com.acme.call", Sensor::mic, "Tue 3 Mar", "14:05–14:40", "35 min", true};
    const SessionRow plain{"2", "Notes", "com.acme.notes", Sensor::screen, "Wed 4 Mar", "since 09:00", "2 min"};
    QStringList opened;
    const auto open = [&](const MacText& bundleID) { opened.append(raw(bundleID)); };
    RootView window({}, [&] { return VStack(0, {SessionLine{locked, true, open}, SessionLine{plain, false, open}}); });
    User user(window, QSize(700, 100));

    // A line that names the app says its day too, which stands above it.
    const QString first = longName + ", Microphone, Tue 3 Mar, 14:05–14:40, While locked, 35 min";
    EXPECT_THAT(user.names(), ElementsAre(first, "Wed 4 Mar, Screen, since 09:00, 2 min"));
    EXPECT_EQ(user.control(first).rect.size(), QSize(700, 20));
    EXPECT_EQ(user.tooltip(longName), longName);

    // Both lines got the same callback, but only the one that names the app may call it, so two
    // clicks leave one key.
    user.click("Wed 4 Mar");
    user.click(longName);
    EXPECT_THAT(opened, ElementsAre("com.acme.call"));
}

} // namespace
} // namespace halvorin::testing
