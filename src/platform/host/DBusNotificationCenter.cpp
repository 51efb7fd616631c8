/*
 * Shows notifications through the desktop's notification service on the session bus. Posts wait in
 * a queue that `sendNext` works off one at a time: it finds the service, sends the request and
 * goes on only after the reply, which carries the service's number for the notification. That
 * number and the service's unique name then serve to replace it, close it and match incoming
 * signals. A thread makes the connection and hands it to `connected`; whatever needs the service
 * before that waits in `m_awaitingBus`.
 */
#include "platform/host/DBusNotificationCenter.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QFileInfo>
#include <QUrl>

namespace halvorin {

namespace {

constexpr auto serviceName = "org.freedesktop.Notifications";
constexpr auto servicePath = "/org/freedesktop/Notifications";
constexpr auto clickOnBody = "default";
constexpr int servicesOwnTimeout = -1;
// The longest that destruction waits for the bus to answer in `flush`.
constexpr int flushMilliseconds = 1000;

QDBusMessage toBus(const QString& method, const QVariantList& arguments = {})
{
    constexpr auto bus = "org.freedesktop.DBus";
    auto message = QDBusMessage::createMethodCall(bus, "/org/freedesktop/DBus", bus, method);
    message.setArguments(arguments);
    return message;
}

// Addressed to the unique name, so that a request reaches the very process whose capabilities were
// read, and not a successor.
QDBusMessage toService(const QString& uniqueName, const QString& method, const QVariantList& arguments = {})
{
    auto message = QDBusMessage::createMethodCall(uniqueName, servicePath, serviceName, method);
    message.setArguments(arguments);
    return message;
}

QDBusMessage closeRequest(const QString& uniqueName, uint number)
{
    return toService(uniqueName, "CloseNotification", {number});
}

} // namespace

QString DBusNotificationCenter::sessionBusAddress()
{
    if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
        return qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    const QString socket = qEnvironmentVariable("XDG_RUNTIME_DIR") + "/bus";
    // With XDG_RUNTIME_DIR at /run/user/1000 this is "unix:path=/run/user/1000/bus". Bus addresses
    // require "~" to be escaped, which Qt would leave as it is.
    return QFileInfo::exists(socket) ? "unix:path=" + QUrl::toPercentEncoding(socket, "/", "~") : QString();
}

DBusNotificationCenter::DBusNotificationCenter(const QString& busAddress)
    : m_connectionName("notifications-" + QString::number(quintptr(this)))
{
    // Connecting waits for the bus, and Qt has no other way to do it.
    m_connecting = std::thread([this, busAddress] {
        // Without an address this is a connection that is not connected. `connected` still runs
        // with it, so waiting requests get their answer.
        const auto bus = busAddress.isEmpty() ? QDBusConnection(m_connectionName)
                                              : QDBusConnection::connectToBus(busAddress, m_connectionName);
        // Called from the other thread, this is queued to the object's own thread, the only one
        // that touches `m_bus`.
        QMetaObject::invokeMethod(this, std::bind_front(&DBusNotificationCenter::connected, this, bus));
    });
}

DBusNotificationCenter::~DBusNotificationCenter()
{
    // The thread uses this object, so it must end before anything else is torn down.
    m_connecting.join();
    flush();
    QDBusConnection::disconnectFromBus(m_connectionName);
}

void DBusNotificationCenter::connected(const QDBusConnection& bus)
{
    m_bus = std::make_unique<QDBusConnection>(bus);
    // Naming the sender here would make Qt wait for the bus, so each signal's sender is checked as it arrives.
    m_bus->connect(
        {}, servicePath, serviceName, "ActionInvoked", this, SLOT(actionInvoked(uint, QString, QDBusMessage)));
    m_bus->connect(
        {}, servicePath, serviceName, "NotificationClosed", this, SLOT(notificationClosed(uint, uint, QDBusMessage)));
    for (auto& found : std::exchange(m_awaitingBus, {}))
        findService(std::move(found));
}

void DBusNotificationCenter::flush()
{
    // The bus takes a connection's messages in order, so its reply shows that the close requests
    // sent before have reached it.
    if (m_bus && m_bus->isConnected())
        m_bus->call(toBus("GetId"), QDBus::Block, flushMilliseconds);
}

void DBusNotificationCenter::call(const QDBusMessage& request, std::function<void(const QDBusMessage&)> replied)
{
    // The empty message reads as an invalid reply. It is queued so that `replied` never runs
    // inside `call`, just as with a real request.
    if (!m_bus->isConnected()) {
        QMetaObject::invokeMethod(this, std::bind_front(std::move(replied), QDBusMessage()), Qt::QueuedConnection);
        return;
    }
    // As a child of this object the watcher dies with it, so no reply arrives after destruction.
    auto* watcher = new QDBusPendingCallWatcher(m_bus->asyncCall(request), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [watcher, replied = std::move(replied)] {
        watcher->deleteLater();
        replied(watcher->reply());
    });
}

// Starts the service if need be, asks for its unique name, then for its capabilities. The outcome
// of the start is ignored, because the question for the owner decides whether there is a service.
// `found` gets nothing when either later step fails.
void DBusNotificationCenter::findService(ServiceHandler found)
{
    if (!m_bus)
        return m_awaitingBus.push_back(std::move(found));

    const auto askCapabilities = [this, found = std::move(found)](const QDBusReply<QString>& owner) {
        if (!owner.isValid())
            return found(std::nullopt);
        call(toService(owner, "GetCapabilities"), [found, name = owner.value()](const QDBusReply<QStringList>& reply) {
            found(reply.isValid() ? std::optional(Service{name, reply.value().contains("body-markup")}) : std::nullopt);
        });
    };
    // Many desktops run the service only on demand.
    call(toBus("StartServiceByName", {serviceName, 0U}),
        [this, askCapabilities](const QDBusMessage&) { call(toBus("GetNameOwner", {serviceName}), askCapabilities); });
}

// The desktop is asked for no permission here: a service that answers counts as authorized, and
// none as denied.
void DBusNotificationCenter::readAuthorization(std::function<void(Authorization)> answer)
{
    findService([answer = std::move(answer)](const std::optional<Service>& service) {
        answer(service ? Authorization::authorized : Authorization::denied);
    });
}

void DBusNotificationCenter::requestAuthorization(std::function<void(Authorization)> answer)
{
    readAuthorization(std::move(answer));
}

void DBusNotificationCenter::setCategories(std::vector<Category> categories)
{
    m_categories = std::move(categories);
}

std::vector<NotificationCenter::Button> DBusNotificationCenter::buttonsOf(const Notification& notification) const
{
    const auto category = std::ranges::find(m_categories, notification.category, &Category::identifier);
    return category == m_categories.end() ? std::vector<Button>() : category->buttons;
}

void DBusNotificationCenter::post(const Notification& notification)
{
    m_waiting.push_back(notification);
    if (!m_isSending)
        sendNext();
}

void DBusNotificationCenter::sendNext()
{
    // Stays true from the first post until the queue has run dry, so that `post` starts no second
    // round beside this one.
    m_isSending = !m_waiting.empty();
    if (!m_isSending)
        return;
    findService([this](const std::optional<Service>& service) {
        // Without a service the queue is dropped, and the call below resets `m_isSending`.
        if (!service)
            m_waiting.clear();
        // A withdrawal may also have emptied the queue during the search, and `front` needs an
        // element.
        if (m_waiting.empty())
            return sendNext();
        // A restarted service has a new unique name and counts afresh, so numbers from the earlier
        // one must not be used with it.
        std::erase_if(m_delivered, [&](const auto& entry) { return entry.second.service != service->uniqueName; });
        send(m_waiting.front(), *service);
        m_waiting.pop_front();
    });
}

void DBusNotificationCenter::send(const Notification& notification, const Service& service)
{
    // Marks the request under way. `withdrawIf` clears it, which is how the reply learns of a
    // withdrawal.
    m_expected = notification.identifier;
    call(notifyRequest(notification, service), [this, notification, service](const QDBusReply<uint>& number) {
        // If "a" is withdrawn before its reply brings number 7, `m_expected` is empty here: 7 is
        // closed at once and not recorded.
        const bool isWithdrawn = !std::exchange(m_expected, std::nullopt);
        if (number.isValid() && isWithdrawn)
            m_bus->send(closeRequest(service.uniqueName, number));
        else if (number.isValid())
            m_delivered[notification.identifier] = {notification, service.uniqueName, number};
        sendNext();
    });
}

QDBusMessage DBusNotificationCenter::notifyRequest(const Notification& notification, const Service& service) const
{
    const auto earlier = m_delivered.find(notification.identifier);
    // 0 asks for a new notification. Since requests go one by one, a second post of "a" already
    // finds the number of the first and replaces it.
    const uint replaces = earlier == m_delivered.end() ? 0 : earlier->second.number;

    // Identifiers and titles alternate, so each button adds two entries.
    QStringList actions = {clickOnBody, "Open"};
    for (const Button& button : buttonsOf(notification))
        actions << button.identifier << button.title;

    // Only the body is ever read as markup.
    const QString body = service.readsMarkup ? notification.body.toHtmlEscaped() : notification.body;
    const QString icon;
    const QVariantMap hints = {{"suppress-sound", true}};
    return toService(service.uniqueName, "Notify",
        {"Halvorin", replaces, icon, notification.title, body, actions, hints, servicesOwnTimeout});
}

void DBusNotificationCenter::withdraw(const QString& identifier)
{
    withdrawIf([identifier](const QString& candidate) { return candidate == identifier; });
}

void DBusNotificationCenter::withdrawAll()
{
    withdrawIf([](const QString&) { return true; });
}

// A notification is waiting, under way or delivered, and one identifier can be in several of these
// states at once, so all three are searched.
void DBusNotificationCenter::withdrawIf(const std::function<bool(const QString&)>& matches)
{
    std::erase_if(m_waiting, [&](const Notification& waiting) { return matches(waiting.identifier); });
    if (m_expected && matches(*m_expected))
        m_expected.reset();
    for (const auto& [identifier, delivered] : m_delivered) {
        if (matches(identifier))
            m_bus->send(closeRequest(delivered.service, delivered.number));
    }
    // Forgotten without waiting for the service, whose closing signal then finds no entry and is
    // ignored.
    std::erase_if(m_delivered, [&](const auto& entry) { return matches(entry.first); });
}

auto DBusNotificationCenter::findDelivered(uint number, const QDBusMessage& signal) -> DeliveredByIdentifier::iterator
{
    // The number alone is not enough, as another sender may use the same one.
    return std::ranges::find_if(m_delivered,
        [&](const auto& entry) { return entry.second.number == number && entry.second.service == signal.service(); });
}

void DBusNotificationCenter::actionInvoked(uint number, const QString& action, const QDBusMessage& signal)
{
    const auto entry = findDelivered(number, signal);
    if (entry == m_delivered.end())
        return;
    // A copy, because `withdraw` erases the entry before the response is sent.
    const Notification notification = entry->second.notification;
    if (action != clickOnBody && std::ranges::count(buttonsOf(notification), action, &Button::identifier) == 0)
        return;
    // An answered notification is done with, and not every service takes it away by itself.
    withdraw(notification.identifier);
    responded.notify({notification, action == clickOnBody ? QString() : action});
}

void DBusNotificationCenter::notificationClosed(uint number, uint, const QDBusMessage& signal)
{
    // The reason for closing is not looked at, and `responded` stays silent. A later post with
    // this identifier starts anew with 0.
    if (const auto entry = findDelivered(number, signal); entry != m_delivered.end())
        m_delivered.erase(entry);
}

} // namespace halvorin
