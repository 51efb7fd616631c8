#pragma once

#include "platform/NotificationCenter.h"

#include <QObject>

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <thread>

class QDBusConnection;
class QDBusMessage;

namespace halvorin {

/// Notifications through org.freedesktop.Notifications. Authorised while that service answers; without it, posting
/// does nothing.
///
/// A notification is known by its number together with the service's unique name on the bus, which is never given out
/// twice. So neither a stranger nor a restarted service can answer for it, and we never touch another's notification.
class DBusNotificationCenter final : public QObject, public NotificationCenter {
    Q_OBJECT

public:
    /// Empty when the session has no bus. Unlike Qt's own search, this never launches one.
    static QString sessionBusAddress();

    explicit DBusNotificationCenter(const QString& busAddress = sessionBusAddress());
    ~DBusNotificationCenter() override;

    void setCategories(std::vector<Category> categories) override;
    void post(const Notification& notification) override;
    void withdraw(const QString& identifier) override;
    void withdrawAll() override;
    void readAuthorization(std::function<void(Authorization)> answer) override;
    void requestAuthorization(std::function<void(Authorization)> answer) override;

    /// Waits, a second at most, until the bus has taken the withdrawals made so far. For the end of the process.
    void flush();

private Q_SLOTS:
    void actionInvoked(uint number, const QString& action, const QDBusMessage& signal);
    void notificationClosed(uint number, uint reason, const QDBusMessage& signal);

private:
    struct Service {
        QString uniqueName;
        bool readsMarkup = false;
    };

    struct Delivered {
        Notification notification;
        QString service;
        uint number = 0;
    };
    using DeliveredByIdentifier = std::map<QString, Delivered>;
    using ServiceHandler = std::function<void(const std::optional<Service>&)>;

    void connected(const QDBusConnection& bus);
    void call(const QDBusMessage& request, std::function<void(const QDBusMessage&)> replied);
    void findService(ServiceHandler found);

    void sendNext();
    void send(const Notification& notification, const Service& service);
    QDBusMessage notifyRequest(const Notification& notification, const Service& service) const;
    std::vector<Button> buttonsOf(const Notification& notification) const;
    void withdrawIf(const std::function<bool(const QString& identifier)>& matches);
    DeliveredByIdentifier::iterator findDelivered(uint number, const QDBusMessage& signal);

    const QString m_connectionName;
    /// Null until the attempt to connect is over; `m_awaitingBus` holds the searches made before.
    std::unique_ptr<QDBusConnection> m_bus;
    std::vector<ServiceHandler> m_awaitingBus;
    std::thread m_connecting;

    std::vector<Category> m_categories;
    /// One is sent at a time, because replacing a notification takes the number that the service gave to it.
    std::deque<Notification> m_waiting;
    bool m_isSending = false;
    /// The identifier whose number is yet to come, unless it has been withdrawn meanwhile.
    std::optional<QString> m_expected;
    DeliveredByIdentifier m_delivered;
};

} // namespace halvorin
