#pragma once

#include "platform/NotificationCenter.h"
#include "platform/Scheduler.h"

#include <QStringList>

namespace halvorin::testing {

/// Records what is posted, and lets a test answer in the user's place.
class FakeNotificationCenter final : public NotificationCenter {
public:
    explicit FakeNotificationCenter(Scheduler& scheduler);

    void setCategories(std::vector<Category> given) override { categories = std::move(given); }
    void post(const Notification& notification) override;
    void withdraw(const QString& identifier) override;
    void withdrawAll() override { delivered.clear(); }
    void readAuthorization(std::function<void(Authorization)> answer) override;
    void requestAuthorization(std::function<void(Authorization)> answer) override;

    /// Presses a button of a delivered notification, or clicks the notification itself, which then goes away.
    /// Throws when there is no such notification.
    void respond(const QString& identifier, const QString& button = {});

    std::vector<Category> categories;
    /// Everything that was ever posted, in order.
    std::vector<Notification> posted;
    /// What the user can see now.
    std::vector<Notification> delivered;
    /// The identifiers given to `withdraw`, in order.
    QStringList withdrawn;

    Authorization authorization = Authorization::authorized;
    /// What the user decides when asked while `authorization` is undecided.
    Authorization decision = Authorization::authorized;
    int authorizationRequests = 0;

private:
    void dismiss(const QString& identifier);

    Scheduler& m_scheduler;
};

} // namespace halvorin::testing
