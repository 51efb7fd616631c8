/*
 * Runs the notification centre against a real notification service on a private bus and screen.
 * The fixture starts the service, registers two categories and collects responses, while
 * NotificationDesktop plays the user and reads the screen. A Stranger shares the bus, to show that
 * the centre leaves foreign notifications alone and does not believe forged signals. Calls to the
 * service are asynchronous, so the tests wait for a visible effect, or post a marker through
 * settledScreen(), before they judge.
 */
#include "platform/host/DBusNotificationCenter.h"

#include "NotificationDesktop.h"
#include "support/Testing.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>

namespace halvorin::testing {
namespace {

using Authorization = NotificationCenter::Authorization;

// The user info lets a test see that a response returns the whole notification and not just its
// identifier.
NotificationCenter::Notification note(const QString& identifier, const QString& body = "body")
{
    return {.identifier = identifier, .category = "mic", .title = identifier, .body = body, .userInfo = {{"id", 7}}};
}

Authorization authorization(TestMac& mac, NotificationCenter& center)
{
    // Shared with the callback, so that an answer arriving after the wait was given up still has
    // somewhere to go.
    auto answer = std::make_shared<Authorization>(Authorization::undecided);
    center.readAuthorization([answer](Authorization status) { *answer = status; });
    EXPECT_EQ(*answer, Authorization::undecided) << "the answer must come later";
    EXPECT_TRUE(mac.waitUntil([&] { return *answer != Authorization::undecided; }));
    return *answer;
}

/// Another program on the same bus.
class Stranger {
public:
    explicit Stranger(const QString& address)
        : m_bus(QDBusConnection::connectToBus(address, "stranger"))
    {
    }

    // connectToBus returns an open connection of the same name if there is one. Without this, the
    // next test's Stranger would talk to the previous test's bus, and for the same reason two must
    // not exist at once.
    ~Stranger() { QDBusConnection::disconnectFromBus(m_bus.name()); }

    // Blocks until the service has replied, so the notification is known to it on return. The
    // first zero asks for a new notification rather than a replacement, the last one for no
    // expiry.
    uint post(const QString& title)
    {
        auto request = QDBusMessage::createMethodCall(service, path, service, "Notify");
        request << "Stranger" << 0U << "" << title << "body" << QStringList{"default", "Open"} << QVariantMap() << 0;
        return QDBusReply<uint>(m_bus.call(request));
    }

    // Path, interface and signal name are the service's own. What gives the forgery away is the
    // sender, which is this connection.
    void forge(const QString& signal, const QVariantList& arguments)
    {
        auto message = QDBusMessage::createSignal(path, service, signal);
        message.setArguments(arguments);
        m_bus.send(message);
    }

private:
    static constexpr auto service = "org.freedesktop.Notifications";
    static constexpr auto path = "/org/freedesktop/Notifications";

    QDBusConnection m_bus;
};

class Notifications : public ::testing::Test {
protected:
    Notifications()
    {
        desktop.startService();
        center.setCategories({
            {"mic", {{"primary", "See what happened", true}, {"fine", "It's fine"}}},
            {"report", {{"primary", "Open report", true}}},
        });
    }

    bool shows(int count)
    {
        return mac.waitUntil([&] { return desktop.shownCount() == count; });
    }

    // Waits for at least this many, and the comparisons afterwards catch a surplus.
    bool isAnswered(size_t count)
    {
        return mac.waitUntil([&] { return responses.size() >= count; });
    }

    /// Takes what is on screen once all that was posted so far has got there, which a last notification proves.
    QStringList settledScreen()
    {
        center.post(note("marker"));
        EXPECT_TRUE(mac.waitUntil([&] { return desktop.hasReceived("marker"); }));
        QStringList shown = desktop.dismissAll();
        shown.removeAll("marker: body");
        return shown;
    }

