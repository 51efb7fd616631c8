/*
 * Builds tap lists on a simulated Mac and checks which processes are reported as key listeners,
 * and under which identifier and name. Each case sets up processes, apps or signatures, then the
 * taps, and compares the result as an unordered set.
 */
#include "readers/EventTaps.h"

#include "support/TestMac.h"
#include "support/Testing.h"

namespace halvorin::testing {

namespace {

using Listeners = QSet<EventTaps::Listener>;
constexpr quint64 keyDown = 1 << 10;
constexpr quint64 keyUp = 1 << 11;

std::optional<Listeners> listeners(TestMac& mac)
{
    const Platform on = mac.platform();
    return EventTaps::listeners(on.eventTaps, on.codeSignatures, on.processTable, on.workspace, on.files);
}

} // namespace

TEST(EventTaps, AListThatCannotBeReadIsNotAnEmptyOne)
{
    TestMac mac;
    // No tap list has been set at this point, which reads as a failure; an empty list that was set
    // reads as no listeners.
    EXPECT_EQ(listeners(mac), std::nullopt);
    mac.setEventTaps({});
    EXPECT_EQ(listeners(mac), Listeners());
}

TEST(EventTaps, OnlyEnabledKeyTapsOfOtherMakersCount)
{
    TestMac mac;
    const ProcessID own = mac.platform().processTable.ownProcessID();
    for (const ProcessID pid : {own, 11, 12, 13, 14, 15})
        mac.startProcess({.pid = pid, .path = "/opt/p" + QString::number(pid)});
    mac.setSignature("/opt/p13", {.apple = true});
    mac.setSignature("/opt/p14", {.commonName = "Acme"});
    // Five taps drop out for one reason each: own is this process, 11 is disabled, 12 has no key
    // bit, 13 is signed by Apple and 16 has no process. 0x13FF sets bits 0 to 9 and 12, but
    // neither 10 nor 11. Pid 15 counts although it has no signature.
    mac.setEventTaps({{own, true, keyDown}, {11, false, keyDown}, {12, true, 0x13FF}, {13, true, keyDown},
        {14, true, keyUp}, {15, true, keyDown}, {16, true, keyDown}});
    EXPECT_EQ(listeners(mac), (Listeners{{"/opt/p14", "p14"}, {"/opt/p15", "p15"}}));
}

TEST(EventTaps, AListenerIsNamedAfterItsRunningAppOrItsOutermostBundle)
{
    TestMac mac;
    mac.startApp(11, {"com.acme.keys", "Keys Pro"});
    // With no name to show, the identifier yields one: its last part, agent, is passed over and
    // nameless becomes Nameless.
    mac.startApp(12, {"com.acme.nameless.agent", ""});
    const QString inner = mac.install({"com.inner", "Inner", mac.install({"com.outer", "Outer"}) + "/Contents"});
    mac.startProcess({.pid = 13, .path = inner + "/Contents/MacOS/helper"});
    // No bundle is installed at Fake.app, so the path and the file name have to serve.
    mac.startProcess({.pid = 14, .path = "/tmp/Fake.app/spy"});
    mac.setEventTaps({{11, true, keyUp}, {12, true, keyUp}, {13, true, keyUp}, {14, true, keyUp}});
    EXPECT_EQ(listeners(mac),
        (Listeners{{"com.acme.keys", "Keys Pro"}, {"com.acme.nameless.agent", "Nameless"}, {"com.outer", "Outer"},
            {"/tmp/Fake.app/spy", "spy"}}));
}

} // namespace halvorin::testing
