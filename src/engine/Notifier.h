#pragma once

#include "platform/NotificationCenter.h"
#include "store/Records.h"

#include <functional>

namespace halvorin {

/// Posts alerts and the weekly notice as user notifications, and reports how the user answers them. Posting never
/// fails: an alert stays in the history whatever becomes of its notification. Main thread only.
class Notifier {
public:
    struct Action {
        enum class Kind {
            /// The first button of an alert.
            primary,
            /// A click on the alert itself.
            open,
            fine,
            /// Any answer to the weekly notice.
            openReport,
        };

        Kind kind;
        /// 0 for `openReport`.
        AlertID alertID = 0;

        bool operator==(const Action&) const = default;
    };

    explicit Notifier(NotificationCenter& center);
    Notifier(const Notifier&) = delete;
    Notifier& operator=(const Notifier&) = delete;

    /// Gives each kind of notification its buttons and starts listening for answers. Call it before the first post.
    void registerCategories();

    /// Replaces the alert's earlier notification. Does nothing for an alert that was never stored.
    void post(const AlertRecord& alert);
    void removeDelivered(AlertID id);

    void postWeeklyReport(const QString& body);
    void removeWeeklyReport();

    /// Both answer later, on the main thread, and neither asks the user.
    void isAuthorized(std::function<void(bool)> answer);
    void isUndecided(std::function<void(bool)> answer);

    std::function<void(Action)> onAction = [](Action) {};

private:
    void handleResponse(const NotificationCenter::Response& response);

    NotificationCenter& m_center;
    Subscription m_responses;
};

} // namespace halvorin