    TestMac mac;
    // The order matters: the centre needs the address of a running bus, and the list of responses
    // must outlive the subscription that fills it.
    NotificationDesktop desktop{mac};
    DBusNotificationCenter center{desktop.busAddress()};
    std::vector<NotificationCenter::Response> responses;
    Subscription listening = center.responded.connect([this](const auto& response) { responses.push_back(response); });
};

TEST_F(Notifications, ButtonsFollowTheCategoryAndAnswersComeBack)
{
    center.post(note("alert-1"));
    ASSERT_TRUE(shows(1));
    const QString menu = desktop.pressButton("It's fine");
    EXPECT_TRUE(menu.contains("See what happened") && !menu.contains("Open report")) << menu;
    ASSERT_TRUE(isAnswered(1));
    ASSERT_TRUE(shows(0));

    center.post(note("dismissed"));
    ASSERT_TRUE(shows(1));
    desktop.dismissAll();
    // The service may still show the dismissed one for a moment, and a click would land on it.
    ASSERT_TRUE(shows(0));

    center.post(note("alert-2"));
    ASSERT_TRUE(mac.waitUntil([&] { return desktop.hasReceived("alert-2") && desktop.shownCount() == 1; }));
    desktop.clickBody();
    ASSERT_TRUE(isAnswered(2));

    // A click on the body answers with an empty button, and the dismissed notification adds no
    // response at all.
    EXPECT_THAT(pluck(responses, &NotificationCenter::Response::button), ElementsAre("fine", ""));
    EXPECT_THAT(
        pluck(responses, &NotificationCenter::Response::notification), ElementsAre(note("alert-1"), note("alert-2")));
    EXPECT_TRUE(shows(0));
}

TEST_F(Notifications, NamesAreNeverMarkup)
{
    // The service is configured to interpret markup, so unescaped text would be formatted instead
    // of shown as written.
    center.post({.identifier = "a", .title = "<i>A&B</i>", .body = "<b>R&D</b> <img src='/x'/>"});
    EXPECT_THAT(
        settledScreen(), ElementsAre("&lt;i&gt;A&amp;B&lt;/i&gt;: &lt;b&gt;R&amp;D&lt;/b&gt; &lt;img src='/x'/&gt;"));
}

TEST_F(Notifications, ReplacesAndWithdrawsByTheWholeIdentifier)
{
    center.post(note("weekly", "old"));
    center.post(note("weekly", "new"));
    center.post(note("alert-7"));
    center.post(note("alert-70"));
    center.post(note("never sent"));
    // Comes right after the post, when the service can hardly have told us its number. The
    // notification must still not stay on the screen.
    center.withdraw("never sent");
    ASSERT_TRUE(mac.waitUntil([&] { return desktop.hasReceived("alert-70"); }));
    // Matching by prefix would take alert-70 away as well.
    center.withdraw("alert-7");
    center.withdraw("unknown");

    EXPECT_THAT(settledScreen(), UnorderedElementsAre("weekly: new", "alert-70: body"));
}

TEST_F(Notifications, WithdrawsAllOfOursEvenBeforeTheirNumbersAreKnown)
{
    // The temporary leaves the bus at the end of this statement, but its notification stays on the
    // screen.
    Stranger(desktop.busAddress()).post("foreign");
    center.post(note("delivered"));
    center.post(note("unanswered"));
    center.post(note("waiting"));
    // Looking takes far longer than the service does, so this stops on the turn that sent it, with the reply unread.
    ASSERT_TRUE(mac.waitUntil([&] { return desktop.shownCount() >= 3; }));
    center.withdrawAll();

    EXPECT_THAT(settledScreen(), ElementsAre("foreign: body"));
}

TEST_F(Notifications, OnlyTheServiceAnswersAndOnlyForOurOwn)
{
    Stranger stranger(desktop.busAddress());
    // The service counts upwards, so the next notification, ours, gets foreign + 1. The forgeries
    // below aim at that number.
    const uint foreign = stranger.post("foreign");
    center.post(note("ours"));
    ASSERT_TRUE(shows(2));
    // This click reaches the foreign notification. Its signal comes from the real service but
    // bears a number that is not ours.
    desktop.clickBody();
    stranger.forge("ActionInvoked", {foreign + 1, "fine"});
    // If this were believed, ours would be forgotten and the button pressed below would go
    // unanswered.
    stranger.forge("NotificationClosed", {foreign + 1, 2U});
    // A round trip, after which the forgeries have been passed on.
    stranger.post("later");

    desktop.pressButton("See what happened");
    ASSERT_TRUE(isAnswered(1));
    EXPECT_THAT(pluck(responses, &NotificationCenter::Response::button), ElementsAre("primary"));
}

TEST_F(Notifications, FollowTheServiceAsItGoesAndComesBack)
{
    EXPECT_EQ(authorization(mac, center), Authorization::authorized);
    center.post(note("first"));
    center.post(note("second"));
    ASSERT_TRUE(shows(2));

    desktop.stopService();
    center.post(note("lost"));
    EXPECT_EQ(authorization(mac, center), Authorization::denied);

    // The new service counts from the start again, so these get the numbers that ours had.
    desktop.startService();
    Stranger stranger(desktop.busAddress());
    stranger.post("one");
    stranger.post("two");
    EXPECT_EQ(authorization(mac, center), Authorization::authorized);
    center.withdraw("first");
    center.post(note("second"));
    // A number kept from the old service would show here: withdrawing "first" would remove "one",
    // and posting "second" would overwrite "two". The one posted without a service is not
    // delivered later.
    EXPECT_THAT(settledScreen(), UnorderedElementsAre("one: body", "two: body", "second: body"));
}

TEST_F(Notifications, AHungServiceHoldsNothingUp)
{
    // A stopped process keeps its name on the bus, so calls are still delivered to it but get no
    // reply.
    desktop.setFrozen(true);
    center.post(note("patient"));
    // Had any of these turns waited for the service, the call would have timed out and the notification been dropped.
    int turns = 0;
    ASSERT_TRUE(mac.waitUntil([&] { return ++turns == 200; }));
    desktop.setFrozen(false);

    EXPECT_THAT(settledScreen(), ElementsAre("patient: body"));
}

TEST(NotificationsWithoutABus, AreNotAuthorisedAndDoNothing)
{
    TestMac mac;
    for (const QString address : {"", "disabled:", "unix:path=/nowhere"}) {
        DBusNotificationCenter center(address);
        // Posting comes both before and after the question, so neither order may depend on a
        // working connection.
        center.post(note("alert-1"));
        EXPECT_EQ(authorization(mac, center), Authorization::denied) << address;
        center.post(note("alert-2"));
        center.withdrawAll();
        EXPECT_EQ(authorization(mac, center), Authorization::denied) << address;
    }
}

} // namespace
} // namespace halvorin::testing
